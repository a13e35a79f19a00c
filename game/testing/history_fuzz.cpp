// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// libFuzzer entry for reading a log back: any bytes must read as a history without a crash,
// the same whatever blocks they come in and however their whole amounts are written, and with
// no character in it that could steer a terminal or turn its text around, nor any tab.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "game/base/utf8.h"
#include "game/logic/history_report.h"
#include "game/logic/log_reader.h"
#include "game/logic/log_records.h"
#include "game/logic/utf8_display.h"

namespace {

using guessinggame::log_reader;
using guessinggame::log_record;
using guessinggame::utf8_byte_order_mark;

// The history of log, fed in blocks of block bytes, width columns wide.
std::string history_of(std::string_view log, std::size_t block, int width) {
    std::ostringstream out;
    guessinggame::history_report h(out, {1, 2});
    for (std::size_t at = 0; at < log.size(); at += block) h.feed(log.substr(at, block));
    h.finish(width);
    return out.str();
}

// The log with each amount that is digits alone written as a decimal fraction ("400" as
// "400.0"): the reader reads it as text, where it reads the digits as it scans them. Lines are
// split as the reader splits them, and a line that would grow past the longest record is left
// as it is.
std::string with_amounts_as_fractions(std::string_view log) {
    std::string out;
    while (!log.empty()) {
        const std::size_t end = std::min(log.find_first_of("\r\n"), log.size());
        std::string_view line = log.substr(0, end);
        out += line;
        if (line.starts_with(utf8_byte_order_mark)) line.remove_prefix(utf8_byte_order_mark.size());
        std::size_t value = std::string_view::npos;
        for (const log_record r : {log_record::balance, log_record::won, log_record::lost, log_record::closing})
            if (line.starts_with(guessinggame::label_of(r))) value = guessinggame::label_of(r).size();
        if (line.starts_with(guessinggame::label_of(log_record::bet)) && line.find(':') != std::string_view::npos)
            value = line.find(':') + 1;
        if (value != std::string_view::npos && value < line.size() &&
            line.find_first_not_of("0123456789", value) == std::string_view::npos && end + 2 <= log_reader::max_record)
            out += ".0";
        log.remove_prefix(end);
        // The line's end, as it is.
        const std::size_t ending = log.starts_with("\r\n") ? 2 : std::min<std::size_t>(log.size(), 1);
        out += log.substr(0, ending);
        log.remove_prefix(ending);
    }
    return out;
}

// Where text holds what could steer a terminal or turn its text around: a C0 control but the
// line feed (a tab among them), DEL, a C1 control (written as UTF-8, or a byte 80 to 9F that is
// no part of a UTF-8 character), U+2028, U+2029 or a bidi control; npos for nowhere.
std::size_t control_at(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const guessinggame::utf8_char ch = guessinggame::utf8_first(text.substr(at));
        if (ch.length > 1) {
            if ((ch.code >= 0x80 && ch.code <= 0x9F) || ch.code == 0x2028 || ch.code == 0x2029 ||
                guessinggame::is_bidi_control(ch.code))
                return at;
            at += ch.length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        if ((byte < 0x20 && byte != '\n') || (byte >= 0x7F && byte <= 0x9F)) return at;
        ++at;
    }
    return std::string_view::npos;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view log(reinterpret_cast<const char*>(data), size);
    // The first byte picks the blocks and the chart's width; the whole input is the log. Read
    // whole (its rounds laid out as the game writes them read a round at a time), in single
    // bytes (each line read alone), and in blocks of sizes that it picks, which may cut any
    // line at any byte, around a round's length too, the history must be the same.
    const unsigned pick = size > 0 ? data[0] : 0;
    const int width = static_cast<int>(pick % 100);
    const std::string whole = history_of(log, log.empty() ? 1 : log.size(), width);
    for (const std::size_t block :
         {std::size_t{1}, std::size_t{1} + pick % 97, std::size_t{64} + pick % 97, log_reader::max_record + pick % 3})
        if (history_of(log, block, width) != whole) fail("the history depends on the blocks the log came in");
    if (history_of(with_amounts_as_fractions(log), 1 + pick % 13, width) != whole)
        fail("whole amounts read as digits and as fractions differ");
    if (const std::size_t at = control_at(whole); at != std::string_view::npos) {
        std::fprintf(stderr, "a control character at byte %zu of the history\n", at);
        std::abort();
    }
    return 0;
}
