// End-to-end checks with windows whose thread does not answer.
#pragma once

#include "driver.h"

// --- Windows whose thread sleeps ---------------------------------------------

// Windows of a second thread of the driver, which stops pumping on request:
// to the program they are another process's windows that do not answer.
#define HUNG_CLASS "OvDriverHung"

static const UINT SleepMessage = WM_APP + 40;

struct SleeperWindowSpec {
    const char *caption;
    int x, y;
};

struct SleeperRecord {
    HANDLE thread = nullptr;
    DWORD threadId = 0;
    HANDLE ready = nullptr, asleep = nullptr;
    std::vector<SleeperWindowSpec> planned;
    std::vector<HWND> windows;
};
static SleeperRecord Sleeper;

static LRESULT CALLBACK SleeperProc(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == SleepMessage) {
        SetEvent(Sleeper.asleep);
        Sleep((DWORD)wp);
        return 0;
    }
    return DefWindowProcA(window, message, wp, lp);
}

static DWORD WINAPI SleeperMain(LPVOID)
{
    RegisterOwnClass(HUNG_CLASS, SleeperProc, LTGRAY_BRUSH);
    for (const SleeperWindowSpec &s : Sleeper.planned) {
        HWND w = CreateOwnWindow(HUNG_CLASS, s.caption, s.x, s.y, 200, 150);
        ShowOwnWindow(w, s.x, s.y, false);
        Sleeper.windows.push_back(w);
    }
    SetEvent(Sleeper.ready);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    for (HWND w : Sleeper.windows)
        DestroyWindow(w);
    return 0;
}

// Ends the thread (once it wakes) and its windows, whatever the check did.
struct SleeperGuard {
    ~SleeperGuard()
    {
        if (!Sleeper.thread)
            return;
        PostThreadMessageA(Sleeper.threadId, WM_QUIT, 0, 0);
        WaitFor(15000, [] { return WaitForSingleObject(Sleeper.thread, 0) == WAIT_OBJECT_0; });
        CloseHandle(Sleeper.thread);
        CloseHandle(Sleeper.ready);
        CloseHandle(Sleeper.asleep);
        Sleeper = SleeperRecord{};
        Pump(50);
    }
};

static bool StartSleeper(const std::vector<SleeperWindowSpec> &planned)
{
    Sleeper.planned = planned;
    Sleeper.ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    Sleeper.asleep = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    Sleeper.thread = CreateThread(nullptr, 0, SleeperMain, nullptr, 0, &Sleeper.threadId);
    bool ok = Sleeper.thread && WaitForSingleObject(Sleeper.ready, 5000) == WAIT_OBJECT_0 &&
              Sleeper.windows.size() == planned.size();
    Report(ok, "sleeper", "the sleeping thread's windows are up", "%d of %d",
           (int)Sleeper.windows.size(), (int)planned.size());
    Pump(100);
    return ok;
}

// The thread stops pumping for ms from now; returns when it has.
static DWORD FallAsleep(DWORD ms)
{
    PostMessageA(Sleeper.windows[0], SleepMessage, ms, 0);
    WaitForSingleObject(Sleeper.asleep, 5000);
    return GetTickCount() + ms;
}

static void WaitUntil(DWORD tick)
{
    LONG left = (LONG)(tick - GetTickCount());
    if (left > 0)
        Pump((DWORD)left);
}

// Ten answering windows of the driver's own thread in quadrant (0,0).
static std::vector<HWND> StageTen()
{
    std::vector<HWND> windows;
    for (int i = 0; i < 10; i++) {
        char caption[32];
        std::snprintf(caption, sizeof caption, "Answering %d", i);
        windows.push_back(StageWindow(caption, 20 + 25 * i, 40 + 10 * i, 200, 150, i == 9));
    }
    return windows;
}

static bool AllAt(const std::vector<HWND> &windows, int dx, int dy)
{
    for (int i = 0; i < (int)windows.size(); i++)
        if (!WindowIsAt(windows[i], 20 + 25 * i + dx, 40 + 10 * i + dy))
            return false;
    return true;
}

