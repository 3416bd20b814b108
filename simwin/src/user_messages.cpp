// The thread's message queue in virtual time: posting and sending, retrieval
// with Win32's priorities (posted and input messages, then WM_QUIT, then
// WM_PAINT, then WM_TIMER), timers, scheduled test actions, nested loops,
// painting and DefWindowProc.
#include "user_private.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <strings.h>

namespace simwin {
namespace user {

namespace {

// GetTickCount starts well away from zero, as on a machine that has been up
// for a while; the virtual clock itself counts from zero and never wraps.
constexpr DWORD StartTick = 1000000;
uint64_t clockMs = 0;
uint64_t timeLimit = 3600000;  // one virtual hour

// A loop that polls GetTickCount without anything else happening (a busy
// wait) must see the clock move rather than hang the test: after this many
// reads with no time passing, every further read advances the clock by 1 ms.
constexpr int PollsBeforeStep = 100;
int idlePolls = 0;
uint64_t lastPollClock = ~uint64_t(0);

std::deque<MSG> queue;
// The posted message retrieved last, so DispatchMessageA can tell it from a
// WM_TIMER or WM_PAINT made up at retrieval (or a MSG the program built).
MSG lastTaken = {};
bool lastTakenValid = false;
bool quitPending = false;
int quitCode = 0;

struct Timer {
    HWND window;
    UINT_PTR id;
    UINT interval;
    TIMERPROC proc;
    uint64_t due;
};
std::vector<Timer> timers;
UINT_PTR nextThreadTimer = 0x7FFF;  // Wine's first id for a timer without a window

struct Action {
    uint64_t at;
    uint64_t order;
    std::function<void()> run;
};
std::vector<Action> actions;
uint64_t actionOrder = 0;

DWORD Tick()
{
    return DWORD(StartTick + clockMs);
}

bool logging = false;
std::vector<LoggedMessage> messageLog;
std::vector<PostedMessage> postedToStaged;
int procDepth = 0;  // window procedures running now, for the log

const ResetStep resetQueue([] {
    clockMs = 0;
    timeLimit = 3600000;
    idlePolls = 0;
    lastPollClock = ~uint64_t(0);
    queue.clear();
    lastTaken = {};
    lastTakenValid = false;
    quitPending = false;
    quitCode = 0;
    timers.clear();
    nextThreadTimer = 0x7FFF;
    actions.clear();
    actionOrder = 0;
    logging = false;
    messageLog.clear();
    postedToStaged.clear();
    procDepth = 0;
});

// Calls a procedure, logging the message first so what it sends comes after it.
template <typename Call>
LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Delivery how, Call call)
{
    if (logging)
        messageLog.push_back({window, message, wParam, lParam, how, Tick(), procDepth});
    ++procDepth;
    struct Leave {
        ~Leave() { --procDepth; }
    } leave;
    return call();
}

LRESULT ToProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Delivery how)
{
    return Deliver(window, message, wParam, lParam, how, [&]() -> LRESULT {
        Window *w = Live(window);
        WNDPROC proc = w ? w->proc : nullptr;
        if (!proc)
            return DefWindowProcA(window, message, wParam, lParam);
        return proc(window, message, wParam, lParam);
    });
}

bool InRange(UINT message, UINT min, UINT max)
{
    if (min == 0 && max == 0)
        return true;
    return message >= min && message <= max;
}

// hwnd filter: null takes everything, (HWND)-1 only thread messages, a window
// its own messages and its children's.
bool WindowMatches(HWND window, HWND filter)
{
    if (!filter)
        return true;
    if (filter == (HWND)-1)
        return window == nullptr;
    if (window == filter)
        return true;
    return window && IsChild(filter, window);
}

MSG Make(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m = {window, message, wParam, lParam, Tick(), Cursor()};
    return m;
}

bool NeedsPaint(const Window &w)
{
    return !w.staged && w.updatePending && Visible(w) && !(w.style & WS_MINIMIZE);
}

HWND FindPaintIn(HWND h, HWND filter)
{
    Window *w = Live(h);
    if (!w || !Visible(*w))
        return nullptr;
    if (NeedsPaint(*w) && WindowMatches(h, filter))
        return h;
    for (HWND c : w->children)
        if (HWND found = FindPaintIn(c, filter))
            return found;
    return nullptr;
}

HWND FindPaint(HWND filter)
{
    std::vector<HWND> z = ZOrder();
    for (HWND h : z)
        if (HWND found = FindPaintIn(h, filter))
            return found;
    return nullptr;
}

bool RunDueAction()
{
    auto best = actions.end();
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        if (it->at > clockMs)
            continue;
        if (best == actions.end() || it->at < best->at ||
            (it->at == best->at && it->order < best->order))
            best = it;
    }
    if (best == actions.end())
        return false;
    std::function<void()> run = std::move(best->run);
    actions.erase(best);
    run();
    return true;
}

