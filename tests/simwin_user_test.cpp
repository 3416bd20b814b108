// The user part of the simulated layer, where the conformance programs cannot
// reach: virtual time, nested loops, test input, staged windows, failure
// injection, leak counts, restarting the process, and the kernel routines.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include <string>
#include <vector>

#include "simwin.h"

namespace {

// One message as RecordingProc received it, with raw parameters, so a test can check the button
// state, the packed point or the timer id for itself.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Shared by the whole suite. SetUp empties it, and tests that check its exact contents clear it
// again after creating a window and pumping, since the first paint would otherwise be counted too.
std::vector<Seen> Log;

// Lets through the messages that tests count. Creation, activation and erase messages stay out,
// which is what makes exact checks such as Log.size() == 3 possible. A test that needs a further
// message must add it here first.
bool Logged(UINT m)
{
    switch (m) {
    case WM_TIMER:
    case WM_PAINT:
    case WM_USER:
    case WM_APP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        return true;
    default:
        // The range starts at WM_MOUSEMOVE and takes in the client-area button, double-click and
        // wheel messages, but not the non-client ones.
        return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
    }
}

// Records first and then falls through to the default handling. For WM_PAINT that step matters:
// DefWindowProcA validates the window, and without it the paint would come back without end, as
// with NeverValidatingProc below.
LRESULT CALLBACK RecordingProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (Logged(m))
        Log.push_back({w, m, wp, lp});
    return DefWindowProcA(w, m, wp, lp);
}

// With a null window the messages of all recorded windows count together.
int Count(UINT message, HWND window = nullptr)
{
    int n = 0;
    for (const Seen &s : Log)
        if (s.message == message && (!window || s.window == window))
            ++n;
    return n;
}

// Simulated windows, classes and the clock are global to the process, so each test depends on
// SetUp for a known start.
class SimwinUser : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Must come before the two Register calls: it drops the classes of the previous test,
        // whose names could not be registered a second time. Log is cleared afterwards, so nothing
        // recorded during the teardown remains.
        simwin::EndProcess();
        Log.clear();
        // Besides the size, this brings back the default work area, which a test may have changed
        // with SetWorkArea.
        simwin::SetScreenSize(640, 480);
        Register("Recorder", 0);
        Register("Clicker", CS_DBLCLKS);
    }
    static void Register(const char *name, UINT style)
    {
        WNDCLASSA wc = {};
        wc.style = style;
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = name;
        // A fatal assertion leaves just this helper. When SetUp is the caller, gtest then skips
        // the test body; a test that calls Register directly carries on.
        ASSERT_NE(RegisterClassA(&wc), 0);
    }
    // The default WS_POPUP style has no frame, so client (0,0) is screen (100,50) and the window
    // reaches to (300,200). The input tests compute their expected points from these numbers, so
    // moving the window here breaks them.
    static HWND Make(const char *cls = "Recorder", DWORD style = WS_POPUP | WS_VISIBLE,
                     HWND owner = nullptr, DWORD exStyle = 0)
    {
        HWND w = CreateWindowExA(exStyle, cls, "Test", style, 100, 50, 200, 150, owner, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(w, nullptr);
        return w;
    }
};

// --- Virtual time -------------------------------------------------------------

TEST_F(SimwinUser, AdvanceRunsTimersInVirtualTimeAndEndsOnTime)
{
    HWND w = Make();
    // Delivers the first paint now, so that the log holds nothing but timer messages when the loop
    // at the end checks the id of each entry.
    simwin::Pump();
    Log.clear();
    ASSERT_EQ(SetTimer(w, 5, 100, nullptr), 5u);
    DWORD start = simwin::Now();
    simwin::Advance(1000);
    EXPECT_EQ(simwin::Now() - start, 1000u);
    // Ticks fall at 100, 200 and so on up to 1000. The one due exactly when Advance ends is
    // included, which makes ten and not nine.
    EXPECT_EQ(Count(WM_TIMER, w), 10);
    for (const Seen &s : Log)
        EXPECT_EQ(s.wParam, 5u);
}

TEST_F(SimwinUser, SettingATimerAgainRearmsIt)
{
    HWND w = Make();
    SetTimer(w, 1, 100, nullptr);
    simwin::Advance(60);
    // The first setting was due at 100 ms. Set again at 60, the timer is due at 160: 99 ms more
    // reach 159 with no tick, and the next millisecond brings it.
    SetTimer(w, 1, 100, nullptr);
    simwin::Advance(99);
    EXPECT_EQ(Count(WM_TIMER), 0);
    simwin::Advance(1);
    EXPECT_EQ(Count(WM_TIMER), 1);
    KillTimer(w, 1);
    simwin::Advance(500);
    EXPECT_EQ(Count(WM_TIMER), 1);
}

TEST_F(SimwinUser, ABlockedThreadGetsOneTickPerTimerAfterwards)
{
    HWND w = Make();
    SetTimer(w, 1, 100, nullptr);
    // The scan's wait: polling the tick count moves the clock, nothing is dispatched.
    DWORD start = GetTickCount();
    // The empty body is enough because reading the tick count itself moves the virtual clock;
    // otherwise this loop would not end. The upper bound of 1200 below leaves room for the step
    // taken by the polls.
    while (GetTickCount() - start < 1000) {
    }
    EXPECT_GE(simwin::Now() - start, 1000u);
    EXPECT_LT(simwin::Now() - start, 1200u);
    EXPECT_EQ(Count(WM_TIMER), 0);
    simwin::Pump();
    // Ten periods went by, yet one tick arrives: a due timer is a pending state and not a queue of
    // messages, so missed periods merge.
    EXPECT_EQ(Count(WM_TIMER), 1);
    // Sleep advances the clock without dispatching either.
    Sleep(350);
    EXPECT_EQ(Count(WM_TIMER), 1);
    simwin::Pump();
    EXPECT_EQ(Count(WM_TIMER), 2);
}

TEST_F(SimwinUser, TheTickCountWrapsAsADword)
{
    DWORD t0 = GetTickCount();
    EXPECT_NE(t0, 0u);
    // Brings the clock to 0xFFFFFFFF, the last value before the wrap. The next sleep adds 0x100
    // and ends at 0xFF. A t0 of 0 would turn this argument into INFINITE.
    Sleep(0xFFFFFFFFu - t0);
    Sleep(0x100);
    DWORD t1 = GetTickCount();
    EXPECT_EQ(t1, 0xFFu);
    // Unsigned subtraction gives the right distance across the wrap, since both sides are taken
    // modulo 2^32. This is why elapsed time must be computed as now - start and not by comparing
    // two times.
    EXPECT_EQ(t1 - t0, 0xFFFFFFFFu - t0 + 0x100u);
}

