// Helpers shared by the Windows-side test programs (the end-to-end driver and
// the bench program): waiting, finding another process's windows, making
// windows of our own for the program to manage, and timing another
// program's answers.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

// Another process moving our windows sends to our thread, so every wait pumps
// our messages.

static void Pump(DWORD ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
    }
}

// Until `pred` holds or `ms` have passed, looking again every `step` ms.
template <class Pred> static bool WaitFor(DWORD ms, Pred pred, DWORD step = 20)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (pred())
            return true;
        if (GetTickCount() - start >= ms)
            return false;
        Pump(step);
    }
}

struct FindArgs {
    const char *className;
    DWORD pid;
    HWND found;
};

static BOOL CALLBACK FindTopLevel(HWND window, LPARAM param)
{
    FindArgs *args = (FindArgs *)param;
    char cls[64] = "";
    GetClassNameA(window, cls, sizeof cls);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (std::strcmp(cls, args->className) == 0 && (args->pid == 0 || pid == args->pid)) {
        args->found = window;
        return FALSE;
    }
    return TRUE;
}

// The first top-level window of that class, of that process (0: any process).
static HWND FindClassOf(const char *className, DWORD pid)
{
    FindArgs args = {className, pid, nullptr};
    EnumWindows(FindTopLevel, (LPARAM)&args);
    return args.found;
}

// --- Windows of our own ------------------------------------------------------

// A window class of ours; registering it again does nothing.
static void RegisterOwnClass(const char *className, WNDPROC proc, int stockBrush)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(stockBrush);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
}

