// The restore position of another thread's window, as gathering puts it onto
// the screen: SetWindowPlacement keeps a minimized, maximized or hidden
// window in its state and activates nothing with the show commands
// SW_SHOWMINNOACTIVE, SW_SHOWNA and SW_HIDE, and the window restores to the
// rectangle given. It waits for a thread that sleeps, WPF_ASYNCWINDOWPLACEMENT
// or not, while SendMessageTimeoutA gives up after its time-out: so the
// program asks the thread first.
// Under Wine the window belongs to a second thread of this program; over the
// layer it is a staged window.
#include "check.h"

#ifndef _WIN32
#include "../simwin/control/simwin_desktop.h"
#endif

static HWND Ours = NULL;
static HWND Other = NULL;

static void PumpFor(DWORD ms);
static void StartOther();
static void ShowOther(int command);  // ShowWindow from the window's own thread
static void Hang(DWORD ms);          // the window's thread sleeps for ms from now
static void EndOther();

static int Answers = 0;

static void CALLBACK Answered(HWND, UINT, ULONG_PTR, LRESULT)
{
    ++Answers;
}

// Everything asked of the window's thread so far is done once it answers.
static bool AwaitAnswer()
{
    int before = Answers;
    SendMessageCallbackA(Other, WM_NULL, 0, 0, Answered, 0);
    for (int i = 0; i < 150 && Answers == before; ++i)
        PumpFor(20);
    return Answers > before;
}

#ifdef _WIN32
static HANDLE Ready, Sleeping, Thread;

static LRESULT CALLBACK OtherProc(HWND w, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_APP) {
        SetEvent(Sleeping);
        Sleep((DWORD)wp);
        return 0;
    }
    if (message == WM_APP + 1) {
        ShowWindow(w, (int)wp);
        return 0;
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(w, message, wp, lp);
}

static DWORD WINAPI OtherThread(LPVOID)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OtherProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "UserRestorePlaceOther";
    RegisterClassA(&wc);
    Other = CreateWindowExA(0, "UserRestorePlaceOther", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            100, 100, 200, 150, NULL, NULL, wc.hInstance, NULL);
    SetEvent(Ready);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

static void StartOther()
{
    Ready = CreateEventA(NULL, FALSE, FALSE, NULL);
    Sleeping = CreateEventA(NULL, FALSE, FALSE, NULL);
    Thread = CreateThread(NULL, 0, OtherThread, NULL, 0, NULL);
    WaitForSingleObject(Ready, 5000);
}

static void ShowOther(int command)
{
    SendMessageA(Other, WM_APP + 1, (WPARAM)command, 0);
    PumpFor(50);
}

static void Hang(DWORD ms)
{
    PostMessageA(Other, WM_APP, ms, 0);
    CHECK(WaitForSingleObject(Sleeping, 5000) == WAIT_OBJECT_0,
          "the window's thread went to sleep");
}

static void PumpFor(DWORD ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms)
            return;
        MsgWaitForMultipleObjects(0, NULL, FALSE, ms - elapsed, QS_ALLINPUT);
    }
}

static void EndOther()
{
    PostMessageA(Other, WM_CLOSE, 0, 0);
    CHECK(WaitForSingleObject(Thread, 5000) == WAIT_OBJECT_0, "the window's thread ends");
    CloseHandle(Thread);
}
#else
static void StartOther()
{
    simwin::WindowSpec staged;
    staged.title = "Other";
    staged.className = "UserRestorePlaceOther";
    staged.rect = {100, 100, 300, 250};
    Other = simwin::StageWindow(staged);
}

static void ShowOther(int command)
{
    ShowWindow(Other, command);
}

static void Hang(DWORD ms)
{
    simwin::HangWindow(Other, simwin::Now() + ms);
}

static void PumpFor(DWORD ms)
{
    simwin::Advance(ms);
}

static void EndOther()
{
    simwin::DestroyStagedWindow(Other);
}
#endif

static RECT Rect(int left, int top, int right, int bottom)
{
    RECT r = {left, top, right, bottom};
    return r;
}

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

// The window's restore position moved to `normal`, its state as it is.
static BOOL PlaceRestored(RECT normal, UINT showCmd)
{
    WINDOWPLACEMENT p = PlacementOf(Other);
    p.rcNormalPosition = normal;
    p.showCmd = showCmd;
    p.flags = (p.flags & WPF_RESTORETOMAXIMIZED) | WPF_ASYNCWINDOWPLACEMENT;
    return SetWindowPlacement(Other, &p);
}

struct StateCase {
    const char *name;
    int makeCommand;  // from the normal state, by its own thread
    bool hide;        // then hidden by its own thread
    UINT showCmd;     // what the program passes to keep that state
    bool iconic, zoomed;
};