TEST_F(SimwinUser, ScheduledActionsRunInTimeOrderAfterPostedMessages)
{
    HWND w = Make();
    simwin::Pump();
    Log.clear();
    std::vector<std::string> order;
    DWORD now = simwin::Now();
    simwin::ScheduleAt(now + 300, [&] { order.push_back("at 300"); });
    // The nested action counts its 50 ms from the moment the outer one runs, so it is due at 150.
    // The actions hold references to locals of this test, so they have to run before it returns;
    // the two Advance calls see to that.
    simwin::ScheduleAfter(100, [&] {
        order.push_back("after 100 first");
        simwin::ScheduleAfter(50, [&] { order.push_back("nested 150"); });
    });
    simwin::ScheduleAfter(100, [&] { order.push_back("after 100 second"); });
    simwin::ScheduleAt(now - 50, [&] {
        // Already due: runs at once, but after what was posted before.
        order.push_back(Count(WM_USER) == 1 ? "past, after the posted message" : "past, too early");
    });
    PostMessageA(w, WM_USER, 0, 0);
    // Stops one millisecond before the action at 300, which must still be missing from the list.
    simwin::Advance(299);
    EXPECT_EQ(order, (std::vector<std::string>{"past, after the posted message", "after 100 first",
                                               "after 100 second", "nested 150"}));
    simwin::Advance(1);
    EXPECT_EQ(order.back(), "at 300");
}

// The shape of WinMain's loop: GetMessageA waits by moving the clock.
TEST_F(SimwinUser, GetMessageJumpsToTheNextEventUntilQuit)
{
    HWND w = Make();
    SetTimer(w, 1, 250, nullptr);
    DWORD start = simwin::Now();
    simwin::ScheduleAfter(1000, [] { PostQuitMessage(3); });
    MSG msg;
    // GetMessageA returns 0 for WM_QUIT and -1 for an error, so the test for > 0 ends the loop on
    // both. With an empty queue the clock jumps to 250, 500, 750 and then 1000.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(simwin::Now() - start, 1000u);
    // At 1000 ms the quit comes first: WM_QUIT goes before WM_TIMER.
    EXPECT_EQ(Count(WM_TIMER), 3);
}

TEST_F(SimwinUser, PaintComesBeforeTimersAndAfterPostedMessages)
{
    HWND w = Make();
    simwin::Pump();
    Log.clear();
    SetTimer(w, 1, 10, nullptr);
    // Makes the timer due without dispatching it. The three causes are then set up in the reverse
    // of the expected order (timer, paint, post), so the result can come from priority alone and
    // not from arrival.
    Sleep(10);
    InvalidateRect(w, nullptr, FALSE);
    PostMessageA(w, WM_APP, 0, 0);
    simwin::Pump();
    ASSERT_EQ(Log.size(), 3u);
    EXPECT_EQ(Log[0].message, (UINT)WM_APP);
    EXPECT_EQ(Log[1].message, (UINT)WM_PAINT);
    EXPECT_EQ(Log[2].message, (UINT)WM_TIMER);
}

TEST_F(SimwinUser, TimerProcsRunFromDispatch)
{
    // A TIMERPROC is a plain function pointer and gets no context argument, so its results have to
    // go through statics.
    static int calls = 0;
    static DWORD lastTime = 0;
    struct Proc {
        static void CALLBACK Run(HWND, UINT m, UINT_PTR, DWORD time)
        {
            if (m == WM_TIMER)
                ++calls, lastTime = time;
        }
    };
    // Without a window the id passed in is ignored and the system picks one. The returned value is
    // the one that KillTimer needs.
    UINT_PTR id = SetTimer(nullptr, 0, 40, Proc::Run);
    ASSERT_NE(id, 0u);
    simwin::Advance(200);
    EXPECT_EQ(calls, 5);
    // Ticks come at 40, 80, 120, 160 and 200 ms. The last coincides with the end of Advance, so
    // its time equals the current one.
    EXPECT_EQ(lastTime, simwin::Now());
    EXPECT_TRUE(KillTimer(nullptr, id));
}

using SimwinUserDeathTest = SimwinUser;

// gtest runs suites whose name ends in DeathTest ahead of the others. The statement of
// EXPECT_DEATH runs in a child process, so the window, timer and time limit made there do not
// reach later tests.
TEST_F(SimwinUserDeathTest, WaitingPastTheTimeLimitOrForeverEndsTheTest)
{
    // The timer ticks at 1000 and 2000 ms. The next event, at 3000, lies beyond the limit of 2500,
    // so the wait for it ends the process. The last argument is a pattern looked for in the error
    // output.
    EXPECT_DEATH(
        {
            HWND w = Make();
            SetTimer(w, 1, 1000, nullptr);
            simwin::SetTimeLimit(simwin::Now() + 2500);
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0)
                DispatchMessageA(&msg);
        },
        "time limit");
    // No window, timer or scheduled action exists here, so there is no next event to move the
    // clock to.
    EXPECT_DEATH(
        {
            MSG msg;
            GetMessageA(&msg, nullptr, 0, 0);
        },
        "wait forever");
}

// Returning 0 without BeginPaint or ValidateRect leaves the update region in place, so the window
// is due for another WM_PAINT at once.
LRESULT CALLBACK NeverValidatingProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_PAINT)
        return 0;
    return DefWindowProcA(w, m, wp, lp);
}

// A paint handler that never validates would starve everything in virtual
// time: the test ends with a message naming it.
TEST_F(SimwinUserDeathTest, APaintHandlerThatNeverValidatesEndsTheTest)
{
    EXPECT_DEATH(
        {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = NeverValidatingProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "NeverValidates";
            RegisterClassA(&wc);
            CreateWindowExA(0, "NeverValidates", "Test", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                            nullptr, nullptr, wc.hInstance, nullptr);
            simwin::Pump();
        },
        "WM_PAINT over and over");
}

