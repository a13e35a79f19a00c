// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

#include "game/platform/posix/terminfo.h"

#include <ostream>

// term.h defines a macro for every capability name (lines, columns, ...): it comes last, and
// only here.
#include <term.h>

namespace guessinggame {

namespace {

// Where tputs sends the characters it writes; tputs takes no context of its own.
std::ostream* target = nullptr;

int put_char(int c) {
    target->put(static_cast<char>(c));
    return c;
}

}  // namespace

terminfo::terminfo(const char* name, int fd) noexcept {
    if (name == nullptr || *name == '\0') return;
    TERMINAL* const previous = cur_term;
    int status = 0;
    if (setupterm(name, fd, &status) != 0) {  // ERR
        // A failed setupterm may leave cur_term changed.
        set_curterm(previous);
        return;
    }
    term_ = cur_term;
    // clear is a string capability: tigetstr gives null where the type has none or cancels it,
    // never the (char*)-1 of a name that is no string capability.
    const char* const cap = tigetstr("clear");
    if (cap != nullptr && *cap != '\0') clear_ = cap;
    set_curterm(previous);
}

terminfo::~terminfo() {
    if (term_ != nullptr) del_curterm(static_cast<TERMINAL*>(term_));
}

void terminfo::clear(std::ostream& out) const {
    if (clear_ == nullptr) return;
    TERMINAL* const previous = set_curterm(static_cast<TERMINAL*>(term_));
    target = &out;
    tputs(clear_, 1, put_char);
    target = nullptr;
    set_curterm(previous);
}

}  // namespace guessinggame