// Before a mouse message is handed out, Win32 asks the window under the
// cursor what is there and lets it set the cursor (the class cursor, by
// default) - unless the mouse is captured.
void SetCursorFor(const MSG &m)
{
    if (m.message < WM_MOUSEFIRST || m.message > WM_MOUSELAST || GetCapture())
        return;
    Window *w = Live(m.hwnd);
    if (!w || w->staged)
        return;
    LRESULT hit =
        SendMessageA(m.hwnd, WM_NCHITTEST, 0, MAKELPARAM((WORD)(SHORT)m.pt.x, (WORD)(SHORT)m.pt.y));
    if (Live(m.hwnd))
        SendMessageA(m.hwnd, WM_SETCURSOR, (WPARAM)m.hwnd, MAKELPARAM((WORD)hit, (WORD)m.message));
}

// One retrieval at the current time, without waiting.
bool TakeOne(MSG *msg, HWND filter, UINT min, UINT max, bool remove, bool allowQuit)
{
    RunDueCallbacks();
    for (;;) {
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (!WindowMatches(it->hwnd, filter) || !InRange(it->message, min, max))
                continue;
            *msg = *it;
            if (remove) {
                lastTaken = *msg;
                lastTakenValid = true;
                queue.erase(it);
                SetCursorFor(*msg);
            }
            return true;
        }
        if (!RunDueAction())
            break;
    }
    if (quitPending && allowQuit && InRange(WM_QUIT, min, max)) {
        *msg = Make(nullptr, WM_QUIT, WPARAM(quitCode), 0);
        if (remove)
            quitPending = false;
        return true;
    }
    if (InRange(WM_PAINT, min, max)) {
        if (HWND h = FindPaint(filter)) {
            *msg = Make(h, WM_PAINT, 0, 0);
            return true;
        }
    }
    if (InRange(WM_TIMER, min, max)) {
        Timer *best = nullptr;
        for (Timer &t : timers) {
            if (t.due > clockMs || !WindowMatches(t.window, filter))
                continue;
            if (!best || t.due < best->due)
                best = &t;
        }
        if (best) {
            *msg = Make(best->window, WM_TIMER, best->id, (LPARAM)best->proc);
            if (remove)
                best->due = clockMs + best->interval;
            return true;
        }
    }
    return false;
}

// GetMessageTime: the time of the latest message taken off the queue, when
// it was posted (or, for WM_TIMER and WM_PAINT, made up).
LONG lastMessageTime = 0;
const ResetStep resetMessageTime([] { lastMessageTime = 0; });

bool TryGet(MSG *msg, HWND filter, UINT min, UINT max, bool remove, bool allowQuit)
{
    if (!TakeOne(msg, filter, min, max, remove, allowQuit))
        return false;
    if (remove)
        lastMessageTime = LONG(msg->time);
    return true;
}

