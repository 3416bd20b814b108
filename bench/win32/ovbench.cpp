// ovbench.exe: the Windows side of the measurements and of the kill check.
// It owns the windows the program manages, so it can timestamp their moves,
// and it starts ostrelVOV.exe itself. The shell side (scripts/bench,
// scripts/test-measured) reads /proc and kills processes on its requests.
//
//   ovbench switch REPS   switch cost: REPS right-press switches of the program,
//                         each followed by one move of the same windows by a
//                         bare mover making the same reads and moves
//   ovbench bare          (started by `switch`) the bare mover
//   ovbench idle ROUNDS   idle cost: ROUNDS pairs of phases, the program alone,
//                         then a bare poller alone; each phase lasts until the
//                         shell side has measured it (OV_SIGNAL\phaseN)
//   ovbench poll          (started by `idle`) the bare poller
//   ovbench lookups       the cost of the screen-saver guard's calls, made
//                         by a second process (`lookups-child`)
//   ovbench hold          75 windows and the program, idle until OV_SIGNAL\done
//   ovbench random SECS   75 windows and the program under random use for SECS,
//                         then idle until OV_SIGNAL\done
//   ovbench probe SECS    the program's answers to a probe sending WM_NULL
//                         every 10 ms, for SECS in each of: idle, a churn of
//                         120 windows, the same churn within the grid, a
//                         window jumping outside after each rescue, a window
//                         going back to the same place
//   ovbench kill-switch   kill while quadrant (1,1) is active, restart, check
//   ovbench kill-drag     kill during a box drag, restart, check
//
// Environment: OV_PROGRAM (Windows path of ostrelVOV.exe), OV_SIGNAL (Windows
// path of a folder shared with the shell side for its answer files).
// Lines for the shell side: "READY", "KILL <windows pid>", "PASS ...",
// "FAIL ...", "RESULT <name> <value>"; the exit code is 1 on any FAIL.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "e2e/wintest.h"

#define MAIN_CLASS "Ostrel Virtual Window Manager"
#define PAGER_CLASS "ostrelVOVClass"
#define BENCH_CLASS "OvBenchWin"
#define BARE_CLASS "OvBareMover"
#define POLLER_CLASS "OvBarePoller"

static const int ScreenW = 640, ScreenH = 480;   // the session's desktop
static const int GridColumns = 2, GridRows = 2;  // the program's default grid

static int Failures = 0;

static void Say(const char *format, ...) __attribute__((format(printf, 1, 2)));
static void Say(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}

static void Check(bool ok, const char *name, const std::string &detail)
{
    Say("%s %s: %s", ok ? "PASS" : "FAIL", name, detail.c_str());
    if (!ok)
        ++Failures;
}

static double Microseconds(LONGLONG ticks)
{
    static LARGE_INTEGER frequency = {};
    if (frequency.QuadPart == 0)
        QueryPerformanceFrequency(&frequency);
    return (double)ticks * 1e6 / (double)frequency.QuadPart;
}

static LONGLONG Now()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

