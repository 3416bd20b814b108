// GetMessageTime: a posted message carries the time it was posted, however
// long it waited in the queue; a WM_TIMER the time it was made, when the
// thread looked for messages after the timer was due. So the pager can tell
// its timer's ticks, which come a period apart, from a burst of posted
// WM_TIMER, which all carry nearly the same time. A posted WM_TIMER naming a
// procedure that no timer has is dropped.
#include "check.h"

#ifndef _WIN32
#include "../simwin/control/simwin_desktop.h"
#endif

static HWND Window = NULL;
static LONG TimeInHandler = 0;
static int BogusTimers = 0;  // WM_TIMER naming a procedure that reached the window

static LRESULT CALLBACK TimeProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_APP + 1) {
        TimeInHandler = GetMessageTime();
        return 0;
    }
    if (m == WM_TIMER && wp == 99)
        ++BogusTimers;
    return DefWindowProcA(w, m, wp, lp);
}

// Takes the next message of the window (waiting for it) and gives its time.
static LONG TakeNext(UINT message)
{
    MSG msg;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 3000) {
        if (PeekMessageA(&msg, Window, message, message, PM_REMOVE)) {
            DispatchMessageA(&msg);
            return GetMessageTime();
        }
        Sleep(5);
    }
    CHECK(false, "message 0x%x did not come", message);
    return 0;
}

// Ticks passed between two GetTickCount readings, as a signed amount.
static long Since(LONG from, LONG to)
{
    return (long)(int)((DWORD)to - (DWORD)from);
}

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TimeProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "UserMessageTime";
    CHECK(RegisterClassA(&wc) != 0, "RegisterClassA");
    Window = CreateWindowExA(0, "UserMessageTime", "Times", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                             NULL, NULL, wc.hInstance, NULL);

    // Posted, then left waiting for 300 ms: the time of posting.
    LONG posted = (LONG)GetTickCount();
    PostMessageA(Window, WM_APP, 0, 0);
    Sleep(300);
    LONG taken = TakeNext(WM_APP);
    CHECK(Since(posted, taken) >= 0 && Since(posted, taken) < 100,
          "a posted message's time is when it was posted: %ld ms after", Since(posted, taken));

    // A burst posted at once: every one of its messages carries about the same time.
    LONG burst = (LONG)GetTickCount();
    for (int i = 0; i < 200; ++i)
        PostMessageA(Window, WM_TIMER, 77, 0);
    Sleep(300);
    LONG first = TakeNext(WM_TIMER), last = first;
    for (int i = 1; i < 200; ++i)
        last = TakeNext(WM_TIMER);
    CHECK(Since(burst, first) < 100 && Since(first, last) < 100,
          "a burst's times: first %ld, last %ld ms after it was posted", Since(burst, first),
          Since(burst, last));

    // A timer due long ago: when it was looked for.
    SetTimer(Window, 1, 50, NULL);
    LONG set = (LONG)GetTickCount();
    Sleep(300);
    LONG tick = TakeNext(WM_TIMER);
    CHECK(Since(set, tick) >= 250, "a late timer message's time: %ld ms after SetTimer",
          Since(set, tick));
    LONG next = TakeNext(WM_TIMER);
    CHECK(Since(tick, next) >= 40, "the next tick's time: %ld ms after the previous",
          Since(tick, next));
    KillTimer(Window, 1);

    // A sent message changes nothing: the latest retrieved message's time holds.
    LONG before = GetMessageTime();
    Sleep(100);
    SendMessageA(Window, WM_APP + 1, 0, 0);
    CHECK(TimeInHandler == before, "inside a sent message: %ld ms after the last retrieved",
          Since(before, TimeInHandler));

    // A posted WM_TIMER naming a procedure that no timer has is dropped: not
    // called (there is nothing at that address), nor handed to the window.
    PostMessageA(Window, WM_TIMER, 99, (LPARAM)0x12345678);
    MSG msg;
    while (PeekMessageA(&msg, Window, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    CHECK_EQ(0, BogusTimers);

    DestroyWindow(Window);
    return CheckSummary("user_message_time");
}