bool NextEvent(uint64_t *at, HWND filter)
{
    bool any = false;
    for (const Timer &t : timers) {
        if (!WindowMatches(t.window, filter))
            continue;
        if (!any || t.due < *at)
            *at = t.due;
        any = true;
    }
    for (const Action &a : actions) {
        if (!any || a.at < *at)
            *at = a.at;
        any = true;
    }
    uint64_t callback = 0;
    if (NextCallbackAt(&callback)) {
        if (!any || callback < *at)
            *at = callback;
        any = true;
    }
    return any;
}

void WaitForNextEvent(const char *who, HWND filter)
{
    uint64_t next = 0;
    if (!NextEvent(&next, filter))
        Fatal("%s would wait forever: nothing is queued, no timer runs and no action is scheduled "
              "(GetTickCount %lu)",
              who, (unsigned long)Tick());
    if (next > timeLimit)
        Fatal("%s would wait past the time limit (GetTickCount %lu, limit %lu)", who,
              (unsigned long)Tick(), (unsigned long)DWORD(StartTick + timeLimit));
    if (next > clockMs)
        clockMs = next;
}

void DispatchAvailable()
{
    MSG m;
    while (TryGet(&m, nullptr, 0, 0, true, false)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

uint64_t ClockFor(DWORD at)
{
    int32_t delta = int32_t(at - Tick());
    return delta <= 0 ? clockMs : clockMs + uint64_t(delta);
}

}  // namespace

uint64_t Clock()
{
    return clockMs;
}

void Fatal(const char *format, ...)
{
    std::fprintf(stderr, "simwin: ");
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fprintf(stderr, "\n");
    std::fflush(stderr);
    std::abort();
}

void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    queue.push_back(Make(window, message, wParam, lParam));
}

void KillWindowTimers(HWND window)
{
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const Timer &t) { return t.window == window; }),
                 timers.end());
}

void PurgeMessages(HWND window)
{
    queue.erase(
        std::remove_if(queue.begin(), queue.end(), [&](const MSG &m) { return m.hwnd == window; }),
        queue.end());
}

void ForgetProcessQueue()
{
    queue.clear();
    lastTakenValid = false;
    timers.clear();
    quitPending = false;
    quitCode = 0;
}

}  // namespace user

using namespace user;

// --- Control interface: virtual time
// ------------------------------------------------------------------

DWORD Now()
{
    return Tick();
}

void Advance(DWORD ms)
{
    uint64_t target = clockMs + ms;
    for (;;) {
        DispatchAvailable();
        uint64_t next = 0;
        if (!NextEvent(&next, nullptr) || next > target)
            break;
        if (next > clockMs)
            clockMs = next;
    }
    if (clockMs < target)
        clockMs = target;
}

void Pump()
{
    DispatchAvailable();
}

void ScheduleAt(DWORD at, std::function<void()> action)
{
    actions.push_back({ClockFor(at), actionOrder++, std::move(action)});
}

void ScheduleAfter(DWORD delay, std::function<void()> action)
{
    actions.push_back({clockMs + delay, actionOrder++, std::move(action)});
}

void SetTimeLimit(DWORD at)
{
    timeLimit = ClockFor(at);
}

// --- Control interface: the message log
// -----------------------------------------------------------

void StartMessageLog()
{
    messageLog.clear();
    logging = true;
}

void StopMessageLog()
{
    logging = false;
}

const std::vector<LoggedMessage> &MessageLog()
{
    return messageLog;
}

const std::vector<PostedMessage> &PostedToStaged()
{
    return postedToStaged;
}

std::vector<LoggedMessage> MessagesTo(HWND window)
{
    std::vector<LoggedMessage> mine;
    for (const LoggedMessage &m : messageLog)
        if (m.window == window)
            mine.push_back(m);
    return mine;
}

