// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// libFuzzer entry for reading a log back: any bytes must read as a history without a crash,
// the same whatever blocks they come in, and with no control character in it but the line
// feed and the tab that a name may hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "game/logic/history_report.h"
#include "game/logic/utf8.h"

namespace {

// The history of log, fed in blocks of block bytes, width columns wide.
std::string history_of(std::string_view log, std::size_t block, int width) {
    std::ostringstream out;
    guessinggame::history_report h(out);
    for (std::size_t at = 0; at < log.size(); at += block) h.feed(log.substr(at, block));
    h.finish(width);
    return out.str();
}

// Where text holds what could steer a terminal: a C0 control but the line feed and the tab, DEL,
// a C1 control (written as UTF-8, or a byte 80 to 9F that is no part of a UTF-8 character), or
// U+2028 or U+2029; npos for nowhere.
std::size_t control_at(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const guessinggame::utf8_char ch = guessinggame::utf8_first(text.substr(at));
        if (ch.length > 1) {
            if ((ch.code >= 0x80 && ch.code <= 0x9F) || ch.code == 0x2028 || ch.code == 0x2029) return at;
            at += ch.length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        if ((byte < 0x20 && byte != '\n' && byte != '\t') || (byte >= 0x7F && byte <= 0x9F)) return at;
        ++at;
    }
    return std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view log(reinterpret_cast<const char*>(data), size);
    // The first byte picks the blocks and the chart's width; the whole input is the log. Read
    // whole, it is read the quick ways wherever they can; in blocks too small for them, record
    // by record. The two must agree.
    const unsigned pick = size > 0 ? data[0] : 0;
    const std::string whole = history_of(log, log.empty() ? 1 : log.size(), static_cast<int>(pick % 100));
    const std::string split =
        history_of(log, 1 + pick % (guessinggame::log_reader::quick_room - 1), static_cast<int>(pick % 100));
    if (whole != split) {
        std::fprintf(stderr, "the history depends on the blocks the log came in\n");
        std::abort();
    }
    if (const std::size_t at = control_at(whole); at != std::string_view::npos) {
        std::fprintf(stderr, "a control character at byte %zu of the history\n", at);
        std::abort();
    }
    return 0;
}