static bool SignalFile(const char *name)
{
    const char *dir = std::getenv("OV_SIGNAL");
    if (!dir || !*dir)
        return false;
    std::string path = std::string(dir) + "\\" + name;
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// --- Our windows ---------------------------------------------------------------

struct BenchWindow {
    HWND handle = nullptr;
    LONGLONG lastMove = 0;  // QueryPerformanceCounter at the latest move
    int moves = 0;
    POINT at = {0, 0};
};

static std::vector<BenchWindow> Windows;

static LRESULT CALLBACK BenchWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WINDOWPOSCHANGED) {
        LONGLONG t = Now();
        const WINDOWPOS *pos = (const WINDOWPOS *)lParam;
        LONG_PTR index = GetWindowLongPtrA(window, GWLP_USERDATA);
        if (index > 0 && index <= (LONG_PTR)Windows.size() && !(pos->flags & SWP_NOMOVE)) {
            BenchWindow &w = Windows[index - 1];
            if (pos->x != w.at.x || pos->y != w.at.y) {
                w.lastMove = t;
                w.moves++;
                w.at = POINT{pos->x, pos->y};
                if (std::getenv("OV_TRACE"))
                    std::printf("move %d to (%d, %d) at %lu\n", (int)index - 1, pos->x, pos->y,
                                GetTickCount());
            }
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window the program manages, its moves counted.
static HWND AddWindow(const char *caption, int x, int y, int w, int h)
{
    RegisterOwnClass(BENCH_CLASS, BenchWndProc, WHITE_BRUSH);
    HWND window = CreateOwnWindow(BENCH_CLASS, caption, x, y, w, h);
    if (!window)
        return nullptr;
    Windows.push_back(BenchWindow{});
    Windows.back().handle = window;
    Windows.back().at = POINT{x, y};
    SetWindowLongPtrA(window, GWLP_USERDATA, (LONG_PTR)Windows.size());
    ShowOwnWindow(window, x, y, false);
    return window;
}

// 75 small windows spread over the visible screen, all in quadrant (0,0).
static void AddTableOfWindows()
{
    for (int i = 0; i < 75; ++i) {
        char caption[32];
        std::snprintf(caption, sizeof caption, "bench window %02d", i);
        AddWindow(caption, 8 + (i % 15) * 34, 8 + (i / 15) * 80, 110, 70);
    }
    Pump(200);
}

static RECT RectOf(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

// --- The program -------------------------------------------------------------

static PROCESS_INFORMATION Program = {};
static bool ProgramRunning = false;

static HWND ProgramWindow(const char *className)
{
    return ProgramRunning ? FindClassOf(className, Program.dwProcessId) : nullptr;
}

static bool StartProcess(const std::string &commandLine, PROCESS_INFORMATION *info)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    return CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, info) != 0;
}

// Starts ostrelVOV.exe; true once its pager exists. `startedAt` gets the
// GetTickCount at which its main window was first seen.
static bool StartProgram(DWORD *startedAt = nullptr)
{
    const char *path = std::getenv("OV_PROGRAM");
    if (!path || !*path) {
        Check(false, "start", "OV_PROGRAM is not set");
        return false;
    }
    if (!StartProcess(std::string("\"") + path + "\"", &Program)) {
        Check(false, "start", "CreateProcess failed for " + std::string(path));
        return false;
    }
    ProgramRunning = true;
    if (!WaitFor(15000, [] { return ProgramWindow(MAIN_CLASS) != nullptr; })) {
        Check(false, "start", "no main window within 15 s");
        return false;
    }
    if (startedAt)
        *startedAt = GetTickCount();
    if (!WaitFor(5000, [] { return ProgramWindow(PAGER_CLASS) != nullptr; })) {
        Check(false, "start", "no pager window within 5 s");
        return false;
    }
    Say("PROGRAM %lu", Program.dwProcessId);
    return true;
}

static bool ProgramEnded(DWORD ms)
{
    return WaitFor(ms, [] { return WaitForSingleObject(Program.hProcess, 0) == WAIT_OBJECT_0; });
}

static void ForgetProgram()
{
    CloseHandle(Program.hProcess);
    CloseHandle(Program.hThread);
    ProgramRunning = false;
}

// Quit as the tray menu does it; true when the process ended.
static bool QuitProgram()
{
    if (!ProgramRunning)
        return true;
    HWND main = ProgramWindow(MAIN_CLASS);
    if (main)
        PostMessageA(main, WM_COMMAND, MAKEWPARAM(502, 0), 0);
    bool ended = ProgramEnded(20000);
    if (!ended)
        TerminateProcess(Program.hProcess, 99);
    ForgetProgram();
    return ended;
}

// Client point of the centre of cell (column, row) of the pager.
static POINT CellCentre(HWND pager, int column, int row)
{
    RECT client = {};
    GetClientRect(pager, &client);
    return POINT{(2 * column + 1) * client.right / (2 * GridColumns),
                 (2 * row + 1) * client.bottom / (2 * GridRows)};
}

static void RightPressCell(int column, int row)
{
    HWND pager = ProgramWindow(PAGER_CLASS);
    POINT p = CellCentre(pager, column, row);
    PostMessageA(pager, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageA(pager, WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

// Asks the shell side to SIGKILL the program's process and waits for it.
static bool KillProgram()
{
    Say("KILL %lu", Program.dwProcessId);
    if (!WaitFor(20000, [] { return SignalFile("killed"); })) {
        Check(false, "kill", "no answer from the shell side within 20 s");
        return false;
    }
    bool ended = ProgramEnded(10000);
    if (!ended)
        TerminateProcess(Program.hProcess, 99);
    ForgetProgram();
    return ended;
}

// --- Switch cost -----------------------------------------------------------------

static double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Time from `start` to the last move of our windows, once `expected` of them
// have moved since `start` (or 5 s passed); -1 when fewer moved.
static double TimeToLastMove(LONGLONG start, const std::vector<int> &movesBefore, int *moved)
{
    auto count = [&] {
        int n = 0;
        for (size_t i = 0; i < Windows.size(); ++i)
            if (Windows[i].moves > movesBefore[i])
                ++n;
        return n;
    };
    WaitFor(5000, [&] { return count() >= (int)Windows.size(); });
    // Anything still on its way lands within this pause.
    Pump(50);
    *moved = count();
    LONGLONG last = start;
    for (size_t i = 0; i < Windows.size(); ++i)
        if (Windows[i].moves > movesBefore[i])
            last = std::max(last, Windows[i].lastMove);
    return *moved == (int)Windows.size() ? Microseconds(last - start) : -1;
}

static std::vector<int> MovesNow()
{
    std::vector<int> v;
    for (const BenchWindow &w : Windows)
        v.push_back(w.moves);
    return v;
}

static void Summary(const char *name, const std::vector<double> &t, const char *unit = "us")
{
    if (t.empty())
        return;
    Say("RESULT %s_median_%s %.3f", name, unit, Median(t));
    Say("RESULT %s_min_%s %.3f", name, unit, *std::min_element(t.begin(), t.end()));
    Say("RESULT %s_max_%s %.3f", name, unit, *std::max_element(t.begin(), t.end()));
    Say("RESULT %s_n %d", name, (int)t.size());
}

static std::vector<double> Ratios(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (b[i] > 0)
            r.push_back(a[i] / b[i]);
    return r;
}

static bool StartSelf(const char *mode, PROCESS_INFORMATION *info)
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    return StartProcess(std::string("\"") + self + "\" " + mode, info);
}

static void EndHelper(PROCESS_INFORMATION *info, HWND window)
{
    if (window)
        PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(info->hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(info->hProcess, 99);
    CloseHandle(info->hProcess);
    CloseHandle(info->hThread);
}

// One timed switch: `send` hands the request over with SendMessage, which
// returns once the receiving window procedure has returned, so the time to
// its return is the receiver's own time in the switch (and the same round
// trip for both receivers); the time to the last of the 75
// WM_WINDOWPOSCHANGED is the time until every window has moved. Our windows
// keep receiving their messages while this thread waits in SendMessage.
struct SendJob {
    HWND to;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LONGLONG start, end;
    bool answered;
};

static DWORD WINAPI SendThread(LPVOID param)
{
    SendJob *job = (SendJob *)param;
    DWORD_PTR answer = 0;
    job->start = Now();
    job->answered = SendMessageTimeoutA(job->to, job->message, job->wParam, job->lParam,
                                        SMTO_NORMAL, 20000, &answer) != 0;
    job->end = Now();
    return 0;
}

// The request is sent from a thread of its own while this thread, which owns
// our windows, goes on handling their messages: a move queued to them then
// does not have to be handled before the sender learns that the receiver's
// window procedure has returned.
static bool TimedSwitch(const char *name, HWND to, UINT message, WPARAM wParam, LPARAM lParam,
                        double *own, double *last)
{
    std::vector<int> before = MovesNow();
    int moved = 0;
    SendJob job = {to, message, wParam, lParam, 0, 0, false};
    HANDLE thread = CreateThread(nullptr, 0, SendThread, &job, 0, nullptr);
    if (!thread) {
        Check(false, name, "could not start the sending thread");
        return false;
    }
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) ==
           WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    CloseHandle(thread);
    if (!job.answered) {
        Check(false, name, "no answer within 20 s");
        return false;
    }
    LONGLONG start = job.start;
    *own = Microseconds(job.end - start);
    *last = TimeToLastMove(start, before, &moved);
    if (*last < 0) {
        Check(false, name, "only " + std::to_string(moved) + " of 75 windows moved");
        return false;
    }
    return true;
}

// Switch cost: the program's switches and the bare mover's moves alternate in
// one session, both processes running throughout. The program switches
// between (0,0) and (1,0), moving our windows by -640 and +640; after each of
// its switches the bare mover moves them by the opposite amount, so that they
// go 0, -640, 0, +640, 0 ... and stay inside the program's whole area.
static int SwitchCost(int reps)
{
    AddTableOfWindows();
    PROCESS_INFORMATION bare = {};
    if (!StartSelf("bare", &bare)) {
        Check(false, "bare", "could not start the bare mover");
        return 1;
    }
    HWND server = nullptr;
    WaitFor(10000, [&] { return (server = FindClassOf(BARE_CLASS, bare.dwProcessId)) != nullptr; });
    if (!server) {
        Check(false, "bare", "the bare mover's window did not appear");
        EndHelper(&bare, nullptr);
        return 1;
    }
    std::vector<double> programOwn, programLast, bareOwn, bareLast;
    if (StartProgram()) {
        // A second for the first scans.
        Pump(1500);
        for (int i = 0; i < reps; ++i) {
            int column = i % 2 == 0 ? 1 : 0;
            HWND pager = ProgramWindow(PAGER_CLASS);
            POINT p = CellCentre(pager, column, 0);
            double own = 0, last = 0;
            if (!TimedSwitch("switch", pager, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y),
                             &own, &last))
                break;
            PostMessageA(pager, WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
            programOwn.push_back(own);
            programLast.push_back(last);
            // The switch's own rescan, the tray picture and a tick or two.
            Pump(400);
            int dx = column == 1 ? ScreenW : -ScreenW;
            if (!TimedSwitch("bare", server, WM_APP, (WPARAM)dx, 0, &own, &last))
                break;
            bareOwn.push_back(own);
            bareLast.push_back(last);
            // The program's periodic scan sees the windows where they are now
            // before it switches again.
            Pump(800);
        }
        QuitProgram();
    }
    EndHelper(&bare, server);
    Summary("switch_program_own", programOwn);
    Summary("switch_program_last", programLast);
    Summary("switch_bare_own", bareOwn);
    Summary("switch_bare_last", bareLast);
    Summary("switch_ratio_own", Ratios(programOwn, bareOwn), "x");
    Summary("switch_ratio_last", Ratios(programLast, bareLast), "x");
    if (!programOwn.empty() && !bareOwn.empty()) {
        Say("RESULT switch_ratio_of_medians_own %.3f", Median(programOwn) / Median(bareOwn));
        Say("RESULT switch_ratio_of_medians_last %.3f", Median(programLast) / Median(bareLast));
    }
    return Failures ? 1 : 0;
}

// --- The bare mover --------------------------------------------------------------
// One EnumWindows pass with the reads the program's scan makes, then one
// position-only move per window of ours.

struct BareScan {
    HWND handles[75];
    RECT rects[75];
    int count;
};

static BOOL CALLBACK BareEnum(HWND window, LPARAM param)
{
    BareScan *scan = (BareScan *)param;
    if (scan->count >= 75)
        return FALSE;
    if (!IsWindowVisible(window))
        return TRUE;
    char title[36], cls[20];
    GetWindowTextA(window, title, 34);
    GetClassNameA(window, cls, 19);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    RECT r;
    GetWindowRect(window, &r);
    if (std::strcmp(cls, BENCH_CLASS) == 0) {
        scan->handles[scan->count] = window;
        scan->rects[scan->count] = r;
        scan->count++;
    }
    return TRUE;
}

static LRESULT CALLBACK BareWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP) {
        int dx = (int)wParam;
        BareScan scan = {};
        EnumWindows(BareEnum, (LPARAM)&scan);
        for (int i = 0; i < scan.count; ++i)
            SetWindowPos(scan.handles[i], nullptr, scan.rects[i].left + dx, scan.rects[i].top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

static int BareServer()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BareWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = BARE_CLASS;
    RegisterClassA(&wc);
    // Hidden: it is never enumerated as a managed window.
    CreateWindowExA(0, BARE_CLASS, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                    nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

// --- The bare poller ---------------------------------------------------------------
// The polling the program's design needs and nothing else: a 100 ms timer
// reading the pointer, the foreground window and one window by class (the
// screen saver's), and on every fifth tick one EnumWindows pass reading the
// visibility, caption and rectangle of each window, stopping after 75 shown
// windows with a caption as the scan's table does.

static BOOL CALLBACK PollOneWindow(HWND window, LPARAM param)
{
    int *count = (int *)param;
    if (*count >= 75)
        return FALSE;
    if (!IsWindowVisible(window))
        return TRUE;
    char title[36];
    if (GetWindowTextA(window, title, 34) <= 0)
        return TRUE;
    RECT r;
    GetWindowRect(window, &r);
    ++*count;
    return TRUE;
}

static LRESULT CALLBACK PollerWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    static int ticks = 0;
    if (message == WM_TIMER) {
        POINT p;
        GetCursorPos(&p);
        GetForegroundWindow();
        FindWindowA("WindowsScreenSaverClass", nullptr);
        if (++ticks % 5 == 0) {
            int count = 0;
            EnumWindows(PollOneWindow, (LPARAM)&count);
        }
        return 0;
    }
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

static int BarePoller()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PollerWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = POLLER_CLASS;
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, POLLER_CLASS, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    SetTimer(window, 1, 100, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

// --- Idle cost, alternated ----------------------------------------------------------
// Phases of the program alone and of the bare poller alone, with our 75
// windows throughout; the shell side reads the CPU of the phase's process and
// of the wineserver, then answers with the file "phaseN".

static bool WaitForPhaseEnd(int phase)
{
    std::string name = "phase" + std::to_string(phase);
    if (WaitFor(
            10 * 60 * 1000, [&] { return SignalFile(name.c_str()); }, 100))
        return true;
    Check(false, "idle", "no answer for " + name + " within 10 minutes");
    return false;
}

static int IdleCost(int rounds)
{
    AddTableOfWindows();
    int phase = 0;
    for (int round = 0; round < rounds && !Failures; ++round) {
        if (!StartProgram())
            break;
        Pump(3000);
        Say("PHASE %d program", ++phase);
        bool answered = WaitForPhaseEnd(phase);
        Check(QuitProgram(), "quit", "the program ends after Quit");
        if (!answered)
            break;
        Pump(1000);

        PROCESS_INFORMATION poller = {};
        if (!StartSelf("poll", &poller)) {
            Check(false, "poll", "could not start the bare poller");
            break;
        }
        HWND window = nullptr;
        WaitFor(10000, [&] {
            return (window = FindClassOf(POLLER_CLASS, poller.dwProcessId)) != nullptr;
        });
        Pump(3000);
        Say("PHASE %d poller", ++phase);
        answered = WaitForPhaseEnd(phase);
        EndHelper(&poller, window);
        if (!answered)
            break;
        Pump(1000);
    }
    Say("DONE");
    return Failures ? 1 : 0;
}

// --- The screen-saver guard's calls ----------------------------------------------------
// Microseconds per call, made from a second process as the program makes
// them, with 75 and with 150 windows of ours. Under Wine a lookup by title
// reads the caption of every other process's top-level window through the
// server; one by class name is one request.

static std::string SignalPath(const char *name)
{
    const char *dir = std::getenv("OV_SIGNAL");
    return std::string(dir ? dir : ".") + "\\" + name;
}

// The child: appends its lines to OV_SIGNAL\lookups.txt.
static int LookupChild(const char *label)
{
    FILE *out = std::fopen(SignalPath("lookups.txt").c_str(), "a");
    if (!out)
        return 1;
    struct Lookup {
        const char *name;
        const char *className, *title;
    };
    static const Lookup lookups[] = {
        {"title_screen_saver", nullptr, "Screen Saver"},
        {"title_windows_screen_saver", nullptr, "Windows Screen Saver"},
        {"class_saver", "WindowsScreenSaverClass", nullptr},
    };
    const int calls = 300;
    for (const Lookup &l : lookups) {
        LONGLONG start = Now();
        for (int i = 0; i < calls; ++i)
            FindWindowA(l.className, l.title);
        std::fprintf(out, "RESULT lookup_%s_%s_us %.2f\n", l.name, label,
                     Microseconds(Now() - start) / calls);
    }
    LONGLONG start = Now();
    BOOL ok = FALSE, running = TRUE;
    for (int i = 0; i < calls; ++i)
        ok = SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
    std::fprintf(out, "RESULT lookup_spi_running_%s_us %.2f\n", label,
                 Microseconds(Now() - start) / calls);
    std::fprintf(out, "RESULT spi_running_answer_%s %d %d\n", label, (int)ok, (int)running);
    std::fclose(out);
    return 0;
}

// With OV_TRACE_MARKS set, the child makes each call once, between atom
// lookups whose names mark it in a trace of the server's requests
// (WINEDEBUG=+server while the wineserver starts).
static int MarkedLookups()
{
    GlobalFindAtomA("ov-mark-title");
    FindWindowA(nullptr, "Screen Saver");
    GlobalFindAtomA("ov-mark-class");
    FindWindowA("WindowsScreenSaverClass", nullptr);
    GlobalFindAtomA("ov-mark-spi");
    BOOL running = FALSE;
    SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
    GlobalFindAtomA("ov-mark-end");
    return 0;
}

static void RunLookupChild(const char *label)
{
    PROCESS_INFORMATION child = {};
    if (!StartSelf((std::string("lookups-child ") + label).c_str(), &child)) {
        Check(false, "lookups", "could not start the second process");
        return;
    }
    WaitFor(60000, [&] { return WaitForSingleObject(child.hProcess, 0) == WAIT_OBJECT_0; });
    EndHelper(&child, nullptr);
}

static int LookupCost()
{
    AddTableOfWindows();
    DeleteFileA(SignalPath("lookups.txt").c_str());
    RunLookupChild("75");
    if (!std::getenv("OV_TRACE_MARKS")) {
        AddTableOfWindows();
        RunLookupChild("150");
    }
    FILE *in = std::fopen(SignalPath("lookups.txt").c_str(), "r");
    char line[200];
    while (in && std::fgets(line, sizeof line, in))
        std::fputs(line, stdout);
    if (in)
        std::fclose(in);
    std::fflush(stdout);
    return Failures ? 1 : 0;
}

// --- Idle and random use -------------------------------------------------------

static void HoldUntilDone()
{
    Say("READY");
    WaitFor(30 * 60 * 1000, [] { return SignalFile("done"); });
}

static int Hold()
{
    AddTableOfWindows();
    if (!StartProgram())
        return 1;
    Pump(3000);
    HoldUntilDone();
    Check(QuitProgram(), "quit", "the program ends after Quit");
    return Failures ? 1 : 0;
}

static unsigned RandomState = 12345;
static int RandomBelow(int n)
{
    RandomState = RandomState * 1103515245u + 12345u;
    return (int)((RandomState >> 8) % (unsigned)n);
}

static void RandomStep()
{
    HWND pager = ProgramWindow(PAGER_CLASS);
    BenchWindow &w = Windows[RandomBelow((int)Windows.size())];
    switch (RandomBelow(8)) {
    case 0:
        RightPressCell(RandomBelow(GridColumns), RandomBelow(GridRows));
        break;
    case 1:  // a move the program notices at its next scan
        SetWindowPos(w.handle, nullptr, RandomBelow(ScreenW * 2) - ScreenW / 2,
                     RandomBelow(ScreenH * 2) - ScreenH / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case 2:
        ShowWindow(w.handle, IsIconic(w.handle) ? SW_SHOWNOACTIVATE : SW_SHOWMINNOACTIVE);
        break;
    case 3: {  // one window goes, another comes
        DestroyWindow(w.handle);
        w.handle = nullptr;
        Windows.erase(std::remove_if(Windows.begin(), Windows.end(),
                                     [](const BenchWindow &b) { return !b.handle; }),
                      Windows.end());
        for (size_t i = 0; i < Windows.size(); ++i)
            SetWindowLongPtrA(Windows[i].handle, GWLP_USERDATA, i + 1);
        AddWindow("bench window new", RandomBelow(ScreenW - 120), RandomBelow(ScreenH - 80), 110,
                  70);
        break;
    }
    case 4:
        if (pager) {
            RECT client = {};
            GetClientRect(pager, &client);
            int x = RandomBelow(client.right + 1), y = RandomBelow(client.bottom + 1);
            PostMessageA(pager, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
            for (int i = 1; i <= 3; ++i)
                PostMessageA(pager, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + i * 2, y + i));
            PostMessageA(pager, WM_LBUTTONUP, 0, MAKELPARAM(x + 6, y + 3));
        }
        break;
    case 5:
        SetForegroundWindow(w.handle);
        break;
    case 6:  // rest at an edge long enough for motion switching
        SetCursorPos(RandomBelow(2) ? 0 : ScreenW - 1, ScreenH / 2);
        Pump(600);
        SetCursorPos(ScreenW / 2, ScreenH / 2);
        break;
    case 7: {
        HWND main = ProgramWindow(MAIN_CLASS);
        if (main)
            PostMessageA(main, WM_COMMAND, MAKEWPARAM(528 + RandomBelow(3), 0), 0);
        break;
    }
    }
}

static int RandomUse(int seconds)
{
    AddTableOfWindows();
    if (!StartProgram())
        return 1;
    Pump(3000);
    Say("READY");
    DWORD start = GetTickCount();
    int steps = 0;
    while (GetTickCount() - start < (DWORD)seconds * 1000) {
        RandomStep();
        ++steps;
        Pump(100 + RandomBelow(300));
    }
    SetCursorPos(ScreenW / 2, ScreenH / 2);
    Pump(3000);
    Say("RESULT random_steps %d", steps);
    Say("USED");
    HoldUntilDone();
    Check(QuitProgram(), "quit", "the program ends after Quit");
    return Failures ? 1 : 0;
}

// --- The program's answers under attack ----------------------------------------------
// A probe thread sends WM_NULL to the program's main window every 10 ms
// (SendMessageTimeout, SMTO_ABORTIFHUNG, 2 s) and the same probe goes to an
// idle window of a thread of ours at the same time, which tells how slow an
// answer is on this machine at that moment. One phase after another, the
// program running throughout.

static void ProbeResults(const char *phase, const ReplyProbe &program, const ReplyProbe &control,
                         int seconds)
{
    ReplyFigures f = FiguresOf(program, control), c = FiguresOf(control, control);
    Say("RESULT probe_%s_replies %d", phase, f.replies);
    Say("RESULT probe_%s_median_ms %.2f", phase, f.medianMs);
    Say("RESULT probe_%s_longest_ms %.2f", phase, f.longestMs);
    Say("RESULT probe_%s_over50 %d", phase, f.over50);
    Say("RESULT probe_%s_over100 %d", phase, f.over100);
    Say("RESULT probe_%s_over100_machine_slow %d", phase, f.overLoaded);
    Say("RESULT probe_%s_in_slow_replies_percent %.1f", phase, f.slowMs / (seconds * 10.0));
    Say("RESULT probe_%s_unanswered %d", phase, f.unanswered);
    Say("RESULT probe_%s_idle_window_longest_ms %.2f", phase, c.longestMs);
}

// Runs `step` every few milliseconds for `seconds` while both probes run.
template <class Step>
static void ProbePhase(const char *phase, int seconds, const IdleAnswerer &idle, Step step)
{
    ReplyProbe program, control;
    if (!StartReplyProbe(program, ProgramWindow(MAIN_CLASS)) ||
        !StartReplyProbe(control, idle.window)) {
        Check(false, phase, "could not start the probe threads");
        return;
    }
    DWORD start = GetTickCount();
    while (GetTickCount() - start < (DWORD)seconds * 1000) {
        step();
        Pump(10);
    }
    StopReplyProbe(program);
    StopReplyProbe(control);
    ProbeResults(phase, program, control, seconds);
}

// One step of the churn: a window moved anywhere within two screens of the
// grid (often outside the whole virtual area, so the program rescues it) or,
// `inside`, anywhere within the grid; moved on the screen; or destroyed and
// another made.
static void ChurnStep(int *steps, bool inside)
{
    ++*steps;
    BenchWindow &w = Windows[RandomBelow((int)Windows.size())];
    switch (RandomBelow(4)) {
    case 0:
    case 1:
        if (inside)
            SetWindowPos(w.handle, nullptr, RandomBelow(GridColumns * ScreenW - 110),
                         RandomBelow(GridRows * ScreenH - 70), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        else
            SetWindowPos(w.handle, nullptr, RandomBelow(ScreenW * 5) - 2 * ScreenW,
                         RandomBelow(ScreenH * 5) - 2 * ScreenH, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case 2:
        SetWindowPos(w.handle, nullptr, RandomBelow(ScreenW - 110), RandomBelow(ScreenH - 70), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case 3:
        DestroyWindow(w.handle);
        w.handle = nullptr;
        Windows.erase(std::remove_if(Windows.begin(), Windows.end(),
                                     [](const BenchWindow &b) { return !b.handle; }),
                      Windows.end());
        for (size_t i = 0; i < Windows.size(); ++i)
            SetWindowLongPtrA(Windows[i].handle, GWLP_USERDATA, i + 1);
        AddWindow("churn window new", RandomBelow(ScreenW - 110), RandomBelow(ScreenH - 70), 110,
                  70);
        break;
    }
}

static void DestroyBenchWindows()
{
    for (BenchWindow &w : Windows)
        DestroyWindow(w.handle);
    Windows.clear();
    Pump(200);
}

static int ProbeCost(int seconds)
{
    IdleAnswerer idle;
    if (!StartIdleAnswerer(idle)) {
        Check(false, "probe", "could not start the idle window's thread");
        return 1;
    }
    for (int i = 0; i < 5; ++i) {
        char caption[32];
        std::snprintf(caption, sizeof caption, "probe window %d", i);
        AddWindow(caption, 40 + 90 * i, 60 + 40 * i, 160, 100);
    }
    if (!StartProgram()) {
        StopIdleAnswerer(idle);
        return 1;
    }
    Pump(1500);
    ProbePhase("idle", seconds, idle, [] {});

    // The churn, and the same within the grid, where nothing is rescued.
    for (bool inside : {false, true}) {
        const char *phase = inside ? "churn120_inside" : "churn120";
        DestroyBenchWindows();
        for (int i = 0; i < 120; ++i) {
            char caption[32];
            std::snprintf(caption, sizeof caption, "churn window %03d", i);
            AddWindow(caption, 8 + (i % 12) * 42, 8 + (i / 12) * 40, 110, 70);
        }
        Pump(1500);
        int steps = 0;
        ProbePhase(phase, seconds, idle, [&] {
            for (int i = 0; i < 3; ++i)
                ChurnStep(&steps, inside);
        });
        Say("RESULT probe_%s_steps %d", phase, steps);
    }
    DestroyBenchWindows();

    RegisterFighterClass();
    Fight = FightState{};
    Fight.window = CreateOwnWindow(FIGHTER_CLASS, "fighting window", 200, 150, 200, 150);
    ShowOwnWindow(Fight.window, 200, 150, false);
    Pump(1500);
    struct Fighting {
        const char *phase;
        std::vector<POINT> outside;
    };
    const Fighting fights[] = {
        {"jumping", {{3000, 100}, {-1500, 200}, {200, 2500}, {150, -1800}}},
        {"returning", {{3000, 100}}},
    };
    for (const Fighting &f : fights) {
        StartFight(f.outside);
        ProbePhase(f.phase, seconds, idle, [] {});
        StopFight();
        Say("RESULT probe_%s_rescues %d", f.phase, Fight.rescues);
        Pump(1500);
    }
    DestroyWindow(Fight.window);
    Fight = FightState{};
    Check(QuitProgram(), "quit", "the program ends after Quit");
    StopIdleAnswerer(idle);
    return Failures ? 1 : 0;
}

// --- The kill check ----------------------------------------------------------------

struct Placed {
    HWND window;
};

static std::vector<Placed> PlaceOnePerQuadrantCorner()
{
    std::vector<Placed> placed;
    for (int row = 0; row < GridRows; ++row)
        for (int column = 0; column < GridColumns; ++column)
            for (int k = 0; k < 2; ++k) {
                char caption[32];
                std::snprintf(caption, sizeof caption, "kill %d%d%d", column, row, k);
                int x = column * ScreenW + 60 + k * 150, y = row * ScreenH + 50 + k * 120;
                placed.push_back(Placed{AddWindow(caption, x, y, 200, 150)});
            }
    return placed;
}

static std::string Where(HWND window)
{
    RECT r = RectOf(window);
    char text[64];
    std::snprintf(text, sizeof text, "(%ld, %ld)", r.left, r.top);
    return text;
}

static bool OnScreen(HWND window)
{
    RECT r = RectOf(window);
    return r.left >= 0 && r.left < ScreenW && r.top >= 0 && r.top < ScreenH;
}

static std::string Positions(const std::vector<Placed> &placed)
{
    std::string s;
    for (const Placed &p : placed)
        s += Where(p.window) + " ";
    return s;
}

static bool AllOnScreen(const std::vector<Placed> &placed)
{
    for (const Placed &p : placed)
        if (!OnScreen(p.window))
            return false;
    return true;
}

static bool AllAt(const std::vector<Placed> &placed, const std::vector<RECT> &at)
{
    for (size_t i = 0; i < placed.size(); ++i) {
        RECT r = RectOf(placed[i].window);
        if (r.left != at[i].left || r.top != at[i].top)
            return false;
    }
    return true;
}

static std::vector<RECT> RectsOf(const std::vector<Placed> &placed)
{
    std::vector<RECT> rects;
    for (const Placed &p : placed)
        rects.push_back(RectOf(p.window));
    return rects;
}

// A REG_DWORD of the program's "Session" subkey, or -1.
static long SessionValue(const char *name)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER,
                      "SOFTWARE\\Ostrel Inc.\\Ostrel Virtual Window Manager\\Session", 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return -1;
    DWORD value = 0, size = sizeof value, type = 0;
    LONG rc = RegQueryValueExA(key, name, nullptr, &type, (BYTE *)&value, &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && type == REG_DWORD && size == 4 ? (long)value : -1;
}

static std::string SessionValues()
{
    return "Running " + std::to_string(SessionValue("Running")) + ", ActiveColumn " +
           std::to_string(SessionValue("ActiveColumn")) + ", ActiveRow " +
           std::to_string(SessionValue("ActiveRow"));
}

// After the kill, with (1,1) active: started again, the program resumes
// there. No window moves in the first 2 s and the session still says (1,1);
// a right press on cell (0,0) then puts every window at its first place,
// and Quit gathers them all and clears the running mark.
static void RestartAndCheck(const char *name, const std::vector<Placed> &placed,
                            const std::vector<RECT> &first)
{
    std::string n = name;
    std::vector<RECT> atKill = RectsOf(placed);
    std::vector<int> movesBefore;
    for (const Placed &p : placed)
        movesBefore.push_back(Windows[GetWindowLongPtrA(p.window, GWLP_USERDATA) - 1].moves);
    DWORD started = 0;
    if (!StartProgram(&started))
        return;
    LONG left = (LONG)(started + 2000 - GetTickCount());
    if (left > 0)
        Pump((DWORD)left);
    int moved = 0;
    for (size_t i = 0; i < placed.size(); ++i)
        if (Windows[GetWindowLongPtrA(placed[i].window, GWLP_USERDATA) - 1].moves > movesBefore[i])
            ++moved;
    Check(moved == 0 && AllAt(placed, atKill), (n + ".resumed").c_str(),
          "no window moved within 2 s of the start: " + std::to_string(moved) + " moved; at " +
              Positions(placed));
    Check(SessionValue("Running") == 1 && SessionValue("ActiveColumn") == 1 &&
              SessionValue("ActiveRow") == 1,
          (n + ".session").c_str(), "running again in (1,1): " + SessionValues());
    RightPressCell(0, 0);
    bool home = WaitFor(3000, [&] { return AllAt(placed, first); });
    Check(home, (n + ".switch-home").c_str(),
          "a right press on cell (0,0) puts every window at its first place; at " +
              Positions(placed));
    Pump(700);
    Check(QuitProgram(), (n + ".quit").c_str(), "the program ends after Quit");
    Pump(200);
    // Each at its place within its own quadrant.
    std::vector<RECT> gatheredAt = first;
    for (RECT &r : gatheredAt)
        OffsetRect(&r, -(r.left / ScreenW) * ScreenW, -(r.top / ScreenH) * ScreenH);
    bool gathered = WaitFor(3000, [&] { return AllAt(placed, gatheredAt) && AllOnScreen(placed); });
    Check(gathered, (n + ".gathered").c_str(),
          "every window at its place on the screen after Quit; at " + Positions(placed));
    Check(SessionValue("Running") == 0, (n + ".clean-end").c_str(),
          "the running mark cleared at Quit: " + SessionValues());
}

static int KillCheck(bool duringDrag)
{
    const char *name = duringDrag ? "kill-drag" : "kill-switch";
    if (!StartProgram())
        return 1;
    Pump(800);
    // Placed while the program runs, so it sees them in their quadrants.
    std::vector<Placed> placed = PlaceOnePerQuadrantCorner();
    Pump(1200);
    std::vector<RECT> before = RectsOf(placed);
    RightPressCell(1, 1);
    bool switched = WaitFor(3000, [&] {
        for (size_t i = 0; i < placed.size(); ++i) {
            RECT r = RectOf(placed[i].window);
            if (r.left != before[i].left - ScreenW || r.top != before[i].top - ScreenH)
                return false;
        }
        return true;
    });
    Check(switched, (std::string(name) + ".switched").c_str(),
          "every window moved by (-640, -480) after the right press on cell (1,1); at " +
              Positions(placed));
    Pump(700);
    Check(SessionValue("Running") == 1 && SessionValue("ActiveColumn") == 1 &&
              SessionValue("ActiveRow") == 1,
          (std::string(name) + ".session-kept").c_str(),
          "the session says (1,1) before the kill: " + SessionValues());
    if (duringDrag) {
        // Press on the topmost window of quadrant (1,1), drag a little, kill.
        HWND target = placed.back().window;
        SetWindowPos(target, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Pump(700);
        HWND pager = ProgramWindow(PAGER_CLASS);
        RECT client = {}, r = RectOf(target);
        GetClientRect(pager, &client);
        int cx = ((r.left + r.right) / 2 + ScreenW) * client.right / (GridColumns * ScreenW);
        int cy = ((r.top + r.bottom) / 2 + ScreenH) * client.bottom / (GridRows * ScreenH);
        PostMessageA(pager, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx, cy));
        for (int i = 1; i <= 4; ++i) {
            PostMessageA(pager, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(cx - i, cy - i));
            Pump(30);
        }
        Pump(300);
    }
    if (!KillProgram())
        return 1;
    Pump(300);
    RestartAndCheck(name, placed, before);
    return Failures ? 1 : 0;
}

int main(int argc, char **argv)
{
    // Plain "\n" line ends for the shell side.
    _setmode(_fileno(stdout), _O_BINARY);
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "switch")
        return SwitchCost(argc > 2 ? std::atoi(argv[2]) : 20);
    if (command == "bare")
        return BareServer();
    if (command == "idle")
        return IdleCost(argc > 2 ? std::atoi(argv[2]) : 3);
    if (command == "poll")
        return BarePoller();
    if (command == "lookups")
        return LookupCost();
    if (command == "lookups-child")
        return std::getenv("OV_TRACE_MARKS") ? MarkedLookups()
                                             : LookupChild(argc > 2 ? argv[2] : "");
    if (command == "hold")
        return Hold();
    if (command == "random")
        return RandomUse(argc > 2 ? std::atoi(argv[2]) : 60);
    if (command == "probe")
        return ProbeCost(argc > 2 ? std::atoi(argv[2]) : 20);
    if (command == "kill-switch")
        return KillCheck(false);
    if (command == "kill-drag")
        return KillCheck(true);
    std::fprintf(stderr, "usage: ovbench switch REPS | idle ROUNDS | lookups | hold | random "
                         "SECONDS | probe SECONDS | kill-switch | kill-drag\n");
    return 2;
}
