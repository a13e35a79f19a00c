// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The console's buffer, the same on every platform; its writes are each platform's own.
#include "game/platform/consolebuf.h"

#include <cstring>

namespace guessinggame {

// A destructor has no way to report a failed write, so the result is dropped here.
consolebuf::~consolebuf() { flush_buffer(); }

bool consolebuf::flush_buffer() noexcept {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    const bool ok = put(pbase(), size);
    // The buffer is emptied even when put fails, so lost text is not written again by a later
    // flush.
    setp(buf_.data(), buf_.data() + buf_.size());
    return ok;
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
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(n));
        return n;
    }
    // Buffered text goes out first to keep the order. With 8190 bytes held, 2 more still fit
    // above, but 3 cause this flush; 8192 or more then bypass the buffer.
    if (!flush_buffer()) return 0;
    if (size >= buf_.size()) return put(s, size) ? n : 0;
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(n));
    return n;
}

int consolebuf::sync() { return flush_buffer() ? 0 : -1; }

}  // namespace guessinggame
