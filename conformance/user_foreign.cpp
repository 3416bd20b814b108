// Another process's window, as the program moves it: SetWindowPos without
// SWP_NOACTIVATE makes it the foreground window and raises it, HWND_TOP
// raises it without activating it, its text, class and state read like our
// own, and GetWindowThreadProcessId names its own process and thread.
// Under Wine the foreign window is this program started again as a child;
// over the layer it is a staged window.
#include "check.h"

#ifndef _WIN32
#include "../simwin/control/simwin_desktop.h"
#endif

static HWND Ours = NULL;
static HWND Foreign = NULL;
static char Order[16];

static BOOL CALLBACK Collect(HWND w, LPARAM)
{
    size_t n = std::strlen(Order);
    if (n + 1 < sizeof Order && (w == Ours || w == Foreign)) {
        Order[n] = w == Ours ? 'O' : 'F';
        Order[n + 1] = 0;
    }
    return TRUE;
}

static const char *ZOrder()
{
    Order[0] = 0;
    EnumWindows(Collect, 0);
    return Order;
}

static void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// The other process reacts in its own time under Wine (activation raises the
// window from its own thread). A message posted to it and answered by a post
// back comes after everything queued to it before: once the answer is here,
// it has done what we asked of it so far.
[[maybe_unused]] static const UINT FlushAsk = WM_APP + 1, FlushAnswer = WM_APP + 2;
static bool Answered = false;

static LRESULT CALLBACK OursProc(HWND w, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == FlushAnswer) {
        Answered = true;
        return 0;
    }
    return DefWindowProcA(w, message, wp, lp);
}

static void Flush();

// Waits until `holds` is true, for at most about 3 s; the changes of the
// window's own thread and of the desktop may come after its answer.
template <class Condition> static bool Settle(Condition holds)
{
    Flush();
    for (int i = 0; i < 150 && !holds(); ++i) {
        Sleep(20);
        Pump();
    }
    return holds();
}

#ifdef _WIN32
static PROCESS_INFORMATION Child;

static LRESULT CALLBACK ChildProc(HWND w, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case FlushAsk:
        PostMessageA((HWND)lp, FlushAnswer, 0, 0);
        return 0;
    case WM_DESTROY:
        // Its window closed, the child has nothing left to do.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(w, message, wp, lp);
}

