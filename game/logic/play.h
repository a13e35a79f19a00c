// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// play: one player's whole game, from registration through the betting rounds to the farewell.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "game/logic/log_writer.h"
#include "game/logic/screens.h"

namespace guessinggame {

// One game, played over the streams it is given: it asks, reads the answers, draws, settles,
// and writes the console's text to output and the game's records to log (see log_writer). It
// reads no more than each answer needs, and refuses an answer by saying why and asking again;
// the end of input ends the game at whatever prompt it comes. So does, before each question,
// an interruption, or a console that can no longer be written (output gone bad), however much
// of the input is already there: answers typed ahead are not played after either.
class play {
public:
    // clear clears the console; draws gives the generator's next raw value, as std::rand does:
    // a raw value r draws r % (highest - lowest + 1) + lowest. interrupted, when given, says
    // whether the game has been interrupted; it is asked before each question.
    play(std::istream& input, std::ostream& output, std::ostream& log, clear_screen clear, std::function<int()> draws,
         std::function<bool()> interrupted = {});

    // Runs the game to its end. It returns early, writing no farewell, for a player under age
    // and when input ends before the game is registered.
    void game();

    // The stake that an amount typed at the stake prompt makes: -0 is 0, and an amount above
    // the balance that is written as the balance is (the balance as the player sees it) is the
    // whole balance. Any other amount is itself.
    [[nodiscard]] static double stake_of(double balance, double typed) noexcept;

    // The youngest player let in, the numbers a player may bet on and draw, and how many times
    // the stake a win pays. The console's texts spell each of them out, tied to them at compile
    // time.
    static constexpr int min_age = 18;
    static constexpr int lowest = 1;
    static constexpr int highest = 20;
    static constexpr int payout = 10;

private:
    bool registration();
    void rounds();
    bool take_stake();
    bool take_guess();
    void settle();

    // Console text goes into the console stream's buffer, which goes out when the input may
    // wait (see inputbuf): a round's text and its prompt in one write.
    void say(std::string_view text);
    void say_money(double amount);
    void say_count(long long n);
    // Whether the game ends before its next question, as at the end of input: interrupted, or
    // its console lost.
    [[nodiscard]] bool ends_here() const;
    // Drops the rest of a line that held no number; false when that ends the input.
    bool drop_line();
    // One question, asked until its answer is a number that check takes (see play.cpp).
    template <class T, class Check>
    std::optional<T> ask(std::string_view prompt, std::string_view tail, Check check);

    std::string name;
    int age = 0;
    double balance = 0;
    double bet = 0;
    int guess = 0;
    int winNumber = 0;
    char choice = '\0';
    std::int64_t betCount = 1;

    std::istream& in_;
    std::ostream& out_;
    log_writer log_;
    clear_screen clear_;
    std::function<int()> draw_;
    std::function<bool()> interrupted_;
    std::string stake_prompt_;
};

}  // namespace guessinggame
