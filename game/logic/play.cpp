// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/logic/play.h"

#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <type_traits>
#include <utility>
#include <variant>

#include "game/logic/format.h"
#include "game/logic/input.h"
#include "game/logic/screens.h"

namespace guessinggame {

namespace {

constexpr std::string_view not_a_number = "Please enter a number\n";
// What a round's questions say after each refusal; the registration's say nothing more.
constexpr std::string_view reenter = "\nRe-enter data\n ";

// The texts that spell out the game's constants, each tied to its constant.
constexpr std::string_view under_age = "You have to be 18 years old or older to play";
static_assert(spells(under_age, "be @ years", {play::min_age}));
constexpr std::string_view number_prompt = "Guess your number to bet between 1 to 20 :";
static_assert(spells(number_prompt, "between @ to @ :", {play::lowest, play::highest}));
constexpr std::string_view out_of_range = "Please check the number!! should be between 1 to 20\n";
static_assert(spells(out_of_range, "between @ to @\n", {play::lowest, play::highest}));

// What a check says of a number that it refuses: the words that say why, and the prompt that
// asks again, when it is not the one just asked.
struct refusal {
    std::string_view words;
    std::optional<std::string_view> next_prompt = std::nullopt;
};

// A check's verdict on a number: the value it takes, which may be the typed number made
// whole, or its refusal.
template <class T>
using verdict = std::variant<T, refusal>;

template <class T>
[[nodiscard]] std::optional<T> read_number(std::istream& in) {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, double>);
    if constexpr (std::is_same_v<T, int>)
        return read_int(in);
    else
        return read_money(in);
}

// Whether a win on this stake still leaves a finite balance.
[[nodiscard]] bool winnable(double balance, double stake) noexcept {
    return std::isfinite(balance + play::payout * stake);
}

}  // namespace

double play::stake_of(double balance, double typed) noexcept {
    if (typed == 0) return 0;  // -0 too: no stake has a sign
    return typed > balance && same_money(typed, balance) ? balance : typed;
}

play::play(std::istream& input, std::ostream& output, std::ostream& log, clear_screen clear, std::function<int()> draws,
           std::function<bool()> interrupted)
    : in_(input),
      out_(output),
      log_(log),
      clear_(std::move(clear)),
      draw_(std::move(draws)),
      interrupted_(std::move(interrupted)) {}

bool play::ends_here() const { return !out_ || (interrupted_ && interrupted_()); }

// Straight into the console stream's buffer, failing as the stream's own write does: a stream
// that has failed takes nothing, and a piece that the buffer does not take whole makes it bad.
// Nothing to say is no call: an empty view may have no characters' address at all.
// The stream's write builds a sentry for each piece besides: a round of guessinggame_bench takes
// 5,080 instructions so (callgrind), against 4,282 this way, one tree built both ways.
void play::say(std::string_view text) {
    if (text.empty() || !out_) return;
    const auto size = static_cast<std::streamsize>(text.size());
    if (out_.rdbuf()->sputn(text.data(), size) != size) out_.setstate(std::ios_base::badbit);
}

void play::say_money(double amount) {
    char text[number_chars];
    say({text, static_cast<std::size_t>(write_money(text, amount) - text)});
}

void play::say_count(long long n) {
    char text[number_chars];
    say({text, static_cast<std::size_t>(write_int(text, n) - text)});
}

bool play::drop_line() {
    if (in_.eof()) return false;
    in_.clear();
    in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return !in_.eof();
}

// Says prompt and reads, until the answer is a number that check takes; gives the value that
// check makes of it, or nothing when the input ends. A line that holds no number is refused as
// not a number; each refusal's words are followed by tail, and a refusal that names the next
// prompt asks with it from then on.
template <class T, class Check>
std::optional<T> play::ask(std::string_view prompt, std::string_view tail, Check check) {
    for (;;) {
        if (ends_here()) return std::nullopt;
        say(prompt);
        const std::optional<T> typed = read_number<T>(in_);
        refusal why{not_a_number};
        if (typed) {
            const verdict<T> checked = check(*typed);
            if (const T* taken = std::get_if<T>(&checked)) return *taken;
            why = std::get<refusal>(checked);
        } else if (!drop_line()) {
            return std::nullopt;
        }
        say(why.words);
        say(tail);
        if (why.next_prompt) prompt = *why.next_prompt;
    }
}

void play::game() {
    betCount = 1;
    if (registration()) {
        log_.header(name, age, balance);
        rounds();
        farewell(out_, balance);
        log_.closing(balance);
    }
}

// Name, age and deposit. False when the player is turned away or input ends.
bool play::registration() {
    if (ends_here()) return false;
    say("\nPRESS \"ENTER\n");
    // One key answers PRESS ENTER: any other character typed before Enter is taken with it,
    // and the rest of that line becomes the name. This is the game's own behaviour, kept.
    if (!read_enter(in_) || ends_here()) return false;
    say("Enter your name : ");
    std::optional<std::string> typed_name = read_line(in_);
    if (!typed_name) return false;
    name = std::move(*typed_name);
    mask_controls(name);

    say("\n");
    const auto years = ask<int>("Enter age : ", {}, [](int number) -> verdict<int> { return number; });
    if (!years) return false;
    age = *years;
    if (age < min_age) {
        say(under_age);
        return false;
    }

    say("\n\n");
    // Every game starts with money in hand, and with money that a win keeps finite. A deposit
    // refused is asked for again in other words.
    const auto deposit =
        ask<double>("Enter Deposit money to play game : RS.", {}, [](double amount) -> verdict<double> {
            if (amount > 0 && winnable(amount, amount)) return amount;
            return refusal{.words = {}, .next_prompt = "Deposit valid money : RS."};
        });
    if (!deposit) return false;
    balance = *deposit;
    stake_prompt_ = name + ",enter money to bet : RS.";
    return true;
}

void play::rounds() {
    for (;;) {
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
        if (ends_here()) return;
        say("\n\n-->Do you want to play again (y/n)? ");
        if (!(in_ >> choice) || (choice != 'y' && choice != 'Y')) return;
    }
}

bool play::take_stake() {
    const auto stake = ask<double>(stake_prompt_, reenter, [this](double typed) -> verdict<double> {
        const double whole = stake_of(balance, typed);
        if (whole > balance) return refusal{"Bet Money Should be lower than balance\n"};
        if (whole < 0) return refusal{"Bet Money Should not be negative\n"};
        if (!winnable(balance, whole)) return refusal{"Bet Money is too large to win\n"};
        return whole;
    });
    if (!stake) return false;
    bet = *stake;
    return true;
}

bool play::take_guess() {
    const auto number = ask<int>(number_prompt, reenter, [](int typed) -> verdict<int> {
        if (typed < lowest || typed > highest) return refusal{out_of_range};
        return typed;
    });
    if (!number) return false;
    guess = *number;
    return true;
}

void play::settle() {
    winNumber = draw_() % (highest - lowest + 1) + lowest;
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
    say_count(winNumber);
    say("\n\n");
    say(name);
    say(", You have RS. ");
    say_money(balance);
    say("\n");
}

}  // namespace guessinggame