// A window invalidated anew after each paint that validates (a program
// switching in a loop, without time passing) is painted each time.
TEST_F(SimwinUser, AWindowInvalidatedAfterEachPaintIsPaintedEachTime)
{
    HWND w = Make();
    simwin::Pump();
    Log.clear();
    const int rounds = 20000;  // twice the repeats that end a never-validating handler
    for (int i = 0; i < rounds; i++) {
        InvalidateRect(w, nullptr, FALSE);
        simwin::Pump();
    }
    // DefWindowProcA validates in each round, so the repeat guard must start afresh after a
    // validated paint. A guard that merely counted paints at the same virtual time would end this
    // test halfway.
    EXPECT_EQ(Count(WM_PAINT, w), rounds);
}

// --- Message boxes ------------------------------------------------------------

TEST_F(SimwinUser, AMessageBoxIsRecordedAndTicksGoOnWhileItIsOpen)
{
    HWND w = Make();
    SetTimer(w, 1, 100, nullptr);
    // Starts at -1, a value Count cannot return, so a responder that was not called shows up as
    // such.
    int ticksSeen = -1;
    // Runs while the box is open, and what it returns becomes the result of MessageBoxA. It
    // captures locals by reference.
    simwin::SetMessageBoxResponder([&](const simwin::MessageBoxRecord &box) {
        EXPECT_EQ(box.owner, w);
        EXPECT_EQ(box.text, "Something failed.");
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.type, (UINT)(MB_OKCANCEL | MB_ICONERROR));
        // A nested run of the message loop inside MessageBoxA: the owner gets its ticks at 100,
        // 200, 300, 400 and 500 ms before the box is answered.
        simwin::Advance(500);
        ticksSeen = Count(WM_TIMER);
        return IDCANCEL;
    });
    DWORD opened = simwin::Now();
    EXPECT_EQ(MessageBoxA(w, "Something failed.", "Error", MB_OKCANCEL | MB_ICONERROR), IDCANCEL);
    EXPECT_EQ(ticksSeen, 5);
    ASSERT_EQ(simwin::MessageBoxes().size(), 1u);
    // The record holds the opening time and not the closing one, which is 500 ms later.
    EXPECT_EQ(simwin::MessageBoxes()[0].shownAt, opened);
    simwin::ClearMessageBoxes();
    EXPECT_TRUE(simwin::MessageBoxes().empty());
}

TEST_F(SimwinUser, WithoutAResponderTheDefaultButtonAnswers)
{
    // MB_DEFBUTTON2 and MB_DEFBUTTON3 choose by position: the second button of Yes/No is No, the
    // third of Yes/No/Cancel is Cancel. Without such a flag the first button answers.
    struct Case {
        UINT type;
        int answer;
    } cases[] = {{MB_OK, IDOK},
                 {MB_OKCANCEL, IDOK},
                 {MB_YESNO, IDYES},
                 {MB_YESNO | MB_DEFBUTTON2, IDNO},
                 {MB_RETRYCANCEL, IDRETRY},
                 {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL}};
    for (const Case &c : cases)
        EXPECT_EQ(MessageBoxA(nullptr, "x", nullptr, c.type), c.answer) << c.type;
    // The null caption passed above is recorded as "Error", the title Windows gives a box without
    // one.
    EXPECT_EQ(simwin::MessageBoxes().back().caption, "Error");
    EXPECT_EQ(simwin::MessageBoxes().back().owner, nullptr);
}

// --- The message log -------------------------------------------------------------

LRESULT CALLBACK CreatingProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    // Builds a chain of nested sends for the depth column: WM_CREATE at depth 0 sends WM_USER 1 at
    // depth 1, which sends WM_USER 2 at depth 2. The value 2 matches no branch and ends the chain.
    if (m == WM_CREATE)
        SendMessageA(w, WM_USER, 1, 0);
    if (m == WM_USER && wp == 1)
        SendMessageA(w, WM_USER, 2, 0);
    return DefWindowProcA(w, m, wp, lp);
}

// Empty on purpose of the log test: with a TIMERPROC set, dispatching calls this function in place
// of the window procedure, and the delivery has to be logged all the same.
void CALLBACK CountingTimerProc(HWND, UINT, UINT_PTR, DWORD) {}

// A logged message reduced to what the tests compare. The window and lParam are left out, and the
// time is relative, so expected lists can be written as constants.
struct Entry {
    UINT message;
    WPARAM wParam;
    simwin::Delivery how;
    DWORD after;  // virtual milliseconds after the start of the log
    int depth;
};

// EXPECT_EQ on two vectors of Entry needs this operator.
bool operator==(const Entry &a, const Entry &b)
{
    return a.message == b.message && a.wParam == b.wParam && a.how == b.how && a.after == b.after &&
           a.depth == b.depth;
}

// gtest finds this by argument lookup, so it must stay in the namespace of Entry. Without it a
// failed comparison would print raw bytes.
std::ostream &operator<<(std::ostream &out, const Entry &e)
{
    // Indexed by the numeric value of Delivery, so the order must follow the enumerators, and a
    // new enumerator needs a new string here.
    static const char *const how[] = {"sent", "posted", "dispatched"};
    return out << "{0x" << std::hex << e.message << std::dec << " wParam " << e.wParam << " "
               << how[int(e.how)] << " +" << e.after << " depth " << e.depth << "}";
}

// The log entries of `window` for the messages the test is about.
std::vector<Entry> Entries(HWND window, DWORD start, std::vector<UINT> wanted)
{
    std::vector<Entry> out;
    // Messages not listed in `wanted` are dropped, so a test states the exact order of those it
    // cares about without fixing the rest of the window's traffic.
    for (const simwin::LoggedMessage &m : simwin::MessagesTo(window)) {
        EXPECT_EQ(m.window, window);
        if (std::find(wanted.begin(), wanted.end(), m.message) != wanted.end())
            out.push_back({m.message, m.wParam, m.how, m.time - start, m.depth});
    }
    return out;
}

