// End-to-end checks of switching and carrying by keyboard: the keys typed
// with SendInput, as the user types them.
#pragma once

#include "checks_hung.h"
#include "driver.h"

// Ctrl+Alt (and Shift) held around one key, as the user types it.
static void TypeHotkey(bool shift, WORD key)
{
    INPUT inputs[8] = {};
    int n = 0;
    auto add = [&](WORD vk, bool up) {
        INPUT &in = inputs[n++];
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN)
            in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    };
    add(VK_CONTROL, false);
    add(VK_MENU, false);
    if (shift)
        add(VK_SHIFT, false);
    add(key, false);
    add(key, true);
    if (shift)
        add(VK_SHIFT, true);
    add(VK_MENU, true);
    add(VK_CONTROL, true);
    SendInput(n, inputs, sizeof(INPUT));
}

// The ten answering windows of StageTen in quadrant (column, row) soon after
// the keys were typed.
static void ExpectKeySwitch(const char *name, const std::vector<HWND> &windows, bool shift,
                            WORD key, int column, int row, DWORD ms)
{
    DWORD start = GetTickCount();
    TypeHotkey(shift, key);
    int dx = -GetSystemMetrics(SM_CXSCREEN) * column, dy = -GetSystemMetrics(SM_CYSCREEN) * row;
    bool moved = WaitFor(
        3000, [&] { return AllAt(windows, dx, dy); }, 5);
    DWORD took = GetTickCount() - start;
    char expected[96];
    std::snprintf(expected, sizeof expected, "ten windows in quadrant (%d,%d) within %lu ms",
                  column, row, (unsigned long)ms);
    Report(moved && took <= ms, name, expected, moved ? "after %lu ms" : "not after %lu ms",
           (unsigned long)took);
}

// Ctrl+Alt+Right, Down, Left and the digits switch; nothing while turned off.
static void CheckHotkeySwitch()
{
    ResetSettings();
    std::vector<HWND> ten = StageTen();
    if (!StartProgram() || !PagerWindow())
        return;
    ExpectKeySwitch("right", ten, false, VK_RIGHT, 1, 0, 200);
    ExpectKeySwitch("down", ten, false, VK_DOWN, 1, 1, 200);
    ExpectKeySwitch("digit-3", ten, false, '3', 0, 1, 200);
    // Wrapping is on by default: left of column 0 is column 1.
    ExpectKeySwitch("left-wraps", ten, false, VK_LEFT, 1, 1, 200);
    ExpectKeySwitch("digit-1", ten, false, '1', 0, 0, 200);
    TypeHotkey(false, '5');
    Pump(300);
    Report(AllAt(ten, 0, 0), "digit-5", "Ctrl+Alt+5 past the 2 x 2 grid does nothing",
           AllAt(ten, 0, 0) ? "nothing moved" : "windows moved");

    PostCommand(CMD_TURN_ON_OFF);
    bool off = WaitFor(3000, [] { return PagerWindow() == nullptr; });
    Report(off, "turned-off", "the pager gone", off ? "gone" : "still there");
    TypeHotkey(false, VK_RIGHT);
    Pump(400);
    Report(AllAt(ten, 0, 0), "off", "no switch while turned off",
           AllAt(ten, 0, 0) ? "none" : "windows moved");
    PostCommand(CMD_TURN_ON_OFF);
    WaitFor(3000, [] { return PagerWindow() != nullptr; });
    Pump(300);
    ExpectKeySwitch("on-again", ten, false, VK_RIGHT, 1, 0, 200);
    CloseProgram(5000);
}

