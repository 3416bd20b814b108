// Windows whose thread does not answer: no move waits for them, the program
// counts them where they were sent, they land there when they wake, and the
// tray tip says how many do not respond.
#include "pager_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "support/checks.h"

using namespace pagertest;

namespace {

const char PlainTip[] = "Ostrel Virtual Window Manager";

class DeskHung : public PagerTest {
  protected:
    // A hung window and an answering twin at the same place: wherever the
    // twin is, the hung one belongs too.
    struct Pair {
        HWND hung, twin;
    };
    static Pair StagePair(const char *name, RECT rect, DWORD hangMs)
    {
        Pair p;
        p.twin = Stage(std::string(name) + " twin", rect);
        p.hung = Stage(name, rect);
        simwin::HangWindow(p.hung, simwin::Now() + hangMs);
        return p;
    }

    static const WindowRecord *RecordOf(HWND window)
    {
        for (int i = 0; i < WindowTable.Count; i++)
            if (WindowTable.Records[i].Handle == window)
                return &WindowTable.Records[i];
        return nullptr;
    }

    // The pager's right press on a cell, as the user makes it.
    static void RightPressCell(Quadrant q)
    {
        RECT client = {};
        GetClientRect(Pager.PagerWindow, &client);
        int x = (2 * q.Column + 1) * client.right / (2 * DeskGeometry.Columns);
        int y = (2 * q.Row + 1) * client.bottom / (2 * DeskGeometry.Rows);
        simwin::MouseButton(Pager.PagerWindow, WM_RBUTTONDOWN, x, y);
        simwin::Pump();
    }

    static std::string Tip()
    {
        std::vector<simwin::TrayIcon> icons = simwin::TrayIcons();
        return icons.size() == 1 ? icons[0].tip : "(" + std::to_string(icons.size()) + " icons)";
    }

    static POINT TopLeft(HWND window)
    {
        RECT r = simwin::WindowRectOf(window);
        return POINT{r.left, r.top};
    }
};

TEST_F(DeskHung, OneHungWindowAmongTenHoldsNoSwitchUp)
{
    std::vector<HWND> answering;
    for (int i = 0; i < 9; i++)
        answering.push_back(
            Stage("Answering " + std::to_string(i), RECT{20 + 30 * i, 40, 220 + 30 * i, 200}));
    HWND hung = Stage("Hung", RECT{100, 100, 300, 250});
    StartPager();
    simwin::HangWindow(hung, simwin::Now() + 20000);

    DWORD before = simwin::Now();
    RightPressCell(Quadrant{1, 1});
    EXPECT_LE(simwin::Now() - before, 100u);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    for (int i = 0; i < 9; i++)
        EXPECT_AT(answering[i], 20 + 30 * i - 640, 40 - 480);
    // Not there yet, but counted and drawn there.
    EXPECT_AT(hung, 100, 100);
    const WindowRecord *record = RecordOf(hung);
    ASSERT_NE(record, nullptr);
    EXPECT_RECT(record->Rect, -540, -380, -340, -230);

    // The pager goes on ticking and scanning meanwhile; the table holds still.
    simwin::Advance(5000);
    ASSERT_NE(RecordOf(hung), nullptr);
    EXPECT_EQ(RecordOf(hung)->Rect.left, -540);
    EXPECT_EQ(WindowTable.Count, 10);
    EXPECT_EQ(ScanWindows(0), -1) << "a scan sees no change";

    simwin::Advance(15100);
    EXPECT_AT(hung, -540, -380);
    EXPECT_EQ(OutstandingMoves.Count, 0);
}

// Switches during a hang, by the pager, with pauses between them or none:
// each hung window ends exactly where its answering twin ends, and the table
// has it there at every step.
struct BurstCase {
    const char *name;
    std::vector<Quadrant> targets;
    DWORD gapMs;
};

class DeskHungBurst : public DeskHung, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(DeskHungBurst, HungWindowsEndWhereTheSwitchesWouldHavePutThem)
{
    const BurstCase &c = GetParam();
    HWND plain = Stage("Plain", RECT{50, 300, 250, 400});
    Pair early = StagePair("Early", RECT{100, 100, 300, 250}, 700);  // wakes during the burst
    Pair late = StagePair("Late", RECT{700, 150, 900, 300}, 4000);   // in quadrant (1, 0)
    StartPager();

