// Checks shared by the conformance programs. Each program is built twice from
// the same source: against the simulated layer (run by ctest) and as a Windows
// program (run under Wine). Both must pass with the same expectations; where
// they disagree, the layer is wrong.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#ifndef _WIN32
#include "../simwin/control/simwin_desktop.h"
#endif

static int CheckFailures = 0;
static int CheckCount = 0;

// Prints the failing case's own line, not the helper's.
static inline void CheckAt(const char *file, int line, bool ok, const char *format, ...)
{
    ++CheckCount;
    if (ok)
        return;
    ++CheckFailures;
    std::printf("%s:%d: ", file, line);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}

#define CHECK(cond, ...) CheckAt(__FILE__, __LINE__, (cond), __VA_ARGS__)
#define CHECK_EQ(expected, actual)                                                                 \
    do {                                                                                           \
        long long e_ = (long long)(expected), a_ = (long long)(actual);                            \
        CheckAt(__FILE__, __LINE__, e_ == a_, "%s: expected %lld (0x%llx), got %lld (0x%llx)",     \
                #actual, e_, e_, a_, a_);                                                          \
    } while (0)
#define CHECK_STR(expected, actual)                                                                \
    CheckAt(__FILE__, __LINE__, std::strcmp((expected), (actual)) == 0,                            \
            "%s: expected \"%s\", got \"%s\"", #actual, (expected), (actual))

// A recorded sequence of messages, compared whole against a const table.
struct MessageLog {
    UINT messages[256];
    HWND windows[256];
    int count;
};

static inline void LogMessage(MessageLog *log, HWND window, UINT message)
{
    if (log->count < 256) {
        log->windows[log->count] = window;
        log->messages[log->count++] = message;
    }
}

struct ExpectedMessage {
    int who;  // index into the `windows` array given to CheckSequenceAt
    UINT message;
};

static inline void CheckSequenceAt(const char *file, int line, const char *name,
                                   const MessageLog *log, const ExpectedMessage *expected,
                                   int expectedCount, const HWND *windows)
{
    bool same = log->count == expectedCount;
    for (int i = 0; same && i < expectedCount; ++i)
        same =
            log->messages[i] == expected[i].message && log->windows[i] == windows[expected[i].who];
    ++CheckCount;
    if (same)
        return;
    ++CheckFailures;
    std::printf("%s:%d: message sequence %s differs\n  expected:", file, line, name);
    for (int i = 0; i < expectedCount; ++i)
        std::printf(" %d:0x%04x", expected[i].who, expected[i].message);
    std::printf("\n  actual:  ");
    for (int i = 0; i < log->count; ++i) {
        int who = -1;
        for (int k = 0; k < 8 && windows[k]; ++k)
            if (windows[k] == log->windows[i])
                who = k;
        std::printf(" %d:0x%04x", who, log->messages[i]);
    }
    std::printf("\n");
    std::fflush(stdout);
}

#define CHECK_SEQUENCE(name, log, expected, windows)                                               \
    CheckSequenceAt(__FILE__, __LINE__, name, log, expected,                                       \
                    (int)(sizeof(expected) / sizeof(expected[0])), windows)

// Marks a result where Wine is known to differ from Windows: the checks beside
// it expect what Wine does (the layer follows Wine, the only Win32 the suite
// runs on). Each program lists its marks at the end, "wine-differs: <what>".
struct WineDifference {
    const char *file;
    int line;
    const char *what;
};
static WineDifference WineDifferences[32];
static int WineDifferenceCount = 0;

static inline void WineDiffersAt(const char *file, int line, const char *what)
{
    const char *name = file;  // the file's own name, without its folders
    for (const char *p = file; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    for (int i = 0; i < WineDifferenceCount; ++i)
        if (WineDifferences[i].line == line && std::strcmp(WineDifferences[i].file, name) == 0)
            return;
    if (WineDifferenceCount < 32)
        WineDifferences[WineDifferenceCount++] = {name, line, what};
}

#define WINE_DIFFERS(what) WineDiffersAt(__FILE__, __LINE__, (what))

// Ends a conformance program: the Wine differences relied on, a summary line
// and the exit code.
static inline int CheckSummary(const char *program)
{
    for (int i = 0; i < WineDifferenceCount; ++i)
        std::printf("%s:%d: wine-differs: %s\n", WineDifferences[i].file, WineDifferences[i].line,
                    WineDifferences[i].what);
    std::printf("%s: %d checks, %d failed\n", program, CheckCount, CheckFailures);
    std::fflush(stdout);
    return CheckFailures ? 1 : 0;
}

// This thread's messages dispatched for `ms`: real time under Wine, virtual
// time over the layer.
[[maybe_unused]] static void PumpFor(DWORD ms)
{
#ifdef _WIN32
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms)
            return;
        MsgWaitForMultipleObjects(0, NULL, FALSE, ms - elapsed, QS_ALLINPUT);
    }
#else
    simwin::Advance(ms);
#endif
}