// A nested modal loop (dialogs, menus): ends when `done` says so, or when
// WM_QUIT is pending, which it leaves for the outer loop as Win32 does.
void RunModalLoop(bool (*done)(void *), void *context)
{
    while (!done(context)) {
        MSG m;
        if (TryGet(&m, nullptr, 0, 0, true, false)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
            continue;
        }
        if (quitPending)
            return;
        WaitForNextEvent("a modal loop", nullptr);
    }
}

}  // namespace simwin

using namespace simwin;
using namespace simwin::user;

// --- Kernel time
// ---------------------------------------------------------------------------------------------

DWORD WINAPI GetTickCount(void)
{
    if (clockMs == lastPollClock) {
        if (++idlePolls > PollsBeforeStep)
            ++clockMs;
    } else {
        idlePolls = 0;
    }
    lastPollClock = clockMs;
    return Tick();
}

void WINAPI Sleep(DWORD milliseconds)
{
    clockMs += milliseconds;
}

// --- Timers
// -------------------------------------------------------------------------------------------------

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (window && !Live(window)) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // USER_TIMER_MINIMUM and USER_TIMER_MAXIMUM.
    elapse = std::max<UINT>(10, std::min<UINT>(elapse, 0x7FFFFFFF));
    for (Timer &t : timers) {
        if (t.window == window && t.id == id && (window || id)) {
            // Setting an existing timer again re-arms it.
            t.interval = elapse;
            t.proc = proc;
            t.due = clockMs + elapse;
            return window ? (id ? id : 1) : id;
        }
    }
    if (!window)
        id = nextThreadTimer++;
    timers.push_back({window, id, elapse, proc, clockMs + elapse});
    return window ? (id ? id : 1) : id;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id)
{
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->window == window && it->id == id) {
            timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

// --- Posting, sending, retrieving
// ----------------------------------------------------------------------------

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == HWND_BROADCAST) {
        std::vector<HWND> z = ZOrder();
        for (HWND h : z) {
            Window *w = Live(h);
            if (w && !w->staged)
                queue.push_back(Make(h, message, wParam, lParam));
        }
        return TRUE;
    }
    if (window) {
        Window *w = Live(window);
        if (!w) {
            SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // Another process's queue: the message leaves this thread.
        if (w->staged) {
            postedToStaged.push_back({window, message, wParam, lParam});
            return TRUE;
        }
    }
    queue.push_back(Make(window, message, wParam, lParam));
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == HWND_BROADCAST) {
        std::vector<HWND> z = ZOrder();
        for (HWND h : z) {
            Window *w = Live(h);
            if (w && !w->staged)
                SendMessageA(h, message, wParam, lParam);
        }
        return 0;
    }
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (w->staged) {
        if (message == WM_GETTEXT || message == WM_GETTEXTLENGTH)
            return DefaultText(window, message, wParam, lParam);
        return 0;
    }
    return ToProc(window, message, wParam, lParam, Delivery::Sent);
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (!msg)
        return -1;
    if (window && window != (HWND)-1 && !Live(window)) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    for (;;) {
        if (TryGet(msg, window, filterMin, filterMax, true, true)) {
            return msg->message != WM_QUIT;
        }
        WaitForNextEvent("GetMessageA", window);
    }
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    if (!msg)
        return FALSE;
    if (!TryGet(msg, window, filterMin, filterMax, (remove & PM_REMOVE) != 0, true))
        return FALSE;
    return TRUE;
}

LONG WINAPI GetMessageTime(void)
{
    return lastMessageTime;
}

