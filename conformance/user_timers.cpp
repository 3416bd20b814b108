// Timers delivering WM_TIMER (to the window and through a TIMERPROC), a
// re-armed and a killed timer, WM_QUIT ending GetMessage after the posted
// messages, and DefWindowProc's defaults the program leaves to it.
#include "check.h"

static int Ticks[16];
static int ProcTicks = 0;
static HWND ProcWindow = NULL;

static LRESULT CALLBACK TimerWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_TIMER && wp < 16) {
        ++Ticks[wp];
        return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
}

static void CALLBACK TimerCallback(HWND w, UINT m, UINT_PTR id, DWORD time)
{
    if (m == WM_TIMER && id == 8 && w == ProcWindow && time != 0)
        ++ProcTicks;
}

// Runs the message loop for at least `ms` of the system's clock; returns
// how long it ran (it ends with the first message after `ms`).
static DWORD RunFor(DWORD ms)
{
    DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < ms && GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return GetTickCount() - start;
}

static void CheckTimers()
{
    HWND w = CreateWindowExA(0, "UserTimers", "Timers", WS_POPUP, 0, 0, 50, 50, NULL, NULL,
                             GetModuleHandleA(NULL), NULL);
    ProcWindow = w;
    CHECK_EQ(7, SetTimer(w, 7, 50, NULL));
    CHECK_EQ(8, SetTimer(w, 8, 70, TimerCallback));
    CHECK_EQ(9, SetTimer(w, 9, 100, NULL));
    UINT_PTR threadTimer = SetTimer(NULL, 0, 60, NULL);
    CHECK(threadTimer != 0, "a timer without a window gets an id");
    const int ran = (int)RunFor(400);
    // Real timers may run a little late, never early: at most one tick per
    // period of the time the loop ran.
    CHECK(Ticks[7] >= 7 && Ticks[7] <= ran / 50, "50 ms timer ticked %d times in %d ms", Ticks[7],
          ran);
    CHECK(ProcTicks >= 4 && ProcTicks <= ran / 70,
          "70 ms timer ran its TIMERPROC %d times in %d ms", ProcTicks, ran);
    CHECK_EQ(0, Ticks[8]);
    CHECK(Ticks[9] >= 3 && Ticks[9] <= ran / 100, "100 ms timer ticked %d times in %d ms", Ticks[9],
          ran);

    // Setting timer 9 again re-arms it: it next fires a whole period later.
    // Timer 7 keeps running so that each RunFor ends on time.
    CHECK_EQ(9, SetTimer(w, 9, 300, NULL));
    CHECK(KillTimer(w, 8), "KillTimer of the TIMERPROC timer");
    CHECK(KillTimer(NULL, threadTimer), "KillTimer of the thread timer");
    CHECK_EQ(10, SetTimer(w, 10, 50, NULL));
    CHECK(KillTimer(w, 10), "KillTimer");
    CHECK(!KillTimer(w, 10), "a second KillTimer fails");
    int before7 = Ticks[7], before9 = Ticks[9], beforeProc = ProcTicks;
    RunFor(200);
    CHECK(Ticks[7] >= before7 + 3, "timer 7 goes on");
    CHECK_EQ(before9, Ticks[9]);
    CHECK_EQ(0, Ticks[10]);
    CHECK_EQ(beforeProc, ProcTicks);
    RunFor(200);
    CHECK_EQ(before9 + 1, Ticks[9]);
    KillTimer(w, 7);
    KillTimer(w, 9);
    DestroyWindow(w);
}

static void CheckQuit()
{
    PostQuitMessage(42);
    PostMessageA(NULL, WM_USER, 1, 0);
    PostMessageA(NULL, WM_USER, 2, 0);
    MSG msg;
    int before = 0;
    BOOL r;
    while ((r = GetMessageA(&msg, NULL, 0, 0)) > 0) {
        CHECK(msg.message == WM_USER && msg.wParam == WPARAM(before + 1),
              "posted message %d before WM_QUIT", before + 1);
        ++before;
    }
    CHECK_EQ(0, r);
    CHECK_EQ(2, before);
    CHECK_EQ(WM_QUIT, msg.message);
    CHECK_EQ(42, msg.wParam);
    CHECK(!PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE), "WM_QUIT is gone once retrieved");
}

static void CheckDefaults()
{
    HWND w = CreateWindowExA(0, "UserTimers", "Defaults", WS_POPUP, 0, 0, 50, 50, NULL, NULL,
                             GetModuleHandleA(NULL), NULL);
    HWND bare = CreateWindowExA(0, "UserTimersNoBrush", "Defaults", WS_POPUP, 0, 0, 50, 50, NULL,
                                NULL, GetModuleHandleA(NULL), NULL);
    CHECK_EQ(TRUE, DefWindowProcA(w, WM_QUERYENDSESSION, 0, 0));
    HDC dc = GetDC(w);
    CHECK_EQ(1, DefWindowProcA(w, WM_ERASEBKGND, (WPARAM)dc, 0));
    ReleaseDC(w, dc);
    dc = GetDC(bare);
    CHECK_EQ(0, DefWindowProcA(bare, WM_ERASEBKGND, (WPARAM)dc, 0));
    ReleaseDC(bare, dc);
    DefWindowProcA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    CHECK(!IsWindow(w), "SC_CLOSE closes the window by default");
    DestroyWindow(bare);
}

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TimerWndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "UserTimers";
    CHECK(RegisterClassA(&wc) != 0, "RegisterClassA");
    wc.hbrBackground = NULL;
    wc.lpszClassName = "UserTimersNoBrush";
    CHECK(RegisterClassA(&wc) != 0, "RegisterClassA without a brush");
    CheckTimers();
    CheckQuit();
    CheckDefaults();
    return CheckSummary("user_timers");
}
