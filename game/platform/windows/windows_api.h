// SPDX-FileCopyrightText: 2026 the guessinggame authors
// SPDX-License-Identifier: MIT

// windows_api: the Windows API as the game includes it, without the min/max macros and the rarely used parts.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>