TEST_F(SimwinUser, TheMessageLogRecordsEachDeliveryInOrderWithItsRouteAndTime)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CreatingProc;
    wc.lpszClassName = "Creating";
    ASSERT_NE(RegisterClassA(&wc), 0);
    DWORD start = simwin::Now();
    // Has to precede the creation, because WM_CREATE is sent from within CreateWindowExA.
    simwin::StartMessageLog();
    HWND w = CreateWindowExA(0, "Creating", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                             nullptr, nullptr, nullptr);
    HWND other = Make();
    SetTimer(w, 7, 100, nullptr);
    SetTimer(w, 8, 250, CountingTimerProc);
    PostMessageA(w, WM_APP, 3, 0);
    PostMessageA(other, WM_APP, 4, 0);
    simwin::Pump();
    UpdateWindow(w);  // nothing left to paint: no message
    InvalidateRect(w, nullptr, FALSE);
    // UpdateWindow delivers the paint straight to the window procedure, bypassing the queue, so it
    // is logged as Sent and not as Dispatched.
    UpdateWindow(w);
    simwin::Advance(250);
    InvalidateRect(w, nullptr, FALSE);
    // Built by hand and not taken from the queue, so its route is Dispatched where WM_APP 3 is
    // Posted. It also overtakes the paint made due one line earlier, which waits for the Pump.
    MSG made = {w, WM_APP, 5, 0, 0, {0, 0}};
    DispatchMessageA(&made);
    simwin::Pump();
    simwin::StopMessageLog();
    PostMessageA(w, WM_APP, 6, 0);
    simwin::Pump();

    using simwin::Delivery;
    // Posted messages come before the first paint within one Pump. Advance(250) gives timer 7 at
    // 100 and 200, its next tick being due at 300, and timer 8 once at 250.
    const std::vector<Entry> expected = {
        {WM_CREATE, 0, Delivery::Sent, 0, 0},
        {WM_USER, 1, Delivery::Sent, 0, 1},
        {WM_USER, 2, Delivery::Sent, 0, 2},
        {WM_APP, 3, Delivery::Posted, 0, 0},
        {WM_PAINT, 0, Delivery::Dispatched, 0, 0},  // its first show
        {WM_PAINT, 0, Delivery::Sent, 0, 0},
        {WM_TIMER, 7, Delivery::Dispatched, 100, 0},
        {WM_TIMER, 7, Delivery::Dispatched, 200, 0},
        {WM_TIMER, 8, Delivery::Dispatched, 250, 0},  // through its TIMERPROC
        {WM_APP, 5, Delivery::Dispatched, 250, 0},
        {WM_PAINT, 0, Delivery::Dispatched, 250, 0},
    };
    EXPECT_EQ(Entries(w, start, {WM_CREATE, WM_USER, WM_APP, WM_PAINT, WM_TIMER}), expected);
    const std::vector<Entry> others = {{WM_APP, 4, Delivery::Posted, 0, 0}};
    EXPECT_EQ(Entries(other, start, {WM_APP}), others);
    // The whole log keeps the order across windows: w's message was posted first.
    auto at = [](HWND window, WPARAM wParam) {
        const auto &log = simwin::MessageLog();
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].window == window && log[i].message == WM_APP && log[i].wParam == wParam)
                return int(i);
        // Not found. The final check relies on this for message 6, which was posted after the log
        // had stopped.
        return -1;
    };
    EXPECT_LT(at(w, 3), at(other, 4));
    EXPECT_EQ(at(w, 6), -1);
}

TEST_F(SimwinUser, StartingTheLogClearsItAndStagedWindowsLogNothing)
{
    HWND w = Make();
    simwin::WindowSpec staged;
    HWND foreign = simwin::StageWindow(staged);
    // Uses up the first paint of `w` before logging starts; otherwise the count of one entry below
    // would not hold.
    simwin::Pump();
    simwin::StartMessageLog();
    SendMessageA(w, WM_USER, 1, 0);
    SendMessageA(foreign, WM_USER, 2, 0);
    PostMessageA(foreign, WM_USER, 3, 0);
    simwin::Pump();
    EXPECT_TRUE(simwin::MessagesTo(foreign).empty());
    // The one entry is the message sent to `w`. Neither the sent nor the posted message to the
    // staged window appears.
    EXPECT_EQ(simwin::MessageLog().size(), 1u);
    simwin::StartMessageLog();
    EXPECT_TRUE(simwin::MessageLog().empty());
    // The log outlives the window: MessagesTo is asked for a handle that no longer exists and
    // still returns its last messages.
    DestroyWindow(w);
    std::vector<UINT> last;
    for (const simwin::LoggedMessage &m : simwin::MessagesTo(w))
        last.push_back(m.message);
    // Guards the index below: with fewer than two entries, size() - 2 would wrap round to a huge
    // unsigned number.
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(last[last.size() - 2], UINT(WM_DESTROY));
    EXPECT_EQ(last.back(), UINT(WM_NCDESTROY));
}

// --- Input ----------------------------------------------------------------------

TEST_F(SimwinUser, MouseInputCarriesSigned16BitClientPointsAndButtons)
{
    HWND w = Make();
    simwin::Pump();
    Log.clear();
    // Points are in client coordinates. The wParam of a button message gives the state after the
    // event, so the press carries MK_LBUTTON and the release carries 0.
    simwin::MouseButton(w, WM_LBUTTONDOWN, 10, 20);
    simwin::MouseMove(w, -5, -7);
    simwin::MouseButton(w, WM_LBUTTONUP, -5, -7);
    simwin::Pump();
    ASSERT_EQ(Log.size(), 3u);
    EXPECT_EQ(Log[0].message, (UINT)WM_LBUTTONDOWN);
    EXPECT_EQ(Log[0].wParam, (WPARAM)MK_LBUTTON);
    EXPECT_EQ(Log[0].lParam, MAKELPARAM(10, 20));
    EXPECT_EQ(Log[1].message, (UINT)WM_MOUSEMOVE);
    EXPECT_EQ(Log[1].wParam, (WPARAM)MK_LBUTTON);
    // LOWORD yields an unsigned 65531 for -5. The cast to SHORT restores the sign, which code
    // handling points left of or above the window must do too.
    EXPECT_EQ((SHORT)LOWORD(Log[1].lParam), -5);
    EXPECT_EQ((SHORT)HIWORD(Log[1].lParam), -7);
    EXPECT_EQ(Log[2].wParam, 0u);
    // The cursor went to the screen point: client (0,0) is the window's corner.
    POINT p = simwin::CursorPosition();
    // The window's corner is at (100,50), so client (-5,-7) is screen (95,43).
    EXPECT_EQ(p.x, 95);
    EXPECT_EQ(p.y, 43);
    POINT q;
    GetCursorPos(&q);
    EXPECT_EQ(q.x, p.x);
}

