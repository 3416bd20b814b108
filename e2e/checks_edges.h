// End-to-end checks of motion switching: the cursor at the screen's edges.
#pragma once

#include "driver.h"

// The cursor slid along the left edge of quadrant (1,0) switches to (0,0);
// a switch at the edge lands the cursor just inside the opposite edge.
static void CheckEdgeSwitch()
{
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    PutCursor(320, 240);
    RightClickCell(1, 0, 2, 2);
    ExpectWindowAt("to-1-0", probe, -540, 100, 2000);
    // The default dwell is three 100 ms ticks with the cursor moving; a
    // loaded machine delays WM_TIMER, so the bound here only catches a switch
    // that does not come. The tick counts are checked on the host.
    DWORD start = GetTickCount();
    bool back = false;
    int y = 200;
    while (GetTickCount() - start < 5000) {
        SetCursorPos(0, y++);
        Pump(30);
        if (WindowIsAt(probe, 100, 100)) {
            back = true;
            break;
        }
    }
    DWORD took = GetTickCount() - start;
    Report(back, "switch", "back in (0,0) while sliding along the left edge",
           back ? "after %lu ms" : "no switch in %lu ms", took);

    // Where the switch put the cursor is read after a single warp: while
    // sliding, our next warp may come after the program's. Speedy switches
    // on the first tick at the edge; without wrapping a late read of our own
    // warp at the left edge of (0,0) leads nowhere.
    PostCommand(CMD_SENSITIVITY_SPEEDY);
    PostCommand(CMD_WRAPPING);
    PutCursor(320, 240);
    RightClickCell(1, 0, 2, 2);
    ExpectWindowAt("speedy-to-1-0", probe, -540, 100, 2000);
    PutCursor(0, 300);
    back = WaitFor(5000, [&] { return WindowIsAt(probe, 100, 100); });
    Report(back, "speedy-switch", "back in (0,0) with the cursor resting at the left edge",
           back ? "yes" : "no");
    POINT cursor = {};
    WaitFor(2000, [&] {
        GetCursorPos(&cursor);
        return cursor.x == 638 && cursor.y == 300;
    });
    Report(back && cursor.x == 638 && cursor.y == 300, "cursor", "cursor put at (638, 300)",
           "(%ld, %ld)", cursor.x, cursor.y);
    PutCursor(320, 240);
    CloseProgram(5000);
}

// --- Motion switching at each sensitivity --------------------------------------

struct Sensitivity {
    int command;
    const char *name;
    int ticks;
};

// At each sensitivity, a cursor held still at the edge switches only when no
// movement is asked for after its arrival; one sliding along it switches.
static void CheckEdgeSensitivity()
{
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    static const Sensitivity levels[] = {
        {CMD_SENSITIVITY_SPEEDY, "speedy", 0},     {CMD_SENSITIVITY_FAST, "fast", 1},
        {CMD_SENSITIVITY_MEDIUM, "medium", 2},     {CMD_SENSITIVITY_SLOW, "slow", 4},
        {CMD_SENSITIVITY_SLUGGISH, "sluggish", 6},
    };
    auto home = [&] { return WindowIsAt(probe, 100, 100); };
    for (const Sensitivity &level : levels) {
        SetCursorPos(320, 240);
        RightClickCell(1, 0, 2, 2);
        WaitFor(2000, [&] { return WindowIsAt(probe, -540, 100); });
        PostCommand(level.command);
        // The new count takes effect once the cursor has been seen inside.
        Pump(400);
        bool held = HoldAt(0, 240, 1000, home);
        char name[32], expected[64];
        std::snprintf(name, sizeof name, "%s-held", level.name);
        bool wantHeld = level.ticks <= 1;
        std::snprintf(expected, sizeof expected,
                      wantHeld ? "a switch with the cursor held still"
                               : "no switch with the cursor held still");
        Report(held == wantHeld, name, expected, held ? "a switch" : "no switch");
        if (held) {
            SetCursorPos(320, 240);
            RightClickCell(1, 0, 2, 2);
            WaitFor(2000, [&] { return WindowIsAt(probe, -540, 100); });
            Pump(300);
        }
        DWORD start = GetTickCount();
        bool slid = SlideAlongEdge(0, 150, 3000, home);
        DWORD took = GetTickCount() - start;
        std::snprintf(name, sizeof name, "%s-slide", level.name);
        Report(slid, name, "a switch with the cursor sliding along the edge",
               slid ? "a switch after %lu ms" : "no switch in %lu ms", took);
    }
    SetCursorPos(320, 240);
    CloseProgram(5000);
}

// Wrapping on, the outer edge leads round to the far side; off, it leads
// nowhere, while the inner edge still switches.
static void CheckEdgeWrapping()
{
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    PostCommand(CMD_SENSITIVITY_SPEEDY);
    SetCursorPos(320, 240);
    Pump(400);
    auto right = [&] { return WindowIsAt(probe, -540, 100); };
    auto home = [&] { return WindowIsAt(probe, 100, 100); };
    bool wrapped = SlideAlongEdge(0, 150, 2000, right);
    Report(wrapped, "wrap-left", "the left edge of (0,0) leads to (1,0)", "window at (%ld, %ld)",
           WindowAt(probe).x, WindowAt(probe).y);
    SetCursorPos(320, 240);
    RightClickCell(0, 0, 2, 2);
    WaitFor(2000, home);
    PostCommand(CMD_WRAPPING);
    Pump(400);
    bool moved = SlideAlongEdge(0, 150, 1200, [&] { return !home(); });
    Report(!moved, "no-wrap-left", "no switch at the left edge of (0,0)", "window at (%ld, %ld)",
           WindowAt(probe).x, WindowAt(probe).y);
    SetCursorPos(320, 240);
    Pump(300);
    bool inner = SlideAlongEdge(GetSystemMetrics(SM_CXSCREEN) - 1, 150, 2000, right);
    Report(inner, "no-wrap-right", "the right edge of (0,0) still leads to (1,0)",
           "window at (%ld, %ld)", WindowAt(probe).x, WindowAt(probe).y);
    SetCursorPos(320, 240);
    Pump(300);
    moved = SlideAlongEdge(GetSystemMetrics(SM_CXSCREEN) - 1, 150, 1200, [&] { return !right(); });
    Report(!moved, "no-wrap-right-outer", "no switch at the right edge of (1,0)",
           "window at (%ld, %ld)", WindowAt(probe).x, WindowAt(probe).y);
    SetCursorPos(320, 240);
    CloseProgram(5000);
}
