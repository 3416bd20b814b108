// A window whose thread stops answering for a while (it sleeps): a plain
// SetWindowPos on it waits until the thread wakes; with SWP_ASYNCWINDOWPOS
// it returns at once, the window stays where it was while the thread
// sleeps, and once awake the thread makes the queued moves in order, the
// last place winning. A SendMessageCallbackA answer comes back through the
// caller's queue only after what was queued to the window before it.
// Under Wine the window belongs to a second thread of this program; over the
// layer it is a staged window made to hang with simwin::HangWindow.
#include "check.h"

#ifndef _WIN32
#include "../simwin/control/simwin_desktop.h"
#endif

static HWND Ours = NULL;
static HWND Sleeper = NULL;

static void StartSleeper();
static void Hang(DWORD ms);  // the window's thread sleeps for ms from now
static void EndSleeper();

static int Answers = 0;
static RECT AtAnswer;
static ULONG_PTR AnswerData = 0;

static void CALLBACK Answered(HWND window, UINT message, ULONG_PTR data, LRESULT)
{
    ++Answers;
    AnswerData = data;
    CHECK(message == WM_NULL, "the answer names the message: 0x%x", message);
    GetWindowRect(window, &AtAnswer);
}

static const UINT Still = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

static POINT TopLeft(HWND w)
{
    RECT r = {0, 0, 0, 0};
    GetWindowRect(w, &r);
    POINT p = {r.left, r.top};
    return p;
}

static HWND Above(HWND a, HWND b)
{
    for (HWND w = GetTopWindow(NULL); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == a || w == b)
            return w;
    return NULL;
}

// Waits for the answer, at most about 3 s.
static bool AwaitAnswer(int count)
{
    for (int i = 0; i < 150 && Answers < count; ++i)
        PumpFor(20);
    return Answers >= count;
}

#ifdef _WIN32
static HANDLE Ready, Sleeping;

static LRESULT CALLBACK SleeperProc(HWND w, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_APP) {
        SetEvent(Sleeping);
        Sleep((DWORD)wp);
        return 0;
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(w, message, wp, lp);
}

static DWORD WINAPI SleeperThread(LPVOID)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SleeperProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "UserHungSleeper";
    RegisterClassA(&wc);
    Sleeper = CreateWindowExA(0, "UserHungSleeper", "Sleeper", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              100, 100, 200, 150, NULL, NULL, wc.hInstance, NULL);
    SetEvent(Ready);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

static HANDLE Thread;

static void StartSleeper()
{
    Ready = CreateEventA(NULL, FALSE, FALSE, NULL);
    Sleeping = CreateEventA(NULL, FALSE, FALSE, NULL);
    Thread = CreateThread(NULL, 0, SleeperThread, NULL, 0, NULL);
    WaitForSingleObject(Ready, 5000);
}

static void Hang(DWORD ms)
{
    PostMessageA(Sleeper, WM_APP, ms, 0);
    CHECK(WaitForSingleObject(Sleeping, 5000) == WAIT_OBJECT_0,
          "the window's thread went to sleep");
}

static void EndSleeper()
{
    PostMessageA(Sleeper, WM_CLOSE, 0, 0);
    CHECK(WaitForSingleObject(Thread, 5000) == WAIT_OBJECT_0, "the window's thread ends");
    CloseHandle(Thread);
}
#else
static void StartSleeper()
{
    simwin::WindowSpec staged;
    staged.title = "Sleeper";
    staged.className = "UserHungSleeper";
    staged.rect = {100, 100, 300, 250};
    Sleeper = simwin::StageWindow(staged);
}

static void Hang(DWORD ms)
{
    simwin::HangWindow(Sleeper, simwin::Now() + ms);
}

static void EndSleeper()
{
    simwin::DestroyStagedWindow(Sleeper);
}
#endif

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "UserHung";
    CHECK(RegisterClassA(&wc) != 0, "RegisterClassA");
    StartSleeper();
    CHECK(Sleeper != NULL, "the sleeper's window is there");
    if (!Sleeper)
        return CheckSummary("user_hung");
    Ours = CreateWindowExA(0, "UserHung", "Ours", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                           150, NULL, NULL, wc.hInstance, NULL);
    PumpFor(100);

    // Awake: a queued move lands as soon as the thread gets to it, and the
    // answer to a message sent after it comes later still.
    CHECK(SetWindowPos(Sleeper, NULL, 300, 200, 0, 0, Still | SWP_ASYNCWINDOWPOS),
          "async move while awake");
    CHECK(SendMessageCallbackA(Sleeper, WM_NULL, 0, 0, Answered, 1), "SendMessageCallbackA");
    CHECK(AwaitAnswer(1), "answered while awake");
    CHECK_EQ(1, AnswerData);
    CHECK(AtAnswer.left == 300 && AtAnswer.top == 200, "moved before it answered: at (%ld,%ld)",
          (long)AtAnswer.left, (long)AtAnswer.top);

    // Asleep: queued moves return at once and change nothing yet.
    Hang(800);
    DWORD before = GetTickCount();
    CHECK(SetWindowPos(Sleeper, NULL, 50, 60, 0, 0, Still | SWP_ASYNCWINDOWPOS),
          "async move while asleep");
    CHECK(SetWindowPos(Sleeper, NULL, 70, 80, 0, 0, Still | SWP_ASYNCWINDOWPOS),
          "second async move");
    CHECK(SetWindowPos(Sleeper, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS),
          "async raise");
    CHECK(SetWindowPos(Sleeper, NULL, 90, 100, 0, 0, Still | SWP_ASYNCWINDOWPOS),
          "third async move");
    CHECK(SendMessageCallbackA(Sleeper, WM_NULL, 0, 0, Answered, 2),
          "SendMessageCallbackA while asleep");
    DWORD took = GetTickCount() - before;
    CHECK(took < 100, "the calls return at once: %lu ms", (unsigned long)took);
    POINT p = TopLeft(Sleeper);
    CHECK(p.x == 300 && p.y == 200, "still at the old place: (%ld,%ld)", (long)p.x, (long)p.y);
    CHECK(Above(Sleeper, Ours) == Ours, "not raised yet");
    PumpFor(200);
    CHECK_EQ(1, Answers);
    p = TopLeft(Sleeper);
    CHECK(p.x == 300 && p.y == 200, "still there while asleep: (%ld,%ld)", (long)p.x, (long)p.y);

    CHECK(AwaitAnswer(2), "answered once awake");
    CHECK_EQ(2, AnswerData);
    CHECK(AtAnswer.left == 90 && AtAnswer.top == 100,
          "the last place won before it answered: (%ld,%ld)", (long)AtAnswer.left,
          (long)AtAnswer.top);
    CHECK(Above(Sleeper, Ours) == Sleeper, "raised by the queued raise");

    // Asleep, a plain move waits for the thread.
    Hang(600);
    before = GetTickCount();
    CHECK(SetWindowPos(Sleeper, NULL, 20, 30, 0, 0, Still), "plain move while asleep");
    took = GetTickCount() - before;
    CHECK(took >= 400, "the plain move waited for the thread: %lu ms", (unsigned long)took);
    p = TopLeft(Sleeper);
    CHECK(p.x == 20 && p.y == 30, "moved on return: (%ld,%ld)", (long)p.x, (long)p.y);

    EndSleeper();
    DestroyWindow(Ours);
    return CheckSummary("user_hung");
}
