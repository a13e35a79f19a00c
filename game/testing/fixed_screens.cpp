// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/testing/fixed_screens.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "game/testing/gamecheck.h"

namespace guessinggame {

namespace {

std::string read_screen(const char* name) {
    const std::string path = std::string(GUESSINGGAME_SCREENS_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    // No screen is empty: an empty text is a file that is not there.
    if (text.empty()) throw std::runtime_error("cannot read the screen " + path);
    return text;
}

}  // namespace

const std::string& banner_screen() {
    static const std::string text = read_screen("banner.txt");
    return text;
}

const std::string& rules_screen() {
    static const std::string text = read_screen("rules.txt");
    return text;
}

const std::string& rules_title() {
    static const std::string text = [] {
        const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
        for (const std::string_view line : split_lines(rules_screen())) {
            if (std::none_of(line.begin(), line.end(), letter)) continue;
            const auto first = line.find_first_not_of(" \t");
            const auto last = line.find_last_not_of(" \t");
            return std::string(line.substr(first, last - first + 1));
        }
        throw std::runtime_error("the rules screen has no title");
    }();
    return text;
}

}  // namespace guessinggame
