// The restore position of another process's minimized window, as gathering
// puts it onto the screen. Under Wine GetWindowPlacement reports the
// window's present rectangle (the icon's) as its normal one and
// SetWindowPlacement does nothing; what works is a restore without
// activation (SW_SHOWNOACTIVATE), which shows the real normal rectangle, then
// a move and SW_SHOWMINNOACTIVE, hidden in between and after if the window
// was hidden: it keeps its state, nothing is activated and its program finds
// the new restore position. ShowWindow waits for a process that sleeps,
// while SendMessageTimeoutA gives up after its time-out: so the program asks
// first.
// Under Wine the window is this program started again as a child; over the
// layer it is a staged window.
#include "check.h"

#ifndef _WIN32
#include "../simwin/control/simwin_desktop.h"
#endif

static HWND Ours = NULL;
static HWND Other = NULL;

static const UINT SleepAsk = WM_APP, ShowAsk = WM_APP + 1, NormalAsk = WM_APP + 2;

static HWND StartOther(const char *self);
static void ShowOther(int command);  // ShowWindow by the window's own program
static RECT OwnNormal();             // the restore position as its own program reads it
static void Hang(DWORD ms);          // the window's program sleeps for ms from now
static void EndOther();

#ifdef _WIN32
static PROCESS_INFORMATION Child;

static LRESULT CALLBACK OtherProc(HWND w, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == SleepAsk) {
        Sleep((DWORD)wp);
        return 0;
    }
    if (message == ShowAsk) {
        ShowWindow(w, (int)wp);
        return 0;
    }
    if (message == NormalAsk) {
        WINDOWPLACEMENT p = {};
        p.length = sizeof p;
        GetWindowPlacement(w, &p);
        return MAKELONG((short)p.rcNormalPosition.left, (short)p.rcNormalPosition.top);
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(w, message, wp, lp);
}

static int RunChild()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OtherProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "UserRestorePlaceOther";
    RegisterClassA(&wc);
    CreateWindowExA(0, "UserRestorePlaceOther", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                    200, 150, NULL, NULL, wc.hInstance, NULL);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

static HWND StartOther(const char *self)
{
    char command[600];
    std::snprintf(command, sizeof command, "\"%s\" child", self);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    if (!CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &si, &Child))
        return NULL;
    HWND w = NULL;
    for (int i = 0; i < 200 && !(w = FindWindowA("UserRestorePlaceOther", "Other")); ++i)
        Sleep(50);
    return w;
}

static void ShowOther(int command)
{
    SendMessageA(Other, ShowAsk, (WPARAM)command, 0);
    PumpFor(50);
}

static RECT OwnNormal()
{
    LRESULT at = SendMessageA(Other, NormalAsk, 0, 0);
    int x = (short)LOWORD(at), y = (short)HIWORD(at);
    RECT r = {x, y, x + 200, y + 150};
    return r;
}

static void Hang(DWORD ms)
{
    PostMessageA(Other, SleepAsk, ms, 0);
    PumpFor(50);
}

static void EndOther()
{
    PostMessageA(Other, WM_CLOSE, 0, 0);
    DWORD waited = WaitForSingleObject(Child.hProcess, 5000);
    CHECK(waited == WAIT_OBJECT_0, "the other program ends when its window closes");
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(Child.hProcess, 1);
    CloseHandle(Child.hProcess);
    CloseHandle(Child.hThread);
}
#else
static HWND StartOther(const char *)
{
    simwin::WindowSpec staged;
    staged.title = "Other";
    staged.className = "UserRestorePlaceOther";
    staged.rect = {100, 100, 300, 250};
    return simwin::StageWindow(staged);
}

static void ShowOther(int command)
{
    ShowWindow(Other, command);
}

static RECT OwnNormal()
{
    return simwin::NormalRectOf(Other);
}

static void Hang(DWORD ms)
{
    simwin::HangWindow(Other, simwin::Now() + ms);
}

static void EndOther()
{
    simwin::DestroyStagedWindow(Other);
}
#endif