// A right click on a cell is handled, and the answering windows moved, soon.
static void ExpectSwitchWithin(const char *name, const std::vector<HWND> &windows, int column,
                               int row, DWORD ms)
{
    DWORD start = GetTickCount();
    RightClickCell(column, row, 2, 2);
    int dx = -GetSystemMetrics(SM_CXSCREEN) * column, dy = -GetSystemMetrics(SM_CYSCREEN) * row;
    bool moved = WaitFor(
        3000, [&] { return AllAt(windows, dx, dy); }, 5);
    DWORD took = GetTickCount() - start;
    char expected[96];
    std::snprintf(expected, sizeof expected, "ten windows moved to quadrant (%d,%d) within %lu ms",
                  column, row, (unsigned long)ms);
    Report(moved && took <= ms, name, expected, moved ? "after %lu ms" : "not after %lu ms",
           (unsigned long)took);
}

// A switch with one window that does not answer among ten that do: the ten
// move at once, the pager and the tray icon answer during the hang, and the
// hung window lands where the switches put it when it wakes.
static void CheckHungSwitch()
{
    ResetSettings();
    SleeperGuard guard;
    std::vector<HWND> ten = StageTen();
    if (!StartSleeper({{"Sleeping window", 300, 200}}))
        return;
    HWND hung = Sleeper.windows[0];
    if (!StartProgram() || !PagerWindow())
        return;
    DWORD wakes = FallAsleep(3000);
    ExpectSwitchWithin("switch", ten, 1, 1, 300);
    ExpectSwitchWithin("pager-answers", ten, 0, 1, 300);
    POINT p = WindowAt(hung);
    Report(p.x == 300 && p.y == 200, "asleep", "the hung window still at (300, 200)", "(%ld, %ld)",
           p.x, p.y);
    DWORD start = GetTickCount();
    PostTray(WM_LBUTTONDOWN);
    bool hidden = WaitFor(
        2000, [] { return !IsWindowVisible(PagerWindow()); }, 5);
    DWORD took = GetTickCount() - start;
    Report(hidden && took <= 300, "tray-answers", "a tray click hides the pager within 300 ms",
           hidden ? "after %lu ms" : "not after %lu ms", (unsigned long)took);
    PostTray(WM_LBUTTONDOWN);
    WaitFor(2000, [] { return IsWindowVisible(PagerWindow()); });
    WaitUntil(wakes);
    ExpectWindowAt("woken", hung, 300, 200 - 480, 3000);
    ExpectSwitchWithin("back", ten, 0, 0, 300);
    ExpectWindowAt("back-hung", hung, 300, 200, 3000);
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
}

// Bursts of ten switches, by the pager and at the screen edge, with one
// window that does not answer: afterwards every window is in its place.
static void CheckHungBurst()
{
    ResetSettings();
    SleeperGuard guard;
    std::vector<HWND> ten = StageTen();
    if (!StartSleeper({{"Sleeping window", 300, 200}}))
        return;
    HWND hung = Sleeper.windows[0];
    if (!StartProgram() || !PagerWindow())
        return;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    static const int cells[10][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 1},
                                     {1, 0}, {0, 0}, {0, 1}, {1, 0}, {1, 1}};
    DWORD wakes = FallAsleep(2500);
    DWORD start = GetTickCount();
    for (const auto &cell : cells) {
        RightClickCell(cell[0], cell[1], 2, 2);
        Pump(60);
    }
    bool moved = WaitFor(3000, [&] { return AllAt(ten, -sw, -sh); });
    DWORD took = GetTickCount() - start;
    Report(moved && took <= 1500, "pager-burst",
           "ten windows in quadrant (1,1)'s place within 1.5 s",
           moved ? "after %lu ms" : "not after %lu ms", (unsigned long)took);
    WaitUntil(wakes);
    ExpectWindowAt("pager-burst-hung", hung, 300 - sw, 200 - sh, 3000);

    // Ten at the edge: from (1,1) left, up, right, down and round again,
    // ending at (0,0).
    SetCursorPos(320, 240);
    PostCommand(CMD_SENSITIVITY_SPEEDY);
    Pump(300);
    wakes = FallAsleep(5000);
    struct Edge {
        int x, y;
    };
    const Edge left = {0, 240}, up = {320, 0}, right = {sw - 1, 240}, down = {320, sh - 1};
    const Edge edges[] = {left, up, right, down, left, up, right, down, left, up};
    int column = 1, row = 1, step = 0;
    for (const Edge &e : edges) {
        int wantColumn = e.x == 0 ? 0 : e.x == sw - 1 ? 1 : column;
        int wantRow = e.y == 0 ? 0 : e.y == sh - 1 ? 1 : row;
        SetCursorPos(e.x, e.y);
        bool switched = WaitFor(1500, [&] { return AllAt(ten, -sw * wantColumn, -sh * wantRow); });
        column = wantColumn;
        row = wantRow;
        char name[32];
        std::snprintf(name, sizeof name, "edge-%d-to-%d-%d", ++step, column, row);
        Report(switched, name, "a switch at the edge during the hang", switched ? "one" : "none");
        SetCursorPos(320, 240);
        Pump(150);
    }
    bool asleep = (LONG)(wakes - GetTickCount()) > 0;
    Report(asleep, "edge-during-hang", "the ten edge switches made during the hang",
           asleep ? "they were" : "not all");
    WaitUntil(wakes);
    ExpectWindowAt("edge-burst-hung", hung, 300, 200, 3000);
    Report(AllAt(ten, 0, 0), "edge-burst-answering", "the ten windows in place", "%s",
           AllAt(ten, 0, 0) ? "they are" : "not all");
    CloseProgram(5000);
}