    for (const Quadrant &target : c.targets) {
        SCOPED_TRACE(testing::Message()
                     << "to " << target.Column << "," << target.Row << " at " << simwin::Now());
        DWORD before = simwin::Now();
        RightPressCell(target);
        EXPECT_LE(simwin::Now() - before, 100u);
        for (const Pair &p : {early, late}) {
            const WindowRecord *hung = RecordOf(p.hung), *twin = RecordOf(p.twin);
            ASSERT_NE(hung, nullptr);
            ASSERT_NE(twin, nullptr);
            EXPECT_RECT(hung->Rect, twin->Rect.left, twin->Rect.top, twin->Rect.right,
                        twin->Rect.bottom);
        }
        simwin::Advance(c.gapMs);
    }
    simwin::Advance(4500);

    const Quadrant last = c.targets.back();
    const int dx = -640 * last.Column, dy = -480 * last.Row;
    EXPECT_AT(plain, 50 + dx, 300 + dy);
    for (const Pair &p : {early, late}) {
        POINT twin = TopLeft(p.twin);
        EXPECT_AT(p.hung, twin.x, twin.y);
    }
    EXPECT_AT(early.twin, 100 + dx, 100 + dy);
    EXPECT_AT(late.twin, 700 + dx, 150 + dy);
    EXPECT_EQ(OutstandingMoves.Count, 0);
    EXPECT_EQ(WindowTable.Count, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, DeskHungBurst,
    ::testing::Values(
        BurstCase{"ThreeSwitches", {{1, 0}, {1, 1}, {0, 1}}, 200},
        BurstCase{"ThereAndBack", {{1, 1}, {0, 0}}, 0},
        BurstCase{"TenWithinASecond",
                  {{1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 0}, {1, 1}},
                  90},
        BurstCase{"TenAtOnce",
                  {{1, 0}, {0, 0}, {1, 1}, {0, 1}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}, {0, 1}},
                  0}),
    [](const ::testing::TestParamInfo<BurstCase> &info) { return std::string(info.param.name); });

// Following the foreground window to a hung window's quadrant: the tick's
// switch is not held up (Advance ends on time only if nothing waited).
TEST_F(DeskHung, FollowingTheForegroundWindowIsNotHeldUp)
{
    HWND answering = Stage("Answering", RECT{100, 100, 300, 250});
    ASSERT_NE(StartProgram(), nullptr);
    simwin::Advance(200);
    // A new window of another program, in quadrant (1, 0), that hangs.
    HWND hung = Stage("Hung", RECT{700, 100, 900, 250});
    simwin::HangWindow(hung, simwin::Now() + 3000);
    simwin::SetForeground(hung);

    DWORD before = simwin::Now();
    simwin::Advance(150);
    EXPECT_EQ(simwin::Now() - before, 150u);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    EXPECT_AT(answering, -540, 100);
    EXPECT_AT(hung, 700, 100);
    simwin::Advance(3000);
    EXPECT_AT(hung, 60, 100);
    StopProgram();
}

TEST_F(DeskHung, BoxDropOnAHungWindowLandsWhenItWakes)
{
    HWND hung = Stage("Hung", RECT{100, 100, 300, 250});
    HWND above = Stage("Above", RECT{400, 300, 600, 450});
    StartPager();
    Paint();
    simwin::HangWindow(hung, simwin::Now() + 3000);

    DWORD before = simwin::Now();
    simwin::MouseButton(Pager.PagerWindow, WM_LBUTTONDOWN, 20, 20);
    simwin::Pump();
    simwin::MouseMove(Pager.PagerWindow, 30, 25);
    simwin::Pump();
    simwin::MouseButton(Pager.PagerWindow, WM_LBUTTONUP, 30, 25);
    simwin::Pump();
    EXPECT_LE(simwin::Now() - before, 100u);
    EXPECT_AT(hung, 100, 100);
    ASSERT_NE(RecordOf(hung), nullptr);
    EXPECT_EQ(RecordOf(hung)->Rect.left, 180);
    EXPECT_EQ(RecordOf(hung)->Rect.top, 140);

    simwin::Advance(3100);
    // Raised at the press and moved at the release, in that order.
    EXPECT_AT(hung, 180, 140);
    std::vector<HWND> z = simwin::TopLevelWindows();
    auto at = [&](HWND w) { return std::find(z.begin(), z.end(), w) - z.begin(); };
    EXPECT_LT(at(hung), at(above));
}

TEST_F(DeskHung, TrayTipCountsTheWindowsThatDoNotRespond)
{
    HWND first = Stage("First", RECT{100, 100, 300, 250});
    HWND second = Stage("Second", RECT{150, 120, 350, 270});
    Stage("Answering", RECT{200, 140, 400, 290});
    ASSERT_NE(StartProgram(), nullptr);
    ASSERT_EQ(Tip(), PlainTip);
    simwin::HangWindow(first, simwin::Now() + 3000);
    simwin::HangWindow(second, simwin::Now() + 6000);

    SwitchToQuadrant(Quadrant{1, 0});
    simwin::Advance(300);
    EXPECT_EQ(Tip(), PlainTip) << "too early to tell";
    simwin::Advance(800);
    EXPECT_EQ(Tip(), "Ostrel Virtual Window Manager - 2 windows not responding");
    EXPECT_EQ(NotRespondingCount(), 2);
    // Sent back where they stand, they are still counted.
    SwitchToQuadrant(Quadrant{0, 0});
    simwin::Advance(600);
    EXPECT_EQ(Tip(), "Ostrel Virtual Window Manager - 2 windows not responding");

    // The first wakes at 3000 ms, the second at 6000 ms: the tip follows
    // their answers at once.
    simwin::Advance(3000 - 1700 + 10);
    EXPECT_EQ(Tip(), "Ostrel Virtual Window Manager - 1 window not responding");
    simwin::Advance(3000);
    EXPECT_EQ(Tip(), PlainTip);
    EXPECT_AT(first, 100, 100);
    EXPECT_AT(second, 150, 120);
    StopProgram();
}

// Turned off during a hang: gathered when it wakes, and the tip clears with
// its answer, though nothing scans while the manager is off.
TEST_F(DeskHung, TurnOffDuringAHangGathersItWhenItWakes)
{
    HWND hung = Stage("Hung", RECT{700, 100, 900, 250});  // in quadrant (1, 0)
    ASSERT_NE(StartProgram(), nullptr);
    SwitchToQuadrant(Quadrant{1, 1});
    simwin::Advance(100);
    simwin::HangWindow(hung, simwin::Now() + 3000);
    SwitchToQuadrant(Quadrant{0, 1});
    simwin::Advance(1000);
    ASSERT_EQ(Tip(), "Ostrel Virtual Window Manager - 1 window not responding");

    DWORD before = simwin::Now();
    OnCommand(App.MainWindow, CMD_TURN_ON_OFF, 0, 0);
    EXPECT_LE(simwin::Now() - before, 100u);
    ASSERT_EQ(Pager.PagerState, PagerNone);
    EXPECT_AT(hung, 60, -380);
    simwin::Advance(2000);
    EXPECT_AT(hung, 60, 100);
    EXPECT_EQ(Tip(), PlainTip);
    StopProgram();
}

TEST_F(DeskHung, ClosedHungWindowIsForgotten)
{
    HWND hung = Stage("Hung", RECT{100, 100, 300, 250});
    ASSERT_NE(StartProgram(), nullptr);
    simwin::HangWindow(hung, simwin::Now() + 60000);
    SwitchToQuadrant(Quadrant{1, 1});
    simwin::Advance(1100);
    ASSERT_EQ(NotRespondingCount(), 1);
    simwin::DestroyStagedWindow(hung);
    simwin::Advance(600);
    EXPECT_EQ(NotRespondingCount(), 0);
    EXPECT_EQ(OutstandingMoves.Count, 0);
    EXPECT_EQ(Tip(), PlainTip);
    StopProgram();
}

// A window that answers takes its move at once, and its answer settles it:
// moved by the user right after, it is where the user put it, not where the
// program sent it.
TEST_F(DeskHung, AnsweringWindowMovedRightAfterASwitchIsWhereTheUserPutIt)
{
    HWND window = Stage("Answering", RECT{100, 100, 300, 250});
    ASSERT_NE(StartProgram(), nullptr);
    // Its thread takes the move a moment after the switch has scanned.
    simwin::HangWindow(window, simwin::Now() + 5);
    SwitchToQuadrant(Quadrant{1, 0});
    EXPECT_AT(window, 100, 100);
    simwin::Advance(10);
    EXPECT_AT(window, -540, 100);
    SetWindowPos(window, nullptr, 200, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    simwin::Advance(600);
    ASSERT_NE(RecordOf(window), nullptr);
    EXPECT_EQ(RecordOf(window)->Rect.left, 200);
    EXPECT_EQ(RecordOf(window)->Rect.top, 300);
    SwitchToQuadrant(Quadrant{0, 0});
    EXPECT_AT(window, 840, 300);
    StopProgram();
}

// Quit and the end of the session finish at once; a hung window sent
// elsewhere before lands gathered when it wakes, after the program has ended.
struct EndCase {
    const char *name;
    bool endOfSession;
};

class DeskHungEnd : public DeskHung, public ::testing::WithParamInterface<EndCase> {};

TEST_P(DeskHungEnd, HungWindowsLandGatheredAfterTheProgramEnded)
{
    const EndCase &c = GetParam();
    std::vector<Pair> pairs = {StagePair("Right", RECT{700, 100, 900, 250}, 5000),
                               StagePair("Below", RECT{150, 600, 350, 700}, 5000)};
    DWORD start = simwin::Now(), asked = 0, done = 0;
    RunWinMain({
        {100,
         [] {
             SwitchToQuadrant(Quadrant{1, 1});
         }},
        {300,
         [&] {
             asked = simwin::Now();
             if (c.endOfSession) {
                 SendMessageA(App.MainWindow, WM_QUERYENDSESSION, 0, 0);
                 done = simwin::Now();
                 // The session ends: the process goes with it.
                 PostQuitMessage(0);
             } else {
                 ChooseTrayCommand(CMD_QUIT);
             }
         }},
    });
    if (!c.endOfSession)
        done = simwin::Now();
    EXPECT_GT(asked, start);
    EXPECT_LE(done - asked, 1000u);
    simwin::EndProcess();
    for (const Pair &p : pairs) {
        POINT hung = TopLeft(p.hung), twin = TopLeft(p.twin);
        EXPECT_TRUE(hung.x != twin.x || hung.y != twin.y) << "still asleep";
    }
    simwin::Advance(5000);
    EXPECT_AT(pairs[0].twin, 60, 100);
    EXPECT_AT(pairs[1].twin, 150, 120);
    for (const Pair &p : pairs) {
        POINT twin = TopLeft(p.twin);
        EXPECT_AT(p.hung, twin.x, twin.y);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, DeskHungEnd,
                         ::testing::Values(EndCase{"Quit", false}, EndCase{"EndOfSession", true}),
                         [](const ::testing::TestParamInfo<EndCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace

namespace {

// A switch, by the pager or at the screen edge, enumerates nothing: the table
// already has every window where it was sent, and the pager draws it there;
// the next tick rescans once, and then settles the windows that landed.
enum SwitchSource { ByPager, ByEdge };

struct SourceCase {
    const char *name;
    SwitchSource source;
};

class DeskSwitchRescan : public DeskHung, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(DeskSwitchRescan, TableMovesAtOnceAndTheNextTickRescans)
{
    HWND answering = Stage("Answering", RECT{100, 100, 300, 250});
    HWND hung = Stage("Hung", RECT{200, 150, 400, 300});
    StartPager();
    ScanWindows();
    Paint();
    simwin::HangWindow(hung, simwin::Now() + 3000);
    CountScans();

    if (GetParam().source == ByPager) {
        RightPressCell(Quadrant{1, 0});
    } else {
        // A tick with the cursor resting at the right edge, not a scanning one.
        Settings.AQSOn = 1;
        Settings.AQSSensitivity = 0;
        Pager.ScanTickCounter = 0;
        Pager.LastForeground = GetForegroundWindow();
        simwin::SetCursorPosition(DeskGeometry.ScreenW - 1, 240);
        Pager.CursorPos = simwin::CursorPosition();
        Tick(1);
    }
    ASSERT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    EXPECT_EQ(scans, 0);
    EXPECT_AT(answering, -540, 100);
    EXPECT_AT(hung, 200, 150);
    ASSERT_NE(RecordOf(answering), nullptr);
    ASSERT_NE(RecordOf(hung), nullptr);
    EXPECT_RECT(RecordOf(answering)->Rect, -540, 100, -340, 250);
    EXPECT_RECT(RecordOf(hung)->Rect, -440, 150, -240, 300);
    RECT update;
    // (The press's own message loop has painted it already.)
    if (GetParam().source == ByEdge) {
        EXPECT_TRUE(GetUpdateRect(Pager.PagerWindow, &update, FALSE))
            << "drawn from the moved table";
    }
    Paint();

    Tick(1);
    EXPECT_EQ(scans, 1);
    EXPECT_RECT(RecordOf(answering)->Rect, -540, 100, -340, 250);
    EXPECT_RECT(RecordOf(hung)->Rect, -440, 150, -240, 300);
    EXPECT_FALSE(GetUpdateRect(Pager.PagerWindow, &update, FALSE))
        << "the rescan found what was drawn";
    // The window that landed is settled; the hung one is asked for its answer.
    ASSERT_EQ(OutstandingMoves.Count, 1);
    EXPECT_EQ(OutstandingMoves.Entries[0].Handle, hung);
    EXPECT_EQ(OutstandingMoves.Entries[0].ProbedSerial, OutstandingMoves.Entries[0].Serial);
    Tick(1);
    EXPECT_EQ(scans, 1) << "one rescan only";

    simwin::Advance(3100);
    EXPECT_AT(hung, -440, 150);
    EXPECT_EQ(OutstandingMoves.Count, 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, DeskSwitchRescan,
                         ::testing::Values(SourceCase{"ByPager", ByPager},
                                           SourceCase{"ByEdge", ByEdge}),
                         [](const ::testing::TestParamInfo<SourceCase> &info) {
                             return std::string(info.param.name);
                         });

// What the scan after the switches makes of a window's outstanding move: one
// found at its target is settled unless it stood there before; one found
// elsewhere than it stood after one move was moved since; any other is
// counted at its target and asked for its answer. Either way the window
// ends, and the table has it, where the switches (or the user) put it.
struct SettleCase {
    const char *name;
    bool hung;
    std::vector<Quadrant> switches;
    bool userMoves;   // to (20, 30) after the switches
    int outstanding;  // after the scan
    POINT at;         // in the table after the scan, and in the end
};

class DeskSwitchSettle : public DeskHung, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(DeskSwitchSettle, ScanSettlesOnlyWhatHasLanded)
{
    const SettleCase &c = GetParam();
    HWND window = Stage("Window", RECT{100, 100, 300, 250});
    StartPager();
    ScanWindows();
    if (c.hung)
        simwin::HangWindow(window, simwin::Now() + 3000);
    for (const Quadrant &q : c.switches)
        SwitchToQuadrant(q);
    if (c.userMoves)
        SetWindowPos(window, nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    ScanWindows();
    ASSERT_NE(RecordOf(window), nullptr);
    EXPECT_EQ(RecordOf(window)->Rect.left, c.at.x);
    EXPECT_EQ(RecordOf(window)->Rect.top, c.at.y);
    EXPECT_EQ(OutstandingMoves.Count, c.outstanding);
    for (int i = 0; i < OutstandingMoves.Count; i++)
        EXPECT_EQ(OutstandingMoves.Entries[i].ProbedSerial, OutstandingMoves.Entries[i].Serial);

    simwin::Advance(3100);
    EXPECT_EQ(OutstandingMoves.Count, 0);
    EXPECT_AT(window, c.at.x, c.at.y);
    ScanWindows();
    EXPECT_EQ(RecordOf(window)->Rect.left, c.at.x);
    EXPECT_EQ(RecordOf(window)->Rect.top, c.at.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeskSwitchSettle,
    ::testing::Values(
        SettleCase{"AnsweringLanded", false, {{1, 0}}, false, 0, {-540, 100}},
        SettleCase{"AnsweringMovedByTheUser", false, {{1, 0}}, true, 0, {20, 30}},
        SettleCase{"AnsweringThereAndBack", false, {{1, 0}, {0, 0}}, false, 1, {100, 100}},
        SettleCase{"AnsweringTwoSwitches", false, {{1, 0}, {1, 1}}, false, 0, {-540, -380}},
        SettleCase{"HungOneSwitch", true, {{1, 0}}, false, 1, {-540, 100}},
        SettleCase{"HungThereAndBack", true, {{1, 0}, {0, 0}}, false, 1, {100, 100}},
        SettleCase{"HungTwoSwitches", true, {{1, 0}, {1, 1}}, false, 1, {-540, -380}}),
    [](const ::testing::TestParamInfo<SettleCase> &info) { return std::string(info.param.name); });

// Turned off right after a switch, before any scan: gathering asks every
// window for its answer, so no outstanding move is left behind.
TEST_F(DeskHung, TurnOffRightAfterASwitchLeavesNoMoveOutstanding)
{
    HWND hung = Stage("Hung", RECT{100, 100, 300, 250});
    Stage("Answering", RECT{150, 120, 350, 270});
    ASSERT_NE(StartProgram(), nullptr);
    simwin::Advance(200);
    simwin::HangWindow(hung, simwin::Now() + 2000);
    SwitchToQuadrant(Quadrant{1, 1});
    OnCommand(App.MainWindow, CMD_TURN_ON_OFF, 0, 0);
    ASSERT_EQ(Pager.PagerState, PagerNone);
    simwin::Advance(2100);
    EXPECT_AT(hung, 100, 100);
    EXPECT_EQ(OutstandingMoves.Count, 0);
    EXPECT_EQ(Tip(), PlainTip);
    StopProgram();
}

}  // namespace
