// ovdriver.exe: the end-to-end driver. Each subcommand is one check of the
// running program, made only through what any other program could see: its
// window classes, messages posted to its windows, the cursor, the registry
// and the screen's pixels. Prints PASS/FAIL/SKIP lines; exits 1 on failure.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "res/resource.h"

static int Failures = 0;

static void Report(bool ok, const char *name, const char *expected, const char *format, ...) {
    char saw[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(saw, sizeof saw, format, args);
    va_end(args);
    std::printf("%s %s: expected %s; saw %s\n", ok ? "PASS" : "FAIL", name, expected, saw);
    std::fflush(stdout);
    if (!ok) ++Failures;
}

// The harness itself: the desktop has the size asked for and a taskbar.
static int CheckSession(int argc, char **argv) {
    int w = argc > 0 ? std::atoi(argv[0]) : 640;
    int h = argc > 1 ? std::atoi(argv[1]) : 480;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    char expected[64];
    std::snprintf(expected, sizeof expected, "screen %dx%d", w, h);
    Report(sw == w && sh == h, "session.screen", expected, "screen %dx%d", sw, sh);
    HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
    Report(tray != nullptr, "session.taskbar", "a Shell_TrayWnd window", "%s",
           tray ? "one" : "none");
    return 0;
}

struct Command {
    const char *name;
    int (*run)(int argc, char **argv);
    const char *usage;
};

static const Command Commands[] = {
    {"session", CheckSession, "session [W H]  the desktop's size and taskbar"},
};

int main(int argc, char **argv) {
    if (argc >= 2) {
        for (const Command &c : Commands) {
            if (std::strcmp(argv[1], c.name) == 0) {
                c.run(argc - 2, argv + 2);
                return Failures ? 1 : 0;
            }
        }
    }
    std::printf("usage: ovdriver <check> [args]\n");
    for (const Command &c : Commands) std::printf("  %s\n", c.usage);
    return 2;
}
