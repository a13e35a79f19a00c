// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The console's buffer, the same on every platform; its writes are each platform's own.
#include "game/platform/consolebuf.h"

#include <algorithm>
#include <cstring>

namespace guessinggame {

// A destructor has no way to report a failed write, so the result is dropped here.
consolebuf::~consolebuf() { flush_buffer(); }

bool consolebuf::flush_buffer() noexcept {
    const std::optional<std::size_t> left = put({pbase(), static_cast<std::size_t>(pptr() - pbase())});
    // What the platform left, the start of a character, starts the buffer again.
    const std::size_t kept = left.value_or(0);
    std::memmove(buf_.data(), pptr() - kept, kept);
    setp(buf_.data(), buf_.data() + buf_.size());
    pbump(static_cast<int>(kept));
    return left.has_value();
}

std::streambuf::int_type consolebuf::overflow(int_type c) {
    if (!flush_buffer()) return traits_type::eof();
    // Given eof there is no character to store, and not_eof returns a value that does not read as
    // failure.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize consolebuf::xsputn(const char* s, std::streamsize n) {
    const auto size = static_cast<std::size_t>(n);
    // Most text fits in what is left of the buffer.
    if (size <= static_cast<std::size_t>(epptr() - pptr())) [[likely]] {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(n));
        return n;
    }
    return overfill(s, n);
}

std::streamsize consolebuf::overfill(const char* s, std::streamsize n) noexcept {
    // The text fills the buffer, which is written whenever it is full, and starts it again.
    for (auto size = static_cast<std::size_t>(n);;) {
        const auto part = std::min(size, static_cast<std::size_t>(epptr() - pptr()));
        std::memcpy(pptr(), s, part);
        pbump(static_cast<int>(part));
        if (part == size) return n;
        s += part;
        size -= part;
        if (!flush_buffer()) return 0;
    }
}

int consolebuf::sync() { return flush_buffer() ? 0 : -1; }

}  // namespace guessinggame
