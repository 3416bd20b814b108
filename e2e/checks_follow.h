// End-to-end checks of following the foreground window to its quadrant.
#pragma once

#include "driver.h"

// A window of another quadrant made foreground brings its quadrant in.
static void CheckFollowForeground()
{
    ResetSettings();
    HWND distant = StageWindow("Far window", 800, 150, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    // The program follows when a tick sees a new foreground window, to the
    // quadrant of the window then on top. Raised first without activation,
    // the far window is on top before the foreground changes, so whichever
    // tick sees the change sees both. (Under Wine's desktop activation alone
    // does not raise a window, as a click would.)
    SetWindowPos(distant, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetForegroundWindow(distant);
    bool followed = WaitFor(5000, [&] { return WindowIsAt(distant, 160, 150); });
    Report(GetForegroundWindow() == distant, "foreground", "the far window in the foreground",
           GetForegroundWindow() == probe     ? "the probe"
           : GetForegroundWindow() == distant ? "it"
                                              : "another");
    POINT p = WindowAt(distant);
    Report(followed, "far", "window at (160, 150)", "(%ld, %ld)", p.x, p.y);
    ExpectWindowAt("probe", probe, -540, 100, 3000);
    CloseProgram(5000);
}

// --- Following the active window, with real input -----------------------------

// Wine's taskbar makes one button, a child of "Shell_TrayWnd", per window it
// lists; the button's control id is that window's handle.
static bool TaskbarButtonOf(HWND window, RECT *rect)
{
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (!taskbar)
        return false;
    for (HWND b = FindWindowExA(taskbar, nullptr, "Button", nullptr); b;
         b = FindWindowExA(taskbar, b, "Button", nullptr)) {
        if (IsWindowVisible(b) && (DWORD)GetWindowLongA(b, GWL_ID) == (DWORD)(DWORD_PTR)window) {
            GetWindowRect(b, rect);
            return true;
        }
    }
    return false;
}

// A click on the taskbar button of a window in (1,0) activates it without
// raising it; the program follows it there.
static void CheckFollowTaskbarClick()
{
    ResetSettings();
    HWND distant = StageWindow("Far window", 800, 100, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    RECT button = {};
    bool found = WaitFor(3000, [&] { return TaskbarButtonOf(distant, &button); });
    Report(found, "button", "the distant window's taskbar button",
           found ? "(%ld, %ld)-(%ld, %ld)" : "none", button.left, button.top, button.right,
           button.bottom);
    if (!found)
        return;
    ClickAt((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    ExpectWindowAt("distant", distant, 160, 100, 3000);
    ExpectWindowAt("probe", probe, -540, 100, 1000);
    HWND fg = GetForegroundWindow();
    Report(fg == distant, "foreground", "the distant window in the foreground", "%s",
           WhichWindow(fg, distant, "it", probe, "the probe"));
    PutCursor(320, 240);
    CloseProgram(5000);
}

// SetForegroundWindow alone, with no raise: followed.
static void CheckFollowUnraised()
{
    ResetSettings();
    HWND distant = StageWindow("Far window", 800, 100, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    SetForegroundWindow(distant);
    ExpectWindowAt("distant", distant, 160, 100, 3000);
    ExpectWindowAt("probe", probe, -540, 100, 1000);
    Report(GetForegroundWindow() == distant, "foreground", "the distant window in the foreground",
           "%s", WhichWindow(GetForegroundWindow(), distant, "it", probe, "the probe"));
    CloseProgram(5000);
}

// An always-on-top window in (1,0) while a window of (0,0) is activated by a
// click: nothing moves. Activated itself, it is followed.
static void CheckFollowAlwaysOnTop()
{
    ResetSettings();
    HWND topmost = StageWindow("Always on top", 800, 100, 200, 150, false);
    SetWindowPos(topmost, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND other = StageWindow("Other window", 300, 250, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 150, 100, true);
    if (!StartProgram() || !PagerWindow())
        return;
    ClickAt(400, 300);  // inside the other window, outside the probe
    bool moved = WaitFor(
        1500, [&] { return !WindowIsAt(probe, 100, 100) || !WindowIsAt(topmost, 800, 100); });
    HWND fg = GetForegroundWindow();
    Report(fg == other, "clicked", "the other window in the foreground", "%s",
           WhichWindow(fg, other, "it", probe, "the probe"));
    Report(!moved, "stays",
           "no switch: the probe at (100, 100), the always-on-top window at (800, 100)",
           "(%ld, %ld) and (%ld, %ld)", WindowAt(probe).x, WindowAt(probe).y, WindowAt(topmost).x,
           WindowAt(topmost).y);
    SetForegroundWindow(topmost);
    ExpectWindowAt("followed", topmost, 160, 100, 3000);
    PutCursor(320, 240);
    CloseProgram(5000);
}

// The foreground window closes and the next one, which lives in (1,1),
// becomes the foreground window: no switch. Chosen later, it is followed.
static void CheckFollowClose()
{
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    HWND next = StageWindow("Next window", 800, 580, 200, 150, false);
    HWND closing = StageWindow("Closing window", 150, 150, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    SetForegroundWindow(closing);
    Pump(400);
    DestroyWindow(closing);
    for (size_t i = 0; i < Staged.size(); ++i)
        if (Staged[i] == closing)
            Staged.erase(Staged.begin() + (long)i);
    Pump(50);
    if (GetForegroundWindow() != next) {
        // The system chose another window: the same comes of activating the
        // next one at once.
        std::printf("  note: after the close the foreground was %s; activating the next window\n",
                    WhichWindow(GetForegroundWindow(), probe, "the probe", nullptr, ""));
        SetForegroundWindow(next);
    }
    bool moved =
        WaitFor(1500, [&] { return !WindowIsAt(probe, 100, 100) || !WindowIsAt(next, 800, 580); });
    Report(GetForegroundWindow() == next, "foreground", "the next window in the foreground", "%s",
           WhichWindow(GetForegroundWindow(), next, "it", probe, "the probe"));
    Report(!moved, "stays", "no switch: the probe at (100, 100), the next window at (800, 580)",
           "(%ld, %ld) and (%ld, %ld)", WindowAt(probe).x, WindowAt(probe).y, WindowAt(next).x,
           WindowAt(next).y);
    SetForegroundWindow(probe);
    Pump(400);
    SetForegroundWindow(next);
    ExpectWindowAt("followed", next, 160, 100, 3000);
    CloseProgram(5000);
}