LRESULT WINAPI DispatchMessageA(const MSG *msg)
{
    if (!msg)
        return 0;
    const MSG &t = lastTaken;
    Delivery how = lastTakenValid && t.hwnd == msg->hwnd && t.message == msg->message &&
                           t.wParam == msg->wParam && t.lParam == msg->lParam && t.time == msg->time
                       ? Delivery::Posted
                       : Delivery::Dispatched;
    if (msg->message == WM_TIMER && msg->lParam) {
        // A timer with a TIMERPROC runs it instead of the window procedure.
        // One that names a procedure no timer has is dropped (Wine does so):
        // another program posted it, and nothing is at that address.
        TIMERPROC proc = (TIMERPROC)msg->lParam;
        bool known = false;
        for (const Timer &t : timers)
            known = known || t.proc == proc;
        if (!known)
            return 0;
        return Deliver(msg->hwnd, WM_TIMER, msg->wParam, msg->lParam, how, [&]() -> LRESULT {
            proc(msg->hwnd, WM_TIMER, (UINT_PTR)msg->wParam, GetTickCount());
            return 0;
        });
    }
    Window *w = Live(msg->hwnd);
    if (!w || w->staged)
        return 0;
    // A window procedure that leaves WM_PAINT without BeginPaint gets it again
    // and again, as under Wine, and starves the timers: in virtual time that
    // would never end, so it ends the test instead. Only a WM_PAINT after
    // which the window still needs painting counts; one invalidated anew
    // after each validating paint (a benchmark switching in a loop) does not.
    if (msg->message != WM_PAINT)
        return ToProc(msg->hwnd, msg->message, msg->wParam, msg->lParam, how);
    static HWND lastUnvalidated = nullptr;
    static uint64_t lastUnvalidatedClock = 0;
    static int repeats = 0;
    const HWND painted = msg->hwnd;
    LRESULT result = ToProc(painted, msg->message, msg->wParam, msg->lParam, how);
    Window *after = Live(painted);
    if (!after || !after->updatePending) {
        lastUnvalidated = nullptr;
        repeats = 0;
        return result;
    }
    if (painted == lastUnvalidated && lastUnvalidatedClock == clockMs) {
        if (++repeats > 10000)
            Fatal("window %p gets WM_PAINT over and over: its WM_PAINT handler never validates "
                  "(BeginPaint and EndPaint, or ValidateRect)",
                  (void *)painted);
    } else {
        repeats = 0;
    }
    lastUnvalidated = painted;
    lastUnvalidatedClock = clockMs;
    return result;
}

// Key presses of the layer already carry their WM_CHAR (simwin::KeyPress), so
// there is nothing to translate into.
BOOL WINAPI TranslateMessage(const MSG *msg)
{
    if (!msg)
        return FALSE;
    return msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN ||
           msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
}

void WINAPI PostQuitMessage(int exitCode)
{
    quitPending = true;
    quitCode = exitCode;
}

UINT WINAPI RegisterWindowMessageA(LPCSTR name)
{
    static std::vector<std::string> names;
    if (!name || !*name)
        return 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), name) == 0)
            return UINT(0xC000 + 0x100 + i);
    names.push_back(name);
    return UINT(0xC000 + 0x100 + names.size() - 1);
}

// --- DefWindowProc
// --------------------------------------------------------------------------------------------

LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window *w = Live(window);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
    case WM_NCACTIVATE:
        return TRUE;
    case WM_CANCELMODE:
        // Ends the modes of the window, the mouse capture among them.
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    case WM_ERASEBKGND: {
        // The class brush over the area being painted; no brush, no erase.
        HBRUSH brush = w->cls ? w->cls->background : nullptr;
        if (!brush || !wParam)
            return 0;
        RECT area = w->painting ? w->paintRect : ClientRectOf(*w);
        FillRect((HDC)wParam, &area, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window: SC_CLOSE is posted to it, not
        // sent (conformance/user_popup_frame.cpp).
        if (wParam == VK_F4 && (lParam & (1 << 29)))
            PostMessageA(TopLevelOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessageA(window, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(window, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(window, SW_MAXIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(window, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_SETTEXT:
        return DefaultText(window, message, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
        DefaultPosChanged(window, (const WINDOWPOS *)lParam);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && w->cls && w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    case WM_NCHITTEST: {
        POINT p = {(SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam)};
        RECT outer = ScreenRectOf(*w);
        if (!PtInRect(&outer, p))
            return HTNOWHERE;
        POINT o = ClientOrigin(*w);
        RECT client = ClientRectOf(*w);
        OffsetRect(&client, o.x, o.y);
        if (PtInRect(&client, p))
            return HTCLIENT;
        if ((w->style & WS_CAPTION) == WS_CAPTION && p.y < client.top && p.x >= client.left &&
            p.x < client.right)
            return HTCAPTION;
        return HTBORDER;
    }
    case WM_MOUSEACTIVATE:
        return 1;  // MA_ACTIVATE
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE))
            SetFocus(window);
        return 0;
    default:
        return 0;
    }
}

// --- Painting
// ---------------------------------------------------------------------------------------------------

BOOL WINAPI InvalidateRect(HWND window, const RECT *rect, BOOL erase)
{
    if (!window) {
        std::vector<HWND> z = ZOrder();
        for (HWND h : z)
            if (Live(h))
                InvalidateRect(h, nullptr, erase);
        return TRUE;
    }
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A hidden window has nothing to paint; showing it invalidates it whole.
    if (w->staged || !Visible(*w))
        return TRUE;
    RECT client = ClientRectOf(*w);
    RECT area = client;
    if (rect && !IntersectRect(&area, rect, &client))
        return TRUE;
    if (IsRectEmpty(&area))
        return TRUE;
    if (w->updatePending)
        UnionRect(&w->update, &w->update, &area);
    else
        w->update = area;
    w->updatePending = true;
    if (erase)
        w->erasePending = true;
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND window, const RECT *rect)
{
    Window *w = Live(window);
    if (!w)
        return FALSE;
    if (!w->updatePending)
        return TRUE;
    RECT both;
    // The update region is a bounding rectangle: it goes only when the
    // validated rectangle covers it.
    if (!rect || (IntersectRect(&both, rect, &w->update) && EqualRect(&both, &w->update))) {
        w->updatePending = false;
        w->erasePending = false;
        w->update = {0, 0, 0, 0};
    }
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase)
{
    Window *w = Live(window);
    if (!w || !w->updatePending || !Visible(*w)) {
        if (rect)
            *rect = {0, 0, 0, 0};
        return FALSE;
    }
    if (rect)
        *rect = w->update;
    if (erase && w->erasePending) {
        HDC dc = GetDC(window);
        w->erasePending = !SendMessageA(window, WM_ERASEBKGND, (WPARAM)dc, 0);
        ReleaseDC(window, dc);
    }
    return TRUE;
}

BOOL WINAPI UpdateWindow(HWND window)
{
    Window *w = Live(window);
    if (!w)
        return FALSE;
    if (NeedsPaint(*w))
        SendMessageA(window, WM_PAINT, 0, 0);
    return TRUE;
}

HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    Window *w = Live(window);
    if (!w || !paint)
        return nullptr;
    HDC dc = GetDC(window);
    w = Live(window);
    if (!w)
        return nullptr;
    RECT area = w->updatePending ? w->update : RECT{0, 0, 0, 0};
    bool erase = w->erasePending;
    w->updatePending = false;
    w->erasePending = false;
    w->update = {0, 0, 0, 0};
    w->painting = true;
    w->paintRect = area;
    std::memset(paint, 0, sizeof *paint);
    paint->hdc = dc;
    paint->rcPaint = area;
    // fErase tells the program to erase itself: WM_ERASEBKGND returned 0.
    if (erase && dc)
        paint->fErase = SendMessageA(window, WM_ERASEBKGND, (WPARAM)dc, 0) ? FALSE : TRUE;
    return dc;
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT *paint)
{
    Window *w = Live(window);
    if (w)
        w->painting = false;
    if (paint && paint->hdc)
        ReleaseDC(window, paint->hdc);
    return TRUE;
}