// A plain overlapped window of a class of ours at (x, y), not yet shown.
static HWND CreateOwnWindow(const char *className, const char *caption, int x, int y, int w, int h)
{
    return CreateWindowExA(0, className, caption, WS_OVERLAPPEDWINDOW, x, y, w, h, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// Shows it, put back at (x, y) where showing moved it. Without activation
// the foreground window stays where it was.
static void ShowOwnWindow(HWND window, int x, int y, bool activate)
{
    ShowWindow(window, activate ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(window);
}

// --- A window that fights the rescue ------------------------------------------

// A window that goes outside the whole virtual area again each time another
// program brings it back: to the next of its places outside (when it has
// several), or always to the same one.
#define FIGHTER_CLASS "OvFighter"

static const UINT FightMessage = WM_APP + 41;

struct FightState {
    HWND window = nullptr;
    std::vector<POINT> outside;
    size_t next = 0;
    int rescues = 0;
    bool fighting = false;
};
static FightState Fight;

static LRESULT CALLBACK FighterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WINDOWPOSCHANGED && Fight.fighting) {
        const WINDOWPOS *pos = (const WINDOWPOS *)lParam;
        int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        // A rescue lands on the screen, or at most 32 pixels left of or above
        // it; our own places are far outside.
        if (!(pos->flags & SWP_NOMOVE) && pos->x >= -64 && pos->x < sw && pos->y >= -64 &&
            pos->y < sh) {
            ++Fight.rescues;
            PostMessageA(window, FightMessage, 0, 0);
        }
    }
    if (message == FightMessage) {
        if (Fight.fighting && !Fight.outside.empty()) {
            POINT p = Fight.outside[Fight.next++ % Fight.outside.size()];
            SetWindowPos(window, nullptr, p.x, p.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static void RegisterFighterClass()
{
    RegisterOwnClass(FIGHTER_CLASS, FighterProc, WHITE_BRUSH);
}

// Sends Fight.window outside at once; from then on after every rescue.
static void StartFight(const std::vector<POINT> &outside)
{
    Fight.outside = outside;
    Fight.next = 0;
    Fight.rescues = 0;
    Fight.fighting = true;
    PostMessageA(Fight.window, FightMessage, 0, 0);
}

static void StopFight()
{
    Fight.fighting = false;
}

// --- Timing another program's answers ----------------------------------------

// Milliseconds on the performance counter.
static double ProbeClockMs()
{
    static LARGE_INTEGER frequency = {};
    if (frequency.QuadPart == 0)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart * 1000.0 / (double)frequency.QuadPart;
}

struct ReplySample {
    double sentMs;  // ProbeClockMs when sent
    double tookMs;  // until the answer, or until the probe gave up
    bool answered;
};

// A thread of ours that sends WM_NULL to a window again and again, as a
// program watching another one for hangs does: SendMessageTimeout with
// SMTO_ABORTIFHUNG and 2 s at most, the next one 10 ms after each answer.
struct ReplyProbe {
    HWND target = nullptr;
    volatile LONG stop = 0;
    HANDLE thread = nullptr;
    std::vector<ReplySample> samples;
};

static const DWORD ProbeTimeoutMs = 2000;
static const DWORD ProbeGapMs = 10;

static DWORD WINAPI ReplyProbeMain(LPVOID param)
{
    ReplyProbe *probe = (ReplyProbe *)param;
    while (!probe->stop) {
        DWORD_PTR answer = 0;
        double sent = ProbeClockMs();
        LRESULT ok = SendMessageTimeoutA(probe->target, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                                         ProbeTimeoutMs, &answer);
        probe->samples.push_back(ReplySample{sent, ProbeClockMs() - sent, ok != 0});
        Sleep(ProbeGapMs);
    }
    return 0;
}

static bool StartReplyProbe(ReplyProbe &probe, HWND target)
{
    probe.target = target;
    probe.stop = 0;
    probe.samples.clear();
    probe.samples.reserve(4096);
    probe.thread = CreateThread(nullptr, 0, ReplyProbeMain, &probe, 0, nullptr);
    return probe.thread != nullptr;
}

// Our own messages keep being handled while the probe finishes its last send.
static void StopReplyProbe(ReplyProbe &probe)
{
    if (!probe.thread)
        return;
    InterlockedExchange(&probe.stop, 1);
    while (MsgWaitForMultipleObjects(1, &probe.thread, FALSE, ProbeTimeoutMs + 1000, QS_ALLINPUT) ==
           WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    CloseHandle(probe.thread);
    probe.thread = nullptr;
}

// A thread of ours with a hidden window that does nothing but answer: the
// same probe sent to it at the same time tells how long an answer takes on
// this machine at that moment, whatever the program does.
struct IdleAnswerer {
    HANDLE thread = nullptr;
    DWORD threadId = 0;
    HANDLE ready = nullptr;
    HWND window = nullptr;
};

static DWORD WINAPI IdleAnswererMain(LPVOID param)
{
    IdleAnswerer *idle = (IdleAnswerer *)param;
    RegisterOwnClass("OvIdleAnswerer", DefWindowProcA, WHITE_BRUSH);
    // Never shown, so no program takes it for a window to manage.
    idle->window = CreateWindowExA(0, "OvIdleAnswerer", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
    SetEvent(idle->ready);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    DestroyWindow(idle->window);
    return 0;
}

static bool StartIdleAnswerer(IdleAnswerer &idle)
{
    idle.ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    idle.thread = CreateThread(nullptr, 0, IdleAnswererMain, &idle, 0, &idle.threadId);
    return idle.thread && WaitForSingleObject(idle.ready, 5000) == WAIT_OBJECT_0 && idle.window;
}

static void StopIdleAnswerer(IdleAnswerer &idle)
{
    if (idle.thread) {
        PostThreadMessageA(idle.threadId, WM_QUIT, 0, 0);
        WaitForSingleObject(idle.thread, 5000);
        CloseHandle(idle.thread);
    }
    if (idle.ready)
        CloseHandle(idle.ready);
    idle = IdleAnswerer{};
}

// What a probe saw. A slow answer of the program counts as the machine's
// when an answer of the idle window, asked at the same time, took over
// LoadedMs too: on a loaded machine every process waits for a core, and the
// wineserver they all go through waits with them.
struct ReplyFigures {
    int replies = 0, unanswered = 0;
    double longestMs = 0, medianMs = 0;
    int over50 = 0;      // answers that took over 50 ms
    int over100 = 0;     // answers that took over 100 ms
    int overLoaded = 0;  // of those, while the idle window was slow too
    double slowMs = 0;   // the time spent in those answers
    double longestUnloadedMs = 0;
};

static const double SlowReplyMs = 100;
static const double LoadedMs = 50;

static bool MachineSlowDuring(const ReplyProbe &control, double fromMs, double toMs)
{
    for (const ReplySample &c : control.samples)
        if (c.sentMs < toMs && c.sentMs + c.tookMs > fromMs && c.tookMs > LoadedMs)
            return true;
    return false;
}

static ReplyFigures FiguresOf(const ReplyProbe &probe, const ReplyProbe &control)
{
    ReplyFigures f;
    std::vector<double> took;
    for (const ReplySample &s : probe.samples) {
        ++f.replies;
        took.push_back(s.tookMs);
        if (!s.answered)
            ++f.unanswered;
        f.longestMs = std::max(f.longestMs, s.tookMs);
        bool loaded = MachineSlowDuring(control, s.sentMs, s.sentMs + s.tookMs);
        if (s.tookMs > SlowReplyMs / 2)
            ++f.over50;
        if (s.tookMs > SlowReplyMs) {
            ++f.over100;
            f.slowMs += s.tookMs;
            if (loaded)
                ++f.overLoaded;
        }
        if (!loaded)
            f.longestUnloadedMs = std::max(f.longestUnloadedMs, s.tookMs);
    }
    if (!took.empty()) {
        std::sort(took.begin(), took.end());
        f.medianMs = took[took.size() / 2];
    }
    return f;
}