static void CheckStatesKept()
{
    const RECT normal = Rect(60, 40, 260, 190);
    static const StateCase cases[] = {
        {"minimized", SW_SHOWMINNOACTIVE, false, SW_SHOWMINNOACTIVE, true, false},
        {"maximized", SW_MAXIMIZE, false, SW_SHOWNA, false, true},
        {"hidden and minimized", SW_SHOWMINNOACTIVE, true, SW_HIDE, true, false},
        {"hidden and maximized", SW_MAXIMIZE, true, SW_HIDE, false, true},
        {"hidden", SW_SHOWNA, true, SW_HIDE, false, false},
    };
    for (const StateCase &c : cases) {
        ShowOther(SW_RESTORE);
        SetWindowPos(Other, NULL, 100, 100, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowOther(c.makeCommand);
        if (c.hide)
            ShowOther(SW_HIDE);
        SetForegroundWindow(Ours);
        PumpFor(50);
        HWND foreground = GetForegroundWindow();
        CHECK(foreground == Ours, "%s: our window is the foreground window", c.name);
        RECT before;
        GetWindowRect(Other, &before);

        DWORD start = GetTickCount();
        CHECK(PlaceRestored(normal, c.showCmd), "%s: SetWindowPlacement", c.name);
        CHECK(GetTickCount() - start < 300, "%s: an awake thread answers at once", c.name);
        // A maximized one keeps its frame where the program puts it after.
        if (c.zoomed)
            SetWindowPos(Other, NULL, -4, -4, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
        CHECK(AwaitAnswer(), "%s: the window's thread answers", c.name);

        WINDOWPLACEMENT p = PlacementOf(Other);
        CHECK(Same(p.rcNormalPosition, normal), "%s: restore position (%ld,%ld)-(%ld,%ld)", c.name,
              (long)p.rcNormalPosition.left, (long)p.rcNormalPosition.top,
              (long)p.rcNormalPosition.right, (long)p.rcNormalPosition.bottom);
        CHECK((IsWindowVisible(Other) != 0) == !c.hide, "%s: visible %d", c.name,
              IsWindowVisible(Other));
        CHECK((IsIconic(Other) != 0) == c.iconic && (IsZoomed(Other) != 0) == c.zoomed,
              "%s: iconic %d zoomed %d", c.name, IsIconic(Other), IsZoomed(Other));
        CHECK(GetForegroundWindow() == foreground, "%s: nothing activated", c.name);
        RECT now;
        GetWindowRect(Other, &now);
        if (c.iconic) {
            CHECK(Same(now, before), "%s: the icon stays at (%ld,%ld)", c.name, (long)now.left,
                  (long)now.top);
        } else if (c.zoomed) {
            CHECK(now.left == -4 && now.top == -4 &&
                      now.right - now.left == before.right - before.left,
                  "%s: the frame at (%ld,%ld)-(%ld,%ld)", c.name, (long)now.left, (long)now.top,
                  (long)now.right, (long)now.bottom);
        } else {
            CHECK(Same(now, normal), "%s: the window itself at (%ld,%ld)", c.name, (long)now.left,
                  (long)now.top);
        }

        // Restored by its own program, it comes back where it was put.
        ShowOther(SW_RESTORE);
        if (c.hide)
            ShowOther(SW_SHOWNA);
        AwaitAnswer();
        GetWindowRect(Other, &now);
        CHECK(Same(now, normal) && !IsIconic(Other) && !IsZoomed(Other),
              "%s: restored at (%ld,%ld)-(%ld,%ld)", c.name, (long)now.left, (long)now.top,
              (long)now.right, (long)now.bottom);
    }
}

static void CheckSleepingThread()
{
    ShowOther(SW_SHOWMINNOACTIVE);
    SetForegroundWindow(Ours);
    PumpFor(50);

    // Asked without waiting for long, a sleeping thread does not answer.
    Hang(700);
    DWORD_PTR result = 1;
    DWORD start = GetTickCount();
    SetLastError(0);
    LRESULT answered =
        SendMessageTimeoutA(Other, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 100, &result);
    DWORD took = GetTickCount() - start;
    CHECK(answered == 0, "no answer from a sleeping thread");
    CHECK_EQ(ERROR_TIMEOUT, GetLastError());
    CHECK(took >= 80 && took < 400, "gave up after its time-out: %lu ms", (unsigned long)took);

    // The placement itself waits for it.
    start = GetTickCount();
    CHECK(PlaceRestored(Rect(80, 60, 280, 210), SW_SHOWMINNOACTIVE), "SetWindowPlacement asleep");
    took = GetTickCount() - start;
    CHECK(took >= 300, "SetWindowPlacement waited for the thread: %lu ms", (unsigned long)took);
    CHECK(IsIconic(Other), "still minimized");

    // Awake, it answers at once.
    start = GetTickCount();
    answered =
        SendMessageTimeoutA(Other, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 100, &result);
    CHECK(answered != 0, "an awake thread answers");
    CHECK(GetTickCount() - start < 100, "at once");
    ShowOther(SW_RESTORE);
}

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "UserRestorePlace";
    CHECK(RegisterClassA(&wc) != 0, "RegisterClassA");
    StartOther();
    CHECK(Other != NULL, "the other thread's window is there");
    if (!Other)
        return CheckSummary("user_restore_place");
    Ours = CreateWindowExA(0, "UserRestorePlace", "Ours", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                           200, 150, NULL, NULL, wc.hInstance, NULL);
    SetForegroundWindow(Ours);
    PumpFor(100);
    CheckStatesKept();
    CheckSleepingThread();
    EndOther();
    DestroyWindow(Ours);
    return CheckSummary("user_restore_place");
}
