// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// joining_thread: a thread that is joined on every way out of its scope, for the tests.
#pragma once

#include <thread>
#include <utility>

namespace guessinggame {

// std::jthread where the library has it. libc++ 14 has none: there a std::thread that its
// destructor joins, so that a failed assertion before the end of a test is reported as such
// instead of ending the run in std::terminate.
#if defined(__cpp_lib_jthread)
using joining_thread = std::jthread;
#else
class joining_thread {
public:
    template <class F>
    explicit joining_thread(F&& f) : thread_(std::forward<F>(f)) {}
    ~joining_thread() {
        if (thread_.joinable()) thread_.join();
    }
    joining_thread(const joining_thread&) = delete;
    joining_thread& operator=(const joining_thread&) = delete;
    joining_thread(joining_thread&&) = delete;
    joining_thread& operator=(joining_thread&&) = delete;

    void join() { thread_.join(); }

private:
    std::thread thread_;
};
#endif

}  // namespace guessinggame
