// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/screens.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "game/logic/format.h"
#include "game/logic/play.h"

namespace guessinggame {

void lines(std::ostream& out, int count, char ch) {
    // Written in blocks rather than one character at a time.
    char block[128];
    std::memset(block, ch, sizeof block);
    while (count > 0) {
        const int n = std::min(count, static_cast<int>(sizeof block));
        out.write(block, n);
        count -= n;
    }
    out.put('\n');
}

void banner(std::ostream& out) {
    lines(out, 120, '*');
    lines(out, 120, '%');
    out << "\n\n\t\t\t\t\t  $$ GUESSING GAME $$\n\n\n\n";
    lines(out, 120, '%');
    lines(out, 120, '*');
}

namespace {

// The rules that spell out the game's constants, each tied to its constant.
constexpr std::string_view rule_numbers = "\t-> Select a number between 1 to 20\n";
static_assert(spells(rule_numbers, "between @ to @\n", {play::lowest, play::highest}));
constexpr std::string_view rule_payout = "\t-> If you win you will get 10 times of money you bet\n";
static_assert(spells(rule_payout, "get @ times", {play::payout}));

// The rules screen never changes: it is drawn once and then written whole.
std::string rules_screen() {
    std::ostringstream s;
    s << "\n\n";
    lines(s, 80, '*');
    s << "\t\tRULES OF THE GAME\n";
    lines(s, 80, '*');
    s << "\t-> Game is solely for adults\n"
         "\t-> You can't quit the game after betting the money\n"
      << rule_numbers << rule_payout << "\t-> If you bet on wrong number you will lose your betting money\n\n";
    lines(s, 80, '*');
    return std::move(s).str();
}

}  // namespace

void rules(std::ostream& out, const clear_screen& clear) {
    static const std::string text = rules_screen();
    clear();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void farewell(std::ostream& out, double balance) {
    out << "\n\n\n";
    lines(out, 70, '$');
    std::string text = "\n\nZORVA guessinggame wishes you good luck. Your balance money is RS. ";
    append_money(text, balance);
    text += "\n\n";
    out << text;
    lines(out, 70, '$');
}

}  // namespace guessinggame
