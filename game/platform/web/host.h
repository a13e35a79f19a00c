// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// host: what the page playing the game gives it: its terminal, guess.txt in its storage, interruptions.
#pragma once

#include <cstddef>
#include <system_error>

// In a namespace of their own, so that each call reads as the page's (web::write, web::pause) and
// never hides, nor is taken for, the C library's function of its name, which emscripten declares
// too.
namespace guessinggame::web {

// Why the browser's storage failed, as the page tells it (codes in storage.js). Its message(),
// in the page's words, is what the game tells the player.
enum class storage_error {
    none_offered = 1,  // the browser offers this page no storage at all
    refused,           // the browser refused this page its storage (a private window, site data blocked)
    full,              // the storage that the browser grants this page is full
    failed,            // the browser could not read or write it
    missing,           // no such file: nothing has been recorded yet
};

[[nodiscard]] const std::error_category& storage_category() noexcept;

[[nodiscard]] inline std::error_code make_error_code(storage_error e) noexcept {
    return {static_cast<int>(e), storage_category()};
}

// The error that a code of the page's names: none for 0, else the storage_error of that number.
[[nodiscard]] std::error_code storage_code(int code) noexcept;

// The terminal. Writes text to the terminal: fd 1 for standard output, 2 for standard error.
void write(int fd, const char* data, std::size_t size) noexcept;
// The terminal's width in columns.
[[nodiscard]] int columns() noexcept;
// Whether the input has something that a read takes without waiting: typed lines, the end of
// the input (Ctrl-D) or an interruption.
[[nodiscard]] bool input_ready() noexcept;
// Waits until the input is ready.
void input_wait() noexcept;
// Takes at most room bytes of the lines typed: how many, 0 at the end of input or once
// interrupted. A line longer than room is taken in parts.
[[nodiscard]] std::size_t input_take(char* to, std::size_t room) noexcept;

// Whether the player interrupted the game: Ctrl-C, or another game or the log's clearing asked
// for in the page.
[[nodiscard]] bool interrupted() noexcept;
// Sleeps for ms milliseconds, or until an interruption.
void pause(int ms) noexcept;

// guess.txt, appended record by record. Each returns 0 or a storage_error's number.
// Opens the log named path for appending, creating it if need be: a handle (from 1 on), or minus
// the code that says why it cannot.
[[nodiscard]] int log_open(const char* path) noexcept;
void log_close(int handle) noexcept;
// One try of the log's lock, shared by every tab of the page's origin: 0 had, 1 held by
// another, 2 none to be had in this browser. A try that finds it held takes the game's place in
// the lock's queue, which the tries after it keep until the lock comes there, and is the game's.
[[nodiscard]] int log_try_lock(int handle) noexcept;
// Lets the lock go, or the game's place in its queue.
void log_unlock(int handle) noexcept;
// Appends size bytes whole and stored, or none of them.
[[nodiscard]] int log_append(int handle, const char* data, std::size_t size) noexcept;
// A mark of the log that changes with every record that a game stores in it, whichever tab's:
// while a game's record holds the log's lock, a new one each time it is asked; else the log's
// size in bytes in the private file system, or in IndexedDB, where the log is entries of a store,
// the number of its newest entry. Negative when it cannot be told.
[[nodiscard]] double log_mark(int handle) noexcept;

// A file read back: opened as it is now, a handle (from 1 on) or minus the code that says why it
// cannot be read; then read from its start.
[[nodiscard]] int file_open(const char* path) noexcept;
[[nodiscard]] std::size_t file_read(int handle, char* to, std::size_t room) noexcept;
void file_close(int handle) noexcept;

}  // namespace guessinggame::web

template <>
struct std::is_error_code_enum<guessinggame::web::storage_error> : std::true_type {};