TEST_F(SimwinUser, DoubleClicksNeedTheClassStyleTheTimeAndTheDistance)
{
    struct Case {
        const char *name;
        const char *cls;
        DWORD wait;
        int dx, dy;
        UINT second;
    } cases[] = {
        {"quick and still", "Clicker", 100, 0, 0, WM_LBUTTONDBLCLK},
        {"at the time limit", "Clicker", 500, 0, 0, WM_LBUTTONDBLCLK},
        {"too slow", "Clicker", 501, 0, 0, WM_LBUTTONDOWN},
        {"two pixels off", "Clicker", 100, 2, -2, WM_LBUTTONDBLCLK},
        {"three pixels off", "Clicker", 100, 3, 0, WM_LBUTTONDOWN},
        {"class without CS_DBLCLKS", "Recorder", 100, 0, 0, WM_LBUTTONDOWN},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HWND w = Make(c.cls);
        simwin::Pump();
        Log.clear();
        simwin::LeftClick(w, 30, 30);
        simwin::Advance(c.wait);
        simwin::LeftClick(w, 30 + c.dx, 30 + c.dy);
        simwin::Advance(100);
        // A third click starts over.
        simwin::LeftClick(w, 30 + c.dx, 30 + c.dy);
        simwin::Pump();
        std::vector<UINT> presses;
        for (const Seen &s : Log)
            if (s.message != WM_LBUTTONUP && s.message != WM_MOUSEMOVE)
                presses.push_back(s.message);
        // A double click uses up both presses, so the third is a plain one. If the second press
        // was too late or too far, it counts as a first press, and the third, 100 ms later at the
        // same point, completes the pair.
        UINT third = c.second == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : (UINT)WM_LBUTTONDBLCLK;
        if (std::string(c.cls) == "Recorder")
            third = WM_LBUTTONDOWN;
        EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, c.second, third}));
        DestroyWindow(w);
        // The next window appears at the same place, so the clock must pass the 500 ms limit or
        // its first click could pair with the last one here.
        simwin::Advance(1000);
    }
}

TEST_F(SimwinUser, TheCursorTakesTheClassCursorOfTheWindowUnderTheMouse)
{
    HWND w = Make();
    HCURSOR sizing = LoadCursorA(nullptr, IDC_SIZE);
    // SetClassLongA takes a LONG, so the handle is narrowed on the way in. Comparing it with
    // GetCursor below relies on its value fitting.
    SetClassLongA(w, GCL_HCURSOR, (LONG)(LONG_PTR)sizing);
    // Clears the cursor first, so that the one found afterwards must have been set by the mouse
    // move.
    SetCursor(nullptr);
    simwin::MouseMove(w, 5, 5);
    simwin::Pump();
    EXPECT_EQ(GetCursor(), sizing);
    // Not while the mouse is captured.
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    SetClassLongA(w, GCL_HCURSOR, (LONG)(LONG_PTR)arrow);
    SetCapture(w);
    simwin::MouseMove(w, 6, 6);
    simwin::Pump();
    // The class already names the arrow, but the old cursor stays until the first move after the
    // capture is released.
    EXPECT_EQ(GetCursor(), sizing);
    ReleaseCapture();
    simwin::MouseMove(w, 7, 7);
    simwin::Pump();
    EXPECT_EQ(GetCursor(), arrow);
}

TEST_F(SimwinUser, KeyPressQueuesDownCharAndUp)
{
    HWND w = Make();
    simwin::Pump();
    Log.clear();
    simwin::KeyPress(w, VK_RETURN);
    simwin::KeyPress(w, VK_LEFT);
    MSG msg;
    // Pumps by hand so that TranslateMessage is called: it turns the Return key's WM_KEYDOWN into
    // a WM_CHAR, which arrives before the WM_KEYUP. The arrow key has no character, hence three
    // messages plus two.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    ASSERT_EQ(Log.size(), 5u);
    EXPECT_EQ(Log[0].message, (UINT)WM_KEYDOWN);
    EXPECT_EQ(Log[1].message, (UINT)WM_CHAR);
    EXPECT_EQ(Log[1].wParam, (WPARAM)'\r');
    EXPECT_EQ(Log[2].message, (UINT)WM_KEYUP);
    EXPECT_EQ(Log[3].message, (UINT)WM_KEYDOWN);
    EXPECT_EQ(Log[3].wParam, (WPARAM)VK_LEFT);
    EXPECT_EQ(Log[4].message, (UINT)WM_KEYUP);
}

TEST_F(SimwinUser, CaptureTakesTheMouseInItsOwnCoordinates)
{
    HWND a = Make();
    HWND b = CreateWindowExA(0, "Recorder", "B", WS_POPUP | WS_VISIBLE, 400, 300, 50, 50, nullptr,
                             nullptr, nullptr, nullptr);
    simwin::Pump();
    Log.clear();
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(GetCapture(), a);
    simwin::MouseMove(b, 5, 5);
    // Released before anything is pumped, yet the first move still arrives at `a`: the receiver is
    // settled when the input is made and not when it is dispatched.
    ReleaseCapture();
    simwin::MouseMove(b, 5, 5);
    simwin::Pump();
    ASSERT_EQ(Log.size(), 2u);
    EXPECT_EQ(Log[0].window, a);
    // Client (5,5) of `b` is screen (405,305). Less the corner of `a` at (100,50), that is
    // (305,255), which lies outside `a` itself.
    EXPECT_EQ(Log[0].lParam, MAKELPARAM(305, 255));
    EXPECT_EQ(Log[1].window, b);
}

TEST_F(SimwinUser, TheCursorAndTheScreenSize)
{
    struct Case {
        int x, y, expectX, expectY;
    } cases[] = {{100, 120, 100, 120}, {-10, 5000, 0, 479}, {700, -3, 639, 0}};
    for (const Case &c : cases) {
        SetCursorPos(c.x, c.y);
        POINT p;
        GetCursorPos(&p);
        EXPECT_EQ(p.x, c.expectX);
        EXPECT_EQ(p.y, c.expectY);
    }
    SetCursorPos(600, 400);
    // Shrinking the screen pulls the cursor along: (600,400) ends up at the new last pixel,
    // (319,199).
    simwin::SetScreenSize(320, 200);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 200);
    EXPECT_EQ(simwin::CursorPosition().x, 319);
    EXPECT_EQ(simwin::CursorPosition().y, 199);
}