// A window asleep when the program starts: the start and the first switch
// are not held up.
static void CheckHungStart()
{
    ResetSettings();
    SleeperGuard guard;
    std::vector<HWND> ten = StageTen();
    if (!StartSleeper({{"Sleeping window", 700, 200}}))
        return;
    HWND hung = Sleeper.windows[0];
    DWORD wakes = FallAsleep(3000);
    DWORD start = GetTickCount();
    if (!StartProgram() || !PagerWindow())
        return;
    DWORD took = GetTickCount() - start;
    Report(took <= 2000, "start", "the pager up within 2 s (700 ms of it the driver's own wait)",
           "after %lu ms", (unsigned long)took);
    ExpectSwitchWithin("switch", ten, 1, 0, 300);
    WaitUntil(wakes);
    ExpectWindowAt("woken", hung, 60, 200, 3000);
    CloseProgram(5000);
}

// Quit, or the end of the session, while a window sleeps: over within 1 s;
// the window lands gathered when it wakes, after the program has ended.
static void CheckHungEnd(bool endOfSession)
{
    ResetSettings();
    SleeperGuard guard;
    std::vector<HWND> ten = StageTen();
    if (!StartSleeper({{"Sleeping right", 700, 200}, {"Sleeping below", 150, 600}}))
        return;
    if (!StartProgram() || !PagerWindow())
        return;
    ExpectSwitchWithin("switch", ten, 1, 1, 500);
    DWORD wakes = FallAsleep(3000);
    RightClickCell(0, 0, 2, 2);
    bool home = WaitFor(2000, [&] { return AllAt(ten, 0, 0); });
    Report(home, "home", "back in quadrant (0,0) during the hang", home ? "yes" : "no");
    DWORD start = GetTickCount();
    bool ended = false;
    if (endOfSession) {
        DWORD_PTR answer = 0;
        LRESULT sent =
            SendMessageTimeoutA(MainWindow(), WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 5000, &answer);
        ended = sent && answer != 0;
        // The session ends, and the program's process with it.
        KillProgram();
    } else {
        ended = CloseProgram(5000) == 0;
    }
    DWORD took = GetTickCount() - start;
    Report(ended && took <= 1000, "within-1s", "over within 1 s",
           ended ? "after %lu ms" : "not after %lu ms", (unsigned long)took);
    bool stillAsleep = (LONG)(wakes - GetTickCount()) > 300;
    Report(stillAsleep, "before-wake", "over before the window wakes", stillAsleep ? "yes" : "no");
    Report(AllAt(ten, 0, 0), "answering", "the ten windows in place", "%s",
           AllAt(ten, 0, 0) ? "they are" : "not all");
    WaitUntil(wakes);
    ExpectWindowAt("right-gathered", Sleeper.windows[0], 60, 200, 3000);
    ExpectWindowAt("below-gathered", Sleeper.windows[1], 150, 120, 3000);
}

static void CheckHungQuit()
{
    CheckHungEnd(false);
}
static void CheckHungSessionEnd()
{
    CheckHungEnd(true);
}
