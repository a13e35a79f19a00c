// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/testing/fixed_screens.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "game/testing/gamecheck.h"

namespace guessinggame {

namespace {

// A file under game/testing, whole; none is empty, so an empty text is a file that is not there.
std::string read_fixed(const char* name) {
    const std::string path = std::string(GUESSINGGAME_TESTING_DIR) + "/" + name;
    // Binary mode keeps every byte as stored: in text mode Windows would turn CR LF into a line
    // feed, and the screens would no longer be compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    if (text.empty()) throw std::runtime_error("cannot read " + path);
    return text;
}

// Stands in farewell.txt where the balance goes: farewell_screen puts the amount in its place, and
// farewell_line stops just before it.
constexpr std::string_view balance_mark = "@BALANCE@";

// The mark is checked here, before the text is kept, so the functions below can use what find
// returns without testing for npos. If the initializer throws, the static stays unset and the next
// call reads the file again.
const std::string& farewell_text() {
    static const std::string text = [] {
        std::string farewell = read_fixed("screens/farewell.txt");
        if (farewell.find(balance_mark) == std::string::npos)
            throw std::runtime_error("the farewell has no " + std::string(balance_mark));
        return farewell;
    }();
    return text;
}

}  // namespace

const std::string& banner_screen() {
    static const std::string text = read_fixed("screens/banner.txt");
    return text;
}

const std::string& rules_screen() {
    static const std::string text = read_fixed("screens/rules.txt");
    return text;
}

const std::string& rules_title() {
    static const std::string text = [] {
        // isalpha is undefined for a negative value other than EOF, hence the cast before the
        // call.
        const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
        for (const std::string_view line : split_lines(rules_screen())) {
            if (std::none_of(line.begin(), line.end(), letter)) continue;
            // This line holds a letter, so neither search can return npos. For "  RULES " first is
            // 2 and last is 6, which gives a length of 5.
            const auto first = line.find_first_not_of(" \t");
            const auto last = line.find_last_not_of(" \t");
            return std::string(line.substr(first, last - first + 1));
        }
        throw std::runtime_error("the rules screen has no title");
    }();
    return text;
}

std::string farewell_screen(std::string_view balance) {
    std::string text = farewell_text();
    text.replace(text.find(balance_mark), balance_mark.size(), balance);
    return text;
}

const std::string& farewell_line() {
    static const std::string text = [] {
        const std::string& farewell = farewell_text();
        const std::size_t mark = farewell.find(balance_mark);
        // With "a\nHand: @BALANCE@" the line feed is at 1 and the mark at 8: the line starts at 2
        // and 6 characters are taken, "Hand: ". On a first line rfind gives npos, and npos + 1
        // wraps to 0, so the sums still hold.
        return farewell.substr(farewell.rfind('\n', mark) + 1, mark - farewell.rfind('\n', mark) - 1);
    }();
    return text;
}

std::string long_game(int rounds, int stake) {
    // The answers' lines: four before the rounds, then three a round.
    static const std::vector<std::string> lines = [] {
        const std::string text = read_fixed("long_game/answers.txt");
        std::vector<std::string> read;
        // Copied into strings, because the views point into text, which ends with this
        // initializer.
        for (const std::string_view line : split_lines(text)) read.emplace_back(line);
        return read;
    }();
    constexpr std::size_t opening = 4;
    const auto wanted = opening + 3 * static_cast<std::size_t>(rounds);
    // A negative count has wrapped to some large or small unsigned number in wanted, so rounds is
    // tested itself.
    if (rounds < 1 || wanted > lines.size()) throw std::runtime_error("the long game has no such number of rounds");
    std::string game;
    for (std::size_t at = 0; at < wanted; ++at) {
        const bool stake_line = at >= opening && (at - opening) % 3 == 0;
        game += at + 1 == wanted ? "n" : stake_line ? std::to_string(stake) : lines[at];
        game += '\n';
    }
    return game;
}

const std::string& long_game_log_line() {
    static const std::string text = [] {
        std::string pattern = read_fixed("long_game/log_line.txt");
        // The file's closing line feeds would otherwise be part of the pattern.
        pattern.erase(pattern.find_last_not_of('\n') + 1);
        return pattern;
    }();
    return text;
}

}  // namespace guessinggame