static int RunChild()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ChildProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "ForeignChild";
    RegisterClassA(&wc);
    CreateWindowExA(0, "ForeignChild", "Foreign window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                    200, 150, NULL, NULL, wc.hInstance, NULL);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

static void Flush()
{
    Answered = false;
    if (!PostMessageA(Foreign, FlushAsk, 0, (LPARAM)Ours))
        return;
    for (int i = 0; i < 250 && !Answered; ++i) {
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    CHECK(Answered, "the foreign window's process answers within 5 s");
}

static HWND StartForeign(const char *self)
{
    char command[600];
    std::snprintf(command, sizeof command, "\"%s\" child", self);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    if (!CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &si, &Child))
        return NULL;
    HWND w = NULL;
    for (int i = 0; i < 200 && !(w = FindWindowA("ForeignChild", "Foreign window")); ++i)
        Sleep(50);
    return w;
}

// Closing its window ends the child; one that stays is ended here, so it
// does not outlive the check, and fails it.
static void EndForeign()
{
    PostMessageA(Foreign, WM_CLOSE, 0, 0);
    DWORD waited = WAIT_TIMEOUT;
    for (int i = 0; i < 500 && waited != WAIT_OBJECT_0; ++i) {
        waited = MsgWaitForMultipleObjects(1, &Child.hProcess, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(Child.hProcess, &code);
    CHECK(waited == WAIT_OBJECT_0 && code == 0,
          "the child ends with exit code 0 when its window closes: %s %lu",
          waited == WAIT_OBJECT_0 ? "ended, code" : "still running after 10 s, code",
          (unsigned long)code);
    if (waited != WAIT_OBJECT_0) {
        TerminateProcess(Child.hProcess, 1);
        WaitForSingleObject(Child.hProcess, 5000);
    }
    CloseHandle(Child.hProcess);
    CloseHandle(Child.hThread);
}
#else
static HWND StartForeign(const char *)
{
    simwin::WindowSpec staged;
    staged.title = "Foreign window";
    staged.className = "ForeignChild";
    staged.rect = {100, 100, 300, 250};
    return simwin::StageWindow(staged);
}

static void Flush()
{
    Pump();
}

static void EndForeign()
{
    simwin::DestroyStagedWindow(Foreign);
}
#endif

int main(int argc, char **argv)
{
#ifdef _WIN32
    if (argc > 1 && std::strcmp(argv[1], "child") == 0)
        return RunChild();
#endif
    (void)argc;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OursProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "UserForeign";
    CHECK(RegisterClassA(&wc) != 0, "RegisterClassA");
    Ours = CreateWindowExA(0, "UserForeign", "Ours", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                           150, NULL, NULL, wc.hInstance, NULL);
    Foreign = StartForeign(argv[0]);
    CHECK(Foreign != NULL, "the foreign window is there");
    if (!Foreign)
        return CheckSummary("user_foreign");
    // Under Wine the new window may still be raised once, without being
    // activated, a moment after its start-up and its answer: the starting
    // position is taken again until it holds over a further round trip.
    auto oursInFront = [] {
        return GetForegroundWindow() == Ours && std::strcmp(ZOrder(), "OF") == 0;
    };
    int attempts = 0;
    do {
        ++attempts;
        SetWindowPos(Ours, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(Ours);
        Settle(oursInFront);
        Flush();
    } while (!oursInFront() && attempts < 10);
    CHECK_STR("OF", ZOrder());
    CHECK(GetForegroundWindow() == Ours, "our window is the foreground window");

    char text[64];
    CHECK_EQ(14, GetWindowTextA(Foreign, text, sizeof text));
    CHECK_STR("Foreign window", text);
    CHECK_EQ(12, GetClassNameA(Foreign, text, sizeof text));
    CHECK_STR("ForeignChild", text);
    CHECK(IsWindowVisible(Foreign), "visible");

    // What tells a window from another that later got the same handle.
    DWORD process = 0, thread = GetWindowThreadProcessId(Foreign, &process);
    CHECK(thread != 0 && thread != GetCurrentThreadId(), "the foreign window's thread: %lu",
          (unsigned long)thread);
    CHECK(process != 0 && process != GetCurrentProcessId(), "the foreign window's process: %lu",
          (unsigned long)process);
    CHECK_EQ(thread, GetWindowThreadProcessId(Foreign, NULL));
    process = 0;
    CHECK_EQ(GetCurrentThreadId(), GetWindowThreadProcessId(Ours, &process));
    CHECK_EQ(GetCurrentProcessId(), process);

    CHECK(!DestroyWindow(Foreign), "another process's window cannot be destroyed");
    CHECK(IsWindow(Foreign), "and is still there");

    struct Step {
        const char *name;
        int x, y;
        HWND after;
        UINT flags;
        bool foreground;  // the foreign window is the foreground window after it
        const char *order;
    };
    const UINT still = SWP_NOMOVE | SWP_NOSIZE;
    const Step steps[] = {
        {"move, activating", 200, 120, NULL, SWP_NOSIZE | SWP_NOZORDER, true, "FO"},
        {"our window back in front", 0, 0, NULL, 0, false, "OF"},
        {"move far off, not activating", 2000, 120, NULL,
         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, false, "OF"},
        {"HWND_TOP, not activating", 0, 0, HWND_TOP, still | SWP_NOACTIVATE, false, "FO"},
        {"move back", -1500, -900, NULL, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, false, "FO"},
    };
    for (const Step &s : steps) {
        if (s.flags == 0) {
            SetWindowPos(Ours, HWND_TOP, 0, 0, 0, 0, still);
        } else {
            CHECK(SetWindowPos(Foreign, s.after, s.x, s.y, 0, 0, s.flags), "%s: SetWindowPos",
                  s.name);
            if (!(s.flags & SWP_NOMOVE)) {
                RECT r;
                GetWindowRect(Foreign, &r);
                CHECK(r.left == s.x && r.top == s.y && r.right - r.left == 200, "%s: at (%ld,%ld)",
                      s.name, (long)r.left, (long)r.top);
            }
        }
        Settle([&] {
            return (GetForegroundWindow() == Foreign) == s.foreground &&
                   std::strcmp(ZOrder(), s.order) == 0;
        });
        CHECK((GetForegroundWindow() == Foreign) == s.foreground, "%s: foreground %s", s.name,
              GetForegroundWindow() == Foreign ? "foreign" : "not foreign");
        CHECK(std::strcmp(ZOrder(), s.order) == 0, "%s: order %s, expected %s", s.name, Order,
              s.order);
    }

    // Minimized, it sits at (-32000, -32000) and moves are ignored.
    ShowWindow(Foreign, SW_MINIMIZE);
    Settle([] { return IsIconic(Foreign) != 0; });
    WINDOWPLACEMENT p = {};
    p.length = sizeof p;
    GetWindowPlacement(Foreign, &p);
    CHECK_EQ(SW_SHOWMINIMIZED, p.showCmd);
    CHECK(IsIconic(Foreign), "iconic");
    SetWindowPos(Foreign, NULL, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r;
    GetWindowRect(Foreign, &r);
    CHECK(r.left == -32000 && r.top == -32000, "minimized at (%ld,%ld)", (long)r.left, (long)r.top);
    ShowWindow(Foreign, SW_RESTORE);
    Settle([] { return !IsIconic(Foreign); });
    GetWindowRect(Foreign, &r);
    CHECK(r.left == -1500 && r.top == -900 && !IsIconic(Foreign), "restored to (%ld,%ld)",
          (long)r.left, (long)r.top);

    EndForeign();
    DestroyWindow(Ours);
    process = 12345;
    CHECK_EQ(0, GetWindowThreadProcessId(Ours, &process));
    CHECK_EQ(12345, process);
    return CheckSummary("user_foreign");
}