// From (1,0), Ctrl+Alt+Shift+Down carries the foreground window, which lies
// in (0,0), to (1,1) at its place there; it stays the foreground window and
// the program stays in (1,1).
static void CheckHotkeyCarry()
{
    ResetSettings();
    HWND other = StageWindow("Right window", 700, 150, 200, 150, false);
    HWND carried = StageWindow("Carried window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    SetForegroundWindow(carried);
    Pump(200);
    TypeHotkey(false, VK_RIGHT);
    ExpectWindowAt("switched", carried, -540, 100, 1000);
    ExpectWindowAt("other-switched", other, 60, 150, 1000);
    DWORD start = GetTickCount();
    TypeHotkey(true, VK_DOWN);
    bool there = WaitFor(
        3000, [&] { return WindowIsAt(carried, 100, 100) && WindowIsAt(other, 60, -330); }, 5);
    DWORD took = GetTickCount() - start;
    Report(there && took <= 200, "carried",
           "the window at (100, 100) in (1,1), the other at (60, -330), within 200 ms",
           there ? "after %lu ms" : "not after %lu ms", (unsigned long)took);
    HWND fg = GetForegroundWindow();
    Report(fg == carried, "foreground", "the carried window in the foreground", "%s",
           WhichWindow(fg, carried, "it", other, "the other"));
    // Several ticks of following later, still there.
    Pump(1000);
    POINT p = WindowAt(carried), q = WindowAt(other);
    Report(p.x == 100 && p.y == 100 && q.x == 60 && q.y == -330, "stays",
           "both where they were after 1 s", "(%ld, %ld) and (%ld, %ld)", p.x, p.y, q.x, q.y);
    // It went along: back in (1,0) it is below the screen.
    TypeHotkey(false, VK_UP);
    ExpectWindowAt("belongs-there", carried, 100, 580, 1000);
    CloseProgram(5000);
}

static HWND HotkeyWindow()
{
    static HWND window = nullptr;
    if (!window) {
        RegisterStageClass();
        window = CreateWindowExA(0, STAGE_CLASS, "Driver hotkeys", WS_POPUP, 0, 0, 10, 10, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    return window;
}

// A combination the driver holds stays the driver's, without a message, and
// the rest work; "Activate Hotkeys" off frees every one.
static void CheckHotkeyTaken()
{
    ResetSettings();
    std::vector<HWND> ten = StageTen();
    HWND mine = HotkeyWindow();
    bool held = RegisterHotKey(mine, 7, MOD_CONTROL | MOD_ALT, '4') != 0;
    Report(held, "held", "the driver holds Ctrl+Alt+4", held ? "it does" : "error %lu",
           GetLastError());
    if (!StartProgram() || !PagerWindow())
        return;
    TypeHotkey(false, '4');
    MSG msg;
    bool heard = WaitFor(
        1000, [&] { return PeekMessageA(&msg, mine, WM_HOTKEY, WM_HOTKEY, PM_REMOVE) != 0; });
    Report(heard && msg.wParam == 7, "still-ours", "Ctrl+Alt+4 reaches the driver",
           heard ? "it does" : "it does not");
    Report(AllAt(ten, 0, 0), "no-switch", "no switch for it",
           AllAt(ten, 0, 0) ? "none" : "windows moved");
    ExpectKeySwitch("others-work", ten, false, '2', 1, 0, 200);

    SetLastError(0);
    bool taken =
        !RegisterHotKey(mine, 8, MOD_CONTROL | MOD_ALT, VK_RIGHT) && GetLastError() == 1409;
    Report(taken, "program-holds", "Ctrl+Alt+Right registered by the program (1409 for the driver)",
           taken ? "1409" : "error %lu", GetLastError());
    PostCommand(CMD_HOTKEYS);
    bool freed = WaitFor(
        2000, [&] { return RegisterHotKey(mine, 8, MOD_CONTROL | MOD_ALT, VK_RIGHT) != 0; });
    Report(freed, "menu-off", "\"Activate Hotkeys\" off frees Ctrl+Alt+Right",
           freed ? "free" : "still taken");
    UnregisterHotKey(mine, 8);
    UnregisterHotKey(mine, 7);
    PostCommand(CMD_HOTKEYS);
    Pump(300);
    ExpectKeySwitch("menu-on", ten, false, VK_LEFT, 0, 0, 200);
    CloseProgram(5000);
    DWORD value = 0, type = 0;
    bool saved = ReadDword("HotkeysOn", &value, &type);
    Report(saved && value == 1 && type == REG_DWORD, "saved", "HotkeysOn = 1 saved",
           saved ? "%lu" : "missing", value);
}
