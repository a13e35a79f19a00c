// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// The game's side of the page: each call hands over to the object that the page's script gives
// the game as Module.host (game/app/web/host.js), whose calls never throw: a failure comes back
// as a code. A call that waits (for a key, the storage or the clock) suspends the game through
// Asyncify until the page's promise settles, so that the browser goes on meanwhile.
#include "game/platform/web/host.h"

#include <emscripten/em_macros.h>  // EMSCRIPTEN_KEEPALIVE, which EM_JS uses
#include <emscripten/em_js.h>

#include <cstdlib>
#include <memory>
#include <string>

// Every text the page is handed is copied first: the terminal takes it later, and the game's
// memory may move when it grows.
// NOLINTBEGIN: the JavaScript bodies are no C++
EM_JS(void, guessinggame_write, (int fd, const char* data, std::size_t size),
      { Module.host.write(fd, HEAPU8.slice(data, data + size)); });
EM_JS(int, guessinggame_columns, (), { return Module.host.columns(); });
EM_JS(int, guessinggame_input_ready, (), { return Module.host.inputReady() ? 1 : 0; });
EM_ASYNC_JS(void, guessinggame_input_wait, (), { await Module.host.inputWait(); });
EM_JS(std::size_t, guessinggame_input_take, (char* to, std::size_t room), {
    const bytes = Module.host.inputTake(room);
    HEAPU8.set(bytes, to);
    return bytes.length;
});
EM_JS(int, guessinggame_interrupted, (), { return Module.host.interrupted() ? 1 : 0; });
EM_ASYNC_JS(void, guessinggame_pause, (int ms), { await Module.host.pause(ms); });
EM_ASYNC_JS(int, guessinggame_log_open, (const char* path), { return await Module.host.logOpen(UTF8ToString(path)); });
EM_JS(void, guessinggame_log_close, (int handle), { Module.host.logClose(handle); });
EM_ASYNC_JS(int, guessinggame_log_try_lock, (int handle), { return await Module.host.logTryLock(handle); });
EM_JS(void, guessinggame_log_unlock, (int handle), { Module.host.logUnlock(handle); });
EM_ASYNC_JS(int, guessinggame_log_append, (int handle, const char* data, std::size_t size),
            { return await Module.host.logAppend(handle, HEAPU8.slice(data, data + size)); });
EM_ASYNC_JS(double, guessinggame_log_mark, (int handle), { return await Module.host.logMark(handle); });
EM_ASYNC_JS(int, guessinggame_file_open, (const char* path),
            { return await Module.host.fileOpen(UTF8ToString(path)); });
EM_JS(std::size_t, guessinggame_file_read, (int handle, char* to, std::size_t room), {
    const bytes = Module.host.fileRead(handle, room);
    HEAPU8.set(bytes, to);
    return bytes.length;
});
EM_JS(void, guessinggame_file_close, (int handle), { Module.host.fileClose(handle); });
// What a storage_error says, in the page's words: a string that the caller frees.
EM_JS(char*, guessinggame_storage_message, (int code), {
    const text = Module.host.storageMessage(code);
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// NOLINTEND

namespace guessinggame::web {

namespace {

// The words are the page's (storage.js), which tells the player of the same failures itself.
class category final : public std::error_category {
public:
    [[nodiscard]] const char* name() const noexcept override { return "browser storage"; }
    [[nodiscard]] std::string message(int value) const override {
        const std::unique_ptr<char, decltype(&std::free)> text(guessinggame_storage_message(value), &std::free);
        return text.get();
    }
};

}  // namespace

const std::error_category& storage_category() noexcept {
    static const category instance;
    return instance;
}

std::error_code storage_code(int code) noexcept {
    if (code == 0) return {};
    return make_error_code(static_cast<storage_error>(code));
}

void write(int fd, const char* data, std::size_t size) noexcept { guessinggame_write(fd, data, size); }
int columns() noexcept { return guessinggame_columns(); }
bool input_ready() noexcept { return guessinggame_input_ready() != 0; }
void input_wait() noexcept { guessinggame_input_wait(); }
std::size_t input_take(char* to, std::size_t room) noexcept { return guessinggame_input_take(to, room); }
bool interrupted() noexcept { return guessinggame_interrupted() != 0; }
void pause(int ms) noexcept { guessinggame_pause(ms); }
int log_open(const char* path) noexcept { return guessinggame_log_open(path); }
void log_close(int handle) noexcept { guessinggame_log_close(handle); }
int log_try_lock(int handle) noexcept { return guessinggame_log_try_lock(handle); }
void log_unlock(int handle) noexcept { guessinggame_log_unlock(handle); }
int log_append(int handle, const char* data, std::size_t size) noexcept {
    return guessinggame_log_append(handle, data, size);
}
double log_mark(int handle) noexcept { return guessinggame_log_mark(handle); }
int file_open(const char* path) noexcept { return guessinggame_file_open(path); }
std::size_t file_read(int handle, char* to, std::size_t room) noexcept {
    return guessinggame_file_read(handle, to, room);
}
void file_close(int handle) noexcept { guessinggame_file_close(handle); }

}  // namespace guessinggame::web