static bool Same(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static WINDOWPLACEMENT PlacementOf(HWND w)
{
    WINDOWPLACEMENT p = {};
    p.length = sizeof p;
    GetWindowPlacement(w, &p);
    return p;
}

// Minimized by its own program from (x, y), hidden too when asked.
static void MinimizeAt(int x, int y, bool hide)
{
    ShowOther(SW_RESTORE);
    SetWindowPos(Other, NULL, x, y, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowOther(SW_SHOWMINNOACTIVE);
    if (hide)
        ShowOther(SW_HIDE);
    SetForegroundWindow(Ours);
    PumpFor(50);
}

static void CheckPlacementIsNotReadOrSet()
{
    MinimizeAt(-440, -280, false);
    RECT icon;
    GetWindowRect(Other, &icon);
    WINDOWPLACEMENT p = PlacementOf(Other);
    CHECK_EQ(SW_SHOWMINIMIZED, p.showCmd);
    RECT own = OwnNormal();
    CHECK(own.left == -440 && own.top == -280, "its own program reads (%ld,%ld)", (long)own.left,
          (long)own.top);
    WINE_DIFFERS("another process's window: GetWindowPlacement reports its present rectangle");
    CHECK(Same(p.rcNormalPosition, icon), "read from outside: (%ld,%ld), the icon's",
          (long)p.rcNormalPosition.left, (long)p.rcNormalPosition.top);

    p.rcNormalPosition = own;
    OffsetRect(&p.rcNormalPosition, 640, 480);
    p.showCmd = SW_SHOWMINNOACTIVE;
    p.flags = WPF_ASYNCWINDOWPLACEMENT;
    WINE_DIFFERS("another process's window: SetWindowPlacement fails");
    CHECK(!SetWindowPlacement(Other, &p), "SetWindowPlacement is refused");
    PumpFor(50);
    own = OwnNormal();
    CHECK(own.left == -440 && own.top == -280 && IsIconic(Other), "and changes nothing");
}

struct SequenceCase {
    const char *name;
    bool hidden;
};

// What gathering does with a minimized window whose restore position it
// cannot read: every step without activating it.
static void CheckRestoreMoveMinimize()
{
    static const SequenceCase cases[] = {{"minimized", false}, {"hidden and minimized", true}};
    for (const SequenceCase &c : cases) {
        MinimizeAt(-440, -280, c.hidden);
        HWND foreground = GetForegroundWindow();
        CHECK(foreground == Ours, "%s: our window is the foreground window", c.name);

        DWORD start = GetTickCount();
        ShowWindow(Other, SW_SHOWNOACTIVATE);
        RECT restored;
        GetWindowRect(Other, &restored);
        CHECK(restored.left == -440 && restored.top == -280 && !IsIconic(Other),
              "%s: restored at (%ld,%ld), its normal rectangle", c.name, (long)restored.left,
              (long)restored.top);
        ShowWindow(Other, SW_HIDE);
        SetWindowPos(Other, NULL, 200, 200, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
        ShowWindow(Other, SW_SHOWMINNOACTIVE);
        if (c.hidden)
            ShowWindow(Other, SW_HIDE);
        DWORD took = GetTickCount() - start;
        CHECK(took < 300, "%s: an awake program does it at once: %lu ms", c.name,
              (unsigned long)took);
        PumpFor(50);

        CHECK(IsIconic(Other), "%s: minimized again", c.name);
        CHECK((IsWindowVisible(Other) != 0) == !c.hidden, "%s: visible %d", c.name,
              IsWindowVisible(Other));
        CHECK(GetForegroundWindow() == foreground, "%s: nothing activated", c.name);
        RECT own = OwnNormal();
        CHECK(own.left == 200 && own.top == 200, "%s: its program's restore position (%ld,%ld)",
              c.name, (long)own.left, (long)own.top);
        // Restored by its own program, it comes back there.
        ShowOther(SW_RESTORE);
        RECT r;
        GetWindowRect(Other, &r);
        CHECK(r.left == 200 && r.top == 200 && !IsIconic(Other), "%s: restored at (%ld,%ld)",
              c.name, (long)r.left, (long)r.top);
    }
}

static void CheckSleepingProgram()
{
    MinimizeAt(-440, -280, false);
    Hang(700);
    DWORD_PTR result = 1;
    DWORD start = GetTickCount();
    SetLastError(0);
    LRESULT answered =
        SendMessageTimeoutA(Other, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 100, &result);
    DWORD took = GetTickCount() - start;
    CHECK(answered == 0, "no answer from a sleeping program");
    CHECK_EQ(ERROR_TIMEOUT, GetLastError());
    CHECK(took >= 80 && took < 400, "gave up after its time-out: %lu ms", (unsigned long)took);

    start = GetTickCount();
    ShowWindow(Other, SW_SHOWNOACTIVATE);
    took = GetTickCount() - start;
    CHECK(took >= 300, "ShowWindow waited for the program: %lu ms", (unsigned long)took);
    CHECK(!IsIconic(Other), "and restored it");

    start = GetTickCount();
    answered =
        SendMessageTimeoutA(Other, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 100, &result);
    CHECK(answered != 0, "an awake program answers");
    CHECK(GetTickCount() - start < 100, "at once");
}

int main(int argc, char **argv)
{
#ifdef _WIN32
    if (argc > 1 && std::strcmp(argv[1], "child") == 0)
        return RunChild();
#endif
    (void)argc;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "UserRestorePlace";
    CHECK(RegisterClassA(&wc) != 0, "RegisterClassA");
    Ours = CreateWindowExA(0, "UserRestorePlace", "Ours", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                           200, 150, NULL, NULL, wc.hInstance, NULL);
    Other = StartOther(argv[0]);
    CHECK(Other != NULL, "the other program's window is there");
    if (!Other)
        return CheckSummary("user_restore_place");
    SetForegroundWindow(Ours);
    PumpFor(200);
    CheckPlacementIsNotReadOrSet();
    CheckRestoreMoveMinimize();
    CheckSleepingProgram();
    EndOther();
    DestroyWindow(Ours);
    return CheckSummary("user_restore_place");
}
