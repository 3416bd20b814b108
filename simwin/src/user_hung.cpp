// Staged windows whose thread does not answer for a while: moves that wait
// for that thread, moves left queued for it (SWP_ASYNCWINDOWPOS), and
// SendMessageCallbackA, whose answer comes back through the caller's queue.
//
// Measured with the conformance program user_hung under Wine 8: a plain
// SetWindowPos on the window of a thread that sleeps returns when it wakes;
// with SWP_ASYNCWINDOWPOS it returns at once, GetWindowRect shows the old
// place while the thread sleeps and the last of the queued places after it
// has woken; a SendMessageCallbackA answer, or a SendMessageTimeoutA that
// succeeds, comes only after the moves queued before it.
#include "user_private.h"

#include <algorithm>
#include <unordered_map>

namespace simwin {
namespace user {

namespace {

struct QueuedMove {
    HWND after;
    int x, y, cx, cy;
    UINT flags;
};

struct Hang {
    uint64_t until = 0;             // virtual clock
    uint64_t since = 0;             // when its thread last ran
    std::vector<QueuedMove> moves;  // in the order they were made
};

// The system counts a window as hung once its thread has not looked at its
// queue for this long (IsHungAppWindow, SMTO_ABORTIFHUNG).
constexpr uint64_t HungAfterMs = 5000;
std::unordered_map<HWND, Hang> hangs;
bool landing = false;
std::vector<HWND> refusing;  // staged windows whose program keeps them where they are

bool Refuses(HWND window)
{
    return std::find(refusing.begin(), refusing.end(), window) != refusing.end();
}

struct Callback {
    uint64_t at;
    uint64_t order;
    HWND window;
    UINT message;
    ULONG_PTR data;
    LRESULT result;
    SENDASYNCPROC proc;
};
std::vector<Callback> callbacks;
uint64_t callbackOrder = 0;
const ResetStep resetHung([] {
    hangs.clear();
    landing = false;
    refusing.clear();
    callbacks.clear();
    callbackOrder = 0;
});

uint64_t AnswersAt(HWND window)
{
    auto it = hangs.find(window);
    return it == hangs.end() || it->second.until < Clock() ? Clock() : it->second.until;
}

}  // namespace

void LandDueMoves(HWND window)
{
    if (hangs.empty() || landing)
        return;
    auto it = hangs.find(window);
    if (it == hangs.end() || it->second.until > Clock())
        return;
    std::vector<QueuedMove> moves = std::move(it->second.moves);
    hangs.erase(it);
    landing = true;
    for (const QueuedMove &m : moves)
        PositionNow(window, m.after, m.x, m.y, m.cx, m.cy,
                    m.flags | (Refuses(window) ? SWP_NOMOVE : 0));
    landing = false;
}

bool QueueOrWait(HWND window, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    Window *w = Live(window);
    if (!w || !w->staged)
        return false;
    if (Refuses(window) && !(flags & SWP_NOMOVE)) {
        // As a program that adds SWP_NOMOVE in its WM_WINDOWPOSCHANGING.
        return QueueOrWait(window, after, x, y, cx, cy, flags | SWP_NOMOVE) ||
               PositionNow(window, after, x, y, cx, cy, flags | SWP_NOMOVE);
    }
    auto it = hangs.find(window);
    if (it == hangs.end() || it->second.until <= Clock())
        return false;
    if (flags & SWP_ASYNCWINDOWPOS) {
        it->second.moves.push_back({after, x, y, cx, cy, flags});
        return true;
    }
    // The call waits for the window's thread, which first makes the moves
    // queued to it.
    Sleep(DWORD(it->second.until - Clock()));
    LandDueMoves(window);
    return false;
}

void ForgetHungWindow(HWND window)
{
    hangs.erase(window);
}

void AwaitWindowThread(HWND window)
{
    Window *w = Live(window);
    if (!w || !w->staged)
        return;
    auto it = hangs.find(window);
    if (it == hangs.end() || it->second.until <= Clock())
        return;
    Sleep(DWORD(it->second.until - Clock()));
    LandDueMoves(window);
}

void RunDueCallbacks()
{
    for (;;) {
        auto due = callbacks.end();
        for (auto it = callbacks.begin(); it != callbacks.end(); ++it) {
            if (it->at > Clock())
                continue;
            if (due == callbacks.end() || it->at < due->at ||
                (it->at == due->at && it->order < due->order))
                due = it;
        }
        if (due == callbacks.end())
            return;
        Callback c = *due;
        callbacks.erase(due);
        Live(c.window);  // its thread made the queued moves before answering
        c.proc(c.window, c.message, c.data, c.result);
    }
}

bool NextCallbackAt(uint64_t *at)
{
    if (callbacks.empty())
        return false;
    *at = callbacks.front().at;
    for (const Callback &c : callbacks)
        *at = std::min(*at, c.at);
    return true;
}

void ForgetCallbacks()
{
    callbacks.clear();
}

}  // namespace user

void HangWindow(HWND window, DWORD until)
{
    using namespace user;
    if (!Live(window))
        return;
    int32_t delta = int32_t(until - Now());
    Hang &h = hangs[window];
    if (h.until <= Clock())
        h.since = Clock();
    h.until = delta <= 0 ? Clock() : Clock() + uint64_t(delta);
}

void RefuseMoves(HWND window, bool refuse)
{
    using namespace user;
    refusing.erase(std::remove(refusing.begin(), refusing.end(), window), refusing.end());
    if (refuse && Live(window))
        refusing.push_back(window);
}

}  // namespace simwin

using namespace simwin;
using namespace simwin::user;

BOOL WINAPI SendMessageCallbackA(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                 SENDASYNCPROC callback, ULONG_PTR data)
{
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!w->staged) {
        // This thread's window: the procedure now, then the callback at once.
        LRESULT result = SendMessageA(window, message, wParam, lParam);
        if (callback)
            callback(window, message, data, result);
        return TRUE;
    }
    LRESULT result = SendMessageA(window, message, wParam, lParam);
    if (callback)
        callbacks.push_back(
            {AnswersAt(window), callbackOrder++, window, message, data, result, callback});
    return TRUE;
}

LRESULT WINAPI SendMessageTimeoutA(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT flags, UINT timeout, PDWORD_PTR result)
{
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (w->staged) {
        auto it = hangs.find(window);
        if (it != hangs.end() && it->second.until > Clock()) {
            if ((flags & SMTO_ABORTIFHUNG) && Clock() - it->second.since >= HungAfterMs) {
                SetLastErrorValue(ERROR_TIMEOUT);
                return 0;
            }
            uint64_t wait = it->second.until - Clock();
            if (wait > timeout) {
                Sleep(timeout);
                SetLastErrorValue(ERROR_TIMEOUT);
                return 0;
            }
            // It wakes in time: it makes what was queued to it, then answers.
            Sleep(DWORD(wait));
            LandDueMoves(window);
        }
    }
    LRESULT answer = SendMessageA(window, message, wParam, lParam);
    if (result)
        *result = (DWORD_PTR)answer;
    return 1;
}
