// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/play.h"

#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <utility>

#include "game/logic/format.h"
#include "game/logic/input.h"
#include "game/logic/screens.h"

namespace guessinggame {

namespace {

constexpr std::string_view not_a_number = "Please enter a number\n";
// What a round's questions say after each refusal; the registration's say nothing more.
constexpr std::string_view reenter = "\nRe-enter data\n ";

// A check's verdict on a number: nothing when the number is taken, or what refuses it.
using refusal = std::optional<std::string_view>;
constexpr refusal taken = std::nullopt;

[[nodiscard]] bool read_value(std::istream& in, int& v) { return read_int(in, v); }
[[nodiscard]] bool read_value(std::istream& in, double& v) { return read_money(in, v); }

// Whether a win on this stake still leaves a finite balance.
[[nodiscard]] bool winnable(double balance, double stake) noexcept {
    return std::isfinite(balance + play::payout * stake);
}

}  // namespace

double play::stake_of(double balance, double typed) noexcept {
    if (typed == 0) return 0;  // -0 too: no stake has a sign
    return typed > balance && same_money(typed, balance) ? balance : typed;
}

play::play(std::istream& input, std::ostream& output, std::ostream& logfile, clear_screen clear,
           std::function<int()> draws)
    : in_(input), out_(output), log_(logfile), clear_(std::move(clear)), draw_(std::move(draws)) {}

void play::say(std::string_view text) { pending_ += text; }

void play::say_money(double amount) { append_money(pending_, amount); }

void play::flush_pending() {
    if (pending_.empty()) return;
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
}

// Reads one number. A line that holds none is discarded; end of input ends the question.
template <class T>
play::answer play::read(T& value) {
    flush_pending();
    if (read_value(in_, value)) return answer::ok;
    if (in_.eof()) return answer::end;
    in_.clear();
    in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return in_.eof() ? answer::end : answer::bad;
}

// Asks until the answer is a number that check takes, and leaves it in value: says prompt, as it
// stands at each asking, and reads. A line that holds no number is refused as not a number, and
// a number as check says, each refusal followed by tail; check may change the number it takes.
// False when the input ends.
template <class T, class Check>
bool play::ask(const std::string_view& prompt, std::string_view tail, T& value, Check check) {
    for (;;) {
        say(prompt);
        const answer a = read(value);
        if (a == answer::end) return false;
        const refusal why = a == answer::ok ? check(value) : refusal(not_a_number);
        if (!why) return true;
        say(*why);
        say(tail);
    }
}

void play::game() {
    betCount = 1;
    if (registration()) {
        log_.header(name, age, balance);
        rounds();
        flush_pending();
        farewell(out_, balance);
        log_.closing(balance);
    }
    flush_pending();
}

// Name, age and deposit. False when the player is turned away or input ends.
bool play::registration() {
    say("\nPRESS \"ENTER\n");
    flush_pending();
    // One key answers PRESS ENTER: any other character typed before Enter is taken with it,
    // and the rest of that line becomes the name. This is the game's own behaviour, kept.
    if (!read_enter(in_)) return false;
    say("Enter your name : ");
    flush_pending();
    if (!read_line(in_, name)) return false;
    mask_controls(name);

    say("\n");
    if (!ask("Enter age : ", {}, age, [](int) { return taken; })) return false;
    if (age < min_age) {
        say("You have to be 18 years old or older to play");
        return false;
    }

    say("\n\n");
    std::string_view prompt = "Enter Deposit money to play game : RS.";
    // Every game starts with money in hand, and with money that a win keeps finite. A deposit
    // refused is asked for again in other words.
    const auto deposit_check = [&prompt](double deposit) -> refusal {
        if (deposit > 0 && winnable(deposit, deposit)) return taken;
        prompt = "Deposit valid money : RS.";
        return "";
    };
    if (!ask(prompt, {}, balance, deposit_check)) return false;
    stake_prompt_ = name + ",enter money to bet : RS.";
    return true;
}

void play::rounds() {
    for (;;) {
        flush_pending();
        // The screen is cleared here and once more by the rules screen itself: the game's own
        // double clear, kept as it is.
        clear_();
        rules(out_, clear_);
        say("\n\ncurrent balance Rs-.");
        say_money(balance);
        say("\n");

        if (!take_stake()) return;
        log_.bet(betCount, bet);
        ++betCount;
        // The stake is logged once it is taken, but the balance pays it only once the number is
        // known: input that ends at the number costs nothing.
        if (!take_guess()) return;
        settle();

        if (balance == 0) {
            say("You have no money to play ");
            return;
        }
        say("\n\n-->Do you want to play again (y/n)? ");
        flush_pending();
        if (!(in_ >> choice) || (choice != 'y' && choice != 'Y')) return;
    }
}

bool play::take_stake() {
    return ask(stake_prompt_, reenter, bet, [this](double& stake) -> refusal {
        stake = stake_of(balance, stake);
        if (stake > balance) return "Bet Money Should be lower than balance\n";
        if (stake < 0) return "Bet Money Should not be negative\n";
        if (!winnable(balance, stake)) return "Bet Money is too large to win\n";
        return taken;
    });
}

bool play::take_guess() {
    return ask("Guess your number to bet between 1 to 20 :", reenter, guess, [](int number) -> refusal {
        if (number < lowest || number > highest) return "Please check the number!! should be between 1 to 20\n";
        return taken;
    });
}

void play::settle() {
    winNumber = draw_() % highest + 1;
    if (winNumber == guess) {
        const double won = payout * bet;
        balance += won;
        say("\n\nGood Luck!! You won RS.");
        say_money(won);
        log_.won(won, balance);
    } else {
        balance -= bet;
        say("Bad Luck this time !! You lost RS. ");
        say_money(bet);
        say("\n");
        log_.lost(bet, balance);
    }
    say("\nThe winning number was : ");
    append_int(pending_, winNumber);
    say("\n\n");
    say(name);
    say(", You have RS. ");
    say_money(balance);
    say("\n");
}

}  // namespace guessinggame