TEST_F(SimwinUser, MaximizedWindowsFillTheWorkAreaThatATestSets)
{
    struct Case {
        RECT set, work, maximized;  // maximized: the work area grown by the frame
    } cases[] = {
        {{0, 0, 640, 460}, {0, 0, 640, 460}, {-4, -4, 644, 464}},
        {{150, 0, 640, 480}, {150, 0, 640, 480}, {146, -4, 644, 484}},
        {{0, 120, 640, 480}, {0, 120, 640, 480}, {-4, 116, 644, 484}},
        {{-50, -10, 900, 700}, {0, 0, 640, 480}, {-4, -4, 644, 484}},  // kept inside the screen
    };
    for (const Case &c : cases) {
        simwin::SetWorkArea(c.set);
        RECT work = {};
        ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
        EXPECT_TRUE(EqualRect(&work, &c.work))
            << work.left << "," << work.top << "," << work.right << "," << work.bottom;
        simwin::WindowSpec window;
        window.title = "Staged";
        HWND staged = simwin::StageWindow(window);
        HWND own = Make("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        // The staged window and the program's own one must follow the same rule, so both are
        // maximized and measured alike.
        for (HWND w : {staged, own}) {
            ShowWindow(w, SW_MAXIMIZE);
            RECT r = simwin::WindowRectOf(w);
            EXPECT_TRUE(EqualRect(&r, &c.maximized))
                << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        }
        simwin::DestroyStagedWindow(staged);
        DestroyWindow(own);
    }
    // A new screen size brings back the taskbar's work area.
    simwin::SetScreenSize(800, 600);
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The default work area leaves out the bottom 20 pixels of the 600 for the taskbar.
    EXPECT_TRUE(work.left == 0 && work.top == 0 && work.right == 800 && work.bottom == 580);
}

// --- Staged foreign windows ---------------------------------------------------------

TEST_F(SimwinUser, StagedWindowsAreTopLevelWindowsLikeAnyOther)
{
    HWND pager = Make("Recorder", WS_POPUP | WS_VISIBLE, nullptr, WS_EX_TOPMOST);
    simwin::WindowSpec staged;
    staged.title = "Editor";
    staged.className = "EditorClass";
    staged.rect = {10, 20, 110, 220};
    HWND editor = simwin::StageWindow(staged);
    // The specification is reused: the class name and rectangle carry over, and just the fields
    // set here differ for the second window.
    staged.title = "Hidden";
    staged.visible = false;
    staged.showCmd = SW_SHOWMINIMIZED;
    HWND hidden = simwin::StageWindow(staged);
    // Staged windows go on top of the windows that are not topmost.
    EXPECT_EQ(simwin::TopLevelWindows(), (std::vector<HWND>{pager, hidden, editor}));
    char text[64];
    EXPECT_EQ(GetWindowTextA(editor, text, sizeof text), 6);
    EXPECT_STREQ(text, "Editor");
    EXPECT_EQ(GetClassNameA(editor, text, sizeof text), 11);
    EXPECT_STREQ(text, "EditorClass");
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_FALSE(IsWindowVisible(hidden));
    // Class name and title are both matched without regard to case.
    EXPECT_EQ(FindWindowA("editorclass", "editor"), editor);
    WINDOWPLACEMENT p = {};
    p.length = sizeof p;
    ASSERT_TRUE(GetWindowPlacement(hidden, &p));
    EXPECT_EQ(p.showCmd, (UINT)SW_SHOWMINIMIZED);
    ASSERT_TRUE(GetWindowPlacement(editor, &p));
    EXPECT_EQ(p.showCmd, (UINT)SW_SHOWNORMAL);

    // Empties the record, so that the two calls below are entries 0 and 1.
    simwin::ClearWindowMoves();
    EXPECT_TRUE(
        SetWindowPos(editor, nullptr, 700, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_TRUE(MoveWindow(editor, 5, 6, 50, 60, TRUE));
    RECT r = simwin::WindowRectOf(editor);
    EXPECT_EQ(r.left, 5);
    // The top of 6 plus the height of 60. WindowMoves, by contrast, keeps the arguments of the
    // calls, including an x of 700 that lies off the screen.
    EXPECT_EQ(r.bottom, 66);
    ASSERT_EQ(simwin::WindowMoves().size(), 2u);
    EXPECT_EQ(simwin::WindowMoves()[0].x, 700);
    EXPECT_EQ(simwin::WindowMoves()[0].flags, (UINT)(SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_EQ(simwin::WindowMoves()[1].window, editor);

    // A foreign window cannot be destroyed from here; the test ends it.
    EXPECT_FALSE(DestroyWindow(editor));
    simwin::DestroyStagedWindow(editor);
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(GetWindowTextA(editor, text, sizeof text), 0);
    EXPECT_EQ(simwin::TopLevelWindows(), (std::vector<HWND>{pager, hidden}));
}

TEST_F(SimwinUser, CaptionBytesEndAtTheFirstNulOrWithTheBytes)
{
    simwin::WindowSpec staged;
    HWND w = simwin::StageWindow(staged);
    char text[8];
    simwin::SetCaptionBytes(w, {'\xff', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
    EXPECT_EQ(GetWindowTextLengthA(w), 9);
    // The buffer of 8 leaves room for 7 of the 9 bytes and the terminator, while the length query
    // reports the full 9.
    EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 7);
    // The literal is split because a hex escape takes in as many hex digits as follow, and the
    // letters a to f would have become part of it.
    EXPECT_STREQ(text, "\xff"
                       "abcdef");
    simwin::SetCaptionBytes(w, {'a', '\0', 'b'});
    EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 1);
}

TEST_F(SimwinUser, EnumerationSurvivesWindowsMadeAndDestroyedByTheHook)
{
    simwin::WindowSpec staged;
    HWND c = simwin::StageWindow(staged);
    HWND b = simwin::StageWindow(staged);
    HWND a = simwin::StageWindow(staged);
    std::vector<HWND> made;
    std::vector<int> indexes;
    // Changes the window list in the middle of an enumeration: at the first window it destroys the
    // next one and puts a new one on top.
    simwin::SetEnumerationHook([&](int index, HWND window) {
        indexes.push_back(index);
        if (window == a) {
            simwin::DestroyStagedWindow(b);
            made.push_back(simwin::StageWindow(staged));
        }
    });
    // Static because the callback is a plain function that cannot capture.
    static std::vector<HWND> delivered;
    struct Collect {
        static BOOL CALLBACK Run(HWND w, LPARAM)
        {
            delivered.push_back(w);
            return TRUE;
        }
    };
    EXPECT_TRUE(EnumWindows(Collect::Run, 0));
    // The destroyed `b` is skipped and takes up no index, and the window made on the way is not
    // delivered, although it now stands at the front of the list.
    EXPECT_EQ(delivered, (std::vector<HWND>{a, c}));
    EXPECT_EQ(indexes, (std::vector<int>{0, 1}));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(simwin::TopLevelWindows().front(), made[0]);
}

// --- Failure injection and counts ------------------------------------------------------

TEST_F(SimwinUser, InjectedFailuresHitTheNamedOperationOnly)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Other";
    // The injection is used up by one matching call, so the same registration succeeds the second
    // time.
    simwin::FailNext(simwin::Op::RegisterClassA, "Other");
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_NE(RegisterClassA(&wc), 0);

    // Two failures for one class. The name matches without regard to case, so "recorder" takes the
    // first. Creating an "Other" window passes and uses up none, and the next "Recorder" takes the
    // second.
    simwin::FailNext(simwin::Op::CreateWindowExA, "Recorder", 2);
    EXPECT_EQ(CreateWindowExA(0, "recorder", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_NE(
        CreateWindowExA(0, "Other", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(CreateWindowExA(0, "Recorder", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_NE(CreateWindowExA(0, "Recorder", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);

    // Without a name the next creation fails whatever its class.
    simwin::FailNext(simwin::Op::CreateWindowExA);
    EXPECT_EQ(
        CreateWindowExA(0, "Other", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_FALSE(simwin::ShouldFail(simwin::Op::CreateWindowExA));
}

// One call of a window-reading operation: its result, the last error and the
// text left in a buffer that held "xxxx".
struct Read {
    int result;
    DWORD error;
    std::string text;
};

Read ReadWith(const char *operation, HWND window)
{
    char buffer[32] = "xxxx";
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    RECT rect = {};
    // Resets the last error, so that the code returned belongs to the call under test and not to
    // an earlier one.
    SetLastError(0);
    // A name that matches no branch ends in the IsWindowVisible call, so a newly tested operation
    // needs a branch of its own.
    std::string op = operation;
    int result;
    if (op == "GetWindowTextA")
        result = GetWindowTextA(window, buffer, sizeof buffer);
    else if (op == "GetClassNameA")
        result = GetClassNameA(window, buffer, sizeof buffer);
    else if (op == "GetWindowPlacement")
        result = GetWindowPlacement(window, &placement);
    else if (op == "GetWindowRect")
        result = GetWindowRect(window, &rect);
    else
        result = IsWindowVisible(window);
    // Braced initialisers are evaluated from left to right, so the error is read before the string
    // is built, whose allocation might change it.
    return {result, GetLastError(), buffer};
}

TEST_F(SimwinUser, InjectedReadFailuresLookLikeAWindowDestroyedMeanwhile)
{
    simwin::WindowSpec staged;
    staged.title = "Foreign";
    staged.className = "ForeignClass";
    HWND foreign = simwin::StageWindow(staged);
    HWND ours = Make();
    // A really destroyed window supplies the expected result, error and buffer text, so the test
    // needs no fixed error codes.
    HWND gone = Make();
    DestroyWindow(gone);
    const char *const operations[] = {"GetWindowTextA", "GetClassNameA", "GetWindowPlacement",
                                      "GetWindowRect", "IsWindowVisible"};
    for (const char *operation : operations) {
        for (HWND window : {foreign, ours}) {
            SCOPED_TRACE(testing::Message()
                         << operation << (window == ours ? " of our window" : " of a staged one"));
            Read dead = ReadWith(operation, gone);
            EXPECT_EQ(dead.result, 0);
            Read healthy = ReadWith(operation, window);
            EXPECT_NE(healthy.result, 0);

            simwin::FailNextNamed(operation);
            Read failed = ReadWith(operation, window);
            EXPECT_EQ(failed.result, 0);
            EXPECT_EQ(failed.error, dead.error);
            EXPECT_EQ(failed.text, dead.text);
            Read again = ReadWith(operation, window);
            EXPECT_EQ(again.result, healthy.result);
            EXPECT_EQ(again.text, healthy.text);

            // The class form waits for a window of that class.
            simwin::FailNextNamed(std::string(operation) + ":ForeignClass");
            // Reading our window succeeds and leaves the injection armed. The first read of the
            // staged window then uses it up, and the second succeeds again.
            EXPECT_NE(ReadWith(operation, ours).result, 0);
            EXPECT_EQ(ReadWith(operation, foreign).result, 0);
            EXPECT_NE(ReadWith(operation, foreign).result, 0);
        }
    }
}

TEST_F(SimwinUser, TheLayerItselfDoesNotUseUpAnInjectedReadFailure)
{
    HWND w = Make("Clicker");
    simwin::FailNext(simwin::Op::GetWindowRect);
    // Hit testing and the test's own view of the rectangle read it inside the layer.
    EXPECT_EQ(simwin::WindowRectOf(w).left, 100);
    simwin::MouseMove(w, 10, 10);
    simwin::Pump();
    // Inside the window, which covers x from 100 to 300 and y from 50 to 200.
    POINT inside = {150, 100};
    EXPECT_EQ(WindowFromPoint(inside), w);
    RECT r;
    // The first direct call by the program takes the failure that was armed before the hit tests,
    // and the one after it works.
    EXPECT_FALSE(GetWindowRect(w, &r));
    EXPECT_TRUE(GetWindowRect(w, &r));
}

TEST_F(SimwinUser, LiveWindowsCountOwnedAndChildWindowsUntilTheirOwnerGoes)
{
    EXPECT_EQ(simwin::LiveWindowCount(), 0);
    HWND owner = Make("Recorder", WS_OVERLAPPEDWINDOW);
    HWND owned = Make("Recorder", WS_POPUP | WS_VISIBLE, owner);
    Make("Recorder", WS_POPUP, owned);
    CreateWindowExA(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, owner, nullptr, nullptr,
                    nullptr);
    simwin::WindowSpec staged;
    simwin::StageWindow(staged);
    // The owner, the popup it owns, the popup owned by that one, and the child. The staged window
    // belongs to no part of this program and is not counted.
    EXPECT_EQ(simwin::LiveWindowCount(), 4);
    SetForegroundWindow(owned);
    DestroyWindow(owned);
    // Destroying the middle popup takes the one it owns with it, leaving the owner and its child.
    EXPECT_EQ(simwin::LiveWindowCount(), 2);
    DestroyWindow(owner);
    EXPECT_EQ(simwin::LiveWindowCount(), 0);
}

TEST_F(SimwinUser, TheForegroundGoesToTheOwnerOfADestroyedWindow)
{
    HWND owner = Make();
    HWND owned = Make("Recorder", WS_POPUP | WS_VISIBLE, owner);
    // A new visible window becomes the foreground window without being asked to.
    EXPECT_EQ(GetForegroundWindow(), owned);
    DestroyWindow(owned);
    EXPECT_EQ(GetForegroundWindow(), owner);
    simwin::SetForeground(nullptr);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
}

TEST_F(SimwinUser, EndProcessClearsWhatTheProgramLeftBehind)
{
    HWND w = Make();
    SetTimer(w, 1, 100, nullptr);
    PostMessageA(w, WM_USER, 0, 0);
    // Together with the timer and the posted message this gives three kinds of leftover that could
    // otherwise reach the next run.
    PostQuitMessage(0);
    simwin::WindowSpec staged;
    HWND foreign = simwin::StageWindow(staged);
    simwin::EndProcess();
    EXPECT_FALSE(IsWindow(w));
    EXPECT_TRUE(IsWindow(foreign));
    EXPECT_EQ(simwin::LiveWindowCount(), 0);
    // The classes went with the process, so the name has to be registered before Make can use it.
    Register("Recorder", 0);
    MSG msg;
    // Must come before the new window is made, whose first paint would be found here. A leftover
    // WM_USER or WM_QUIT would make the peek succeed.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    Make();
    simwin::Advance(1000);
    EXPECT_EQ(Count(WM_TIMER), 0);
}

// --- Classes --------------------------------------------------------------------------

TEST_F(SimwinUser, ClassChangesOutliveTheWindowThatMadeThem)
{
    HWND w = Make();
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HCURSOR cursor = LoadCursorA(nullptr, IDC_SIZE);
    SetClassLongA(w, GCL_HBRBACKGROUND, (LONG)(LONG_PTR)brush);
    // SetClassLongA returns the previous value, here 0, as Register leaves the class without a
    // cursor.
    EXPECT_EQ(SetClassLongA(w, GCL_HCURSOR, (LONG)(LONG_PTR)cursor), 0u);
    EXPECT_EQ((HBRUSH)(LONG_PTR)GetClassLongA(w, GCL_HBRBACKGROUND), brush);
    DestroyWindow(w);
    WNDCLASSA wc;
    ASSERT_TRUE(GetClassInfoA(nullptr, "Recorder", &wc));
    EXPECT_EQ(wc.hbrBackground, brush);
    EXPECT_EQ(wc.hCursor, cursor);
    // A window made later erases with the new brush.
    HWND later = Make();
    simwin::Pump();
    EXPECT_EQ(simwin::WindowPixel(later, 5, 5), RGB(1, 2, 3));
    EXPECT_EQ((HCURSOR)(LONG_PTR)GetClassLongA(later, GCL_HCURSOR), cursor);
    // The window goes before the brush, because its class still uses that brush for erasing.
    DestroyWindow(later);
    DeleteObject(brush);
}

TEST_F(SimwinUser, AClassWithWindowsCannotBeUnregistered)
{
    HWND w = Make();
    EXPECT_FALSE(UnregisterClassA("Recorder", nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(w);
    // Once the last window is gone the class can be removed, and its name is matched without
    // regard to case.
    EXPECT_TRUE(UnregisterClassA("RECORDER", nullptr));
    EXPECT_EQ(CreateWindowExA(0, "Recorder", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    // Succeeds because the name is free again after the class was removed.
    Register("Recorder", 0);
}

// --- Kernel ------------------------------------------------------------------------------

TEST(SimwinKernel, WsprintfFormatsTheWin32Subset)
{
    struct Case {
        std::string expected;
        std::string got;
    };
    char b[1100];
    std::vector<Case> cases;
    // The wsprintfA call is an argument, so it has filled `b` by the time this body runs. The text
    // is copied into the case at once, since the next call overwrites the buffer.
    auto add = [&](const char *expected, int n) {
        cases.push_back({expected, b});
        EXPECT_EQ(n, (int)std::string(expected).size()) << expected;
    };
    add("-5 7", wsprintfA(b, "%d %u", -5, 7u));
    add("ff FF 0xff", wsprintfA(b, "%x %X %#x", 255u, 255u, 255u));
    // The minus sign counts towards the width and goes before the zeros, so -42 in five places
    // becomes -0042.
    add("[    5][5    ][00042][-0042]", wsprintfA(b, "[%5d][%-5d][%05d][%05d]", 5, 5, 42, -42));
    add("abc|ab|(null)", wsprintfA(b, "%s|%.2s|%s", "abc", "abc", (const char *)nullptr));
    add("x%", wsprintfA(b, "%c%%", 'x'));
    add("-7 4294967295 ffffffff",
        wsprintfA(b, "%ld %lu %lx", (LONG)-7, (DWORD)0xFFFFFFFF, (DWORD)0xFFFFFFFF));
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected);
    std::string big(2000, 'a');
    // wsprintfA writes at most 1024 bytes including the terminator, so 2000 characters are cut to
    // 1023. The buffer of 1100 holds that with room to spare.
    EXPECT_EQ(wsprintfA(b, "%s", big.c_str()), 1023);
}

TEST(SimwinKernel, AnsiStringRoutines)
{
    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(lstrlenA("abc"), 3);
    EXPECT_LT(lstrcmpA("abc", "abd"), 0);
    EXPECT_GT(lstrcmpA("b", "a"), 0);
    EXPECT_EQ(lstrcmpA("same", "same"), 0);
    EXPECT_EQ(lstrcmpiA("MiXed", "mixed"), 0);
    char b[8];
    EXPECT_EQ(lstrcpyA(b, "hello"), b);
    EXPECT_STREQ(b, "hello");
    // The count includes the terminator, so 5 leaves four characters. Appending "c!" then makes
    // six, which with the terminator still fit into the 8 bytes.
    lstrcpynA(b, "truncated", 5);
    EXPECT_STREQ(b, "trun");
    lstrcatA(b, "c!");
    EXPECT_STREQ(b, "trunc!");
}

}  // namespace
