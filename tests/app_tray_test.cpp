// The tray icon: what a click on it does, and its picture following the
// active quadrant.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/program.h"

namespace {

// --- Clicks on the icon ----------------------------------------------------------

class AppTray : public ::testing::Test {
  protected:
    // Program state is global and outlives a test, so each test starts by resetting it.
    // StartProgram is left to the tests, because settings and windows have to be staged before it
    // runs.
    void SetUp() override
    {
        ResetProgramState();
        // An empty desktop is enough for most tests here. Those that need windows call UseDesktop
        // again with a list of them before they start the program.
        UseDesktop(1024, 768);
    }
};

// The same press toggles: which way it goes depends on PagerState at that moment, so two presses
// must end where they began.
TEST_F(AppTray, LeftClicksHideAndShowThePager)
{
    ASSERT_NE(StartProgram(), nullptr);
    ASSERT_EQ(Pager.PagerState, PagerShown);
    // The handle is kept to show at the end that the pager was hidden and shown again, not
    // destroyed and created anew.
    HWND pager = Pager.PagerWindow;

    simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    EXPECT_EQ(Pager.PagerState, PagerHidden);
    EXPECT_FALSE(IsWindowVisible(pager));
    // StartSeen follows the visibility at once, without waiting for the program to stop.
    EXPECT_EQ(Settings.StartSeen, 0);

    simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    EXPECT_EQ(Pager.PagerState, PagerShown);
    EXPECT_TRUE(IsWindowVisible(pager));
    EXPECT_EQ(Settings.StartSeen, 1);
    EXPECT_EQ(Pager.PagerWindow, pager);
    EXPECT_TRUE(simwin::MessageBoxes().empty());
}

// With PagerState at PagerNone there is no window to show or hide. The click must end in exactly
// one message box and must neither create a pager nor turn the program on.
TEST_F(AppTray, LeftClickWhileTurnedOffOnlyComplains)
{
    ASSERT_NE(StartProgram(), nullptr);
    // The command handler is called directly, which gets the program turned off without going
    // through the tray menu.
    OnCommand(App.MainWindow, CMD_TURN_ON_OFF, 0, 0);
    ASSERT_EQ(Pager.PagerState, PagerNone);

    simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    ASSERT_EQ(simwin::MessageBoxes().size(), 1u);
    const simwin::MessageBoxRecord &box = simwin::MessageBoxes()[0];
    EXPECT_EQ(box.text, "You must first activate the Virtual Window Manager.");
    EXPECT_EQ(box.caption, "VOV Error");
    EXPECT_EQ(box.type, (UINT)MB_OK);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(Pager.PagerState, PagerNone);
    EXPECT_EQ(Pager.PagerWindow, nullptr);
    // 301 is the picture while turned off, whatever the quadrant; the complaint must not disturb
    // it.
    EXPECT_EQ(TrayPictureId(), 301);
}

TEST_F(AppTray, RightPressOpensTheMenuAtTheCursor)
{
    ASSERT_NE(StartProgram(), nullptr);
    // A point near the bottom right corner of the 1024x768 screen, where a tray usually is. With
    // the bottom and right alignment flags the menu extends up and to the left from it, so it
    // stays on the screen.
    simwin::SetCursorPosition(1000, 760);
    simwin::ClickTrayIcon(TrayIconId, WM_RBUTTONDOWN);
    ASSERT_EQ(simwin::TrackedMenus().size(), 1u);
    const simwin::TrackedMenu &tracked = simwin::TrackedMenus()[0];
    EXPECT_EQ(tracked.menu, TrayMenus.MainTrayMenu);
    EXPECT_EQ(tracked.flags, (UINT)(TPM_BOTTOMALIGN | TPM_RIGHTALIGN));
    EXPECT_EQ(tracked.x, 1000);
    EXPECT_EQ(tracked.y, 760);
    EXPECT_EQ(tracked.owner, App.MainWindow);
    // Windows closes a popup menu on a click elsewhere only if its owner is the foreground window,
    // so the main window has to come to the front for the menu.
    EXPECT_EQ(GetForegroundWindow(), App.MainWindow);
}

TEST_F(AppTray, OtherMouseMessagesDoNothing)
{
    ASSERT_NE(StartProgram(), nullptr);
    // A real click also sends the button's release, and a double click sends a second press as
    // WM_LBUTTONDBLCLK. If the release toggled too, one click would hide the pager and show it
    // straight away again.
    const UINT messages[] = {WM_LBUTTONUP,     WM_RBUTTONUP,     WM_MOUSEMOVE,
                             WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDOWN};
    for (UINT message : messages)
        simwin::ClickTrayIcon(TrayIconId, message);
    // Anything the messages might have posted is handled here, so the checks below also cover
    // delayed effects.
    simwin::Pump();
    EXPECT_TRUE(simwin::TrackedMenus().empty());
    EXPECT_TRUE(simwin::MessageBoxes().empty());
    EXPECT_EQ(Pager.PagerState, PagerShown);
    // Only the press builds the menus.
    EXPECT_EQ(TrayMenus.MainTrayMenu, nullptr);
}

TEST_F(AppTray, SwitchingChangesThePictureOnceTheSwitchIsOver)
{
    // Staged before the start, which reads the grid: 3 rows of 2 columns.
    StageStoredSettings({{"Rows", 3}, {"Columns", 2}});
    ASSERT_NE(StartProgram(), nullptr);
    EXPECT_EQ(TrayPictureId(), 8);
    // Quadrant takes the column first, then the row. The ids expected in this grid fit 8 - Column
    // - 2 * Row: (1,2) gives 8 - 1 - 4 = 3, and (0,1) gives 8 - 0 - 2 = 6.
    SwitchToQuadrant(Quadrant{1, 2});
    simwin::Pump();
    EXPECT_EQ(TrayPictureId(), 3);
    SwitchToQuadrant(Quadrant{0, 1});
    simwin::Pump();
    EXPECT_EQ(TrayPictureId(), 6);
}

// --- The picture after a burst of switches -----------------------------------

struct BurstCase {
    const char *name;
    // Must not be empty: the test takes its expected picture from the last element.
    std::vector<Quadrant> switches;
};

// Found by GoogleTest through the argument's namespace, so a failure prints the case's name
// instead of the raw bytes of the struct.
void PrintTo(const BurstCase &c, std::ostream *os)
{
    *os << c.name;
}

class AppTrayBurst : public AppTray, public ::testing::WithParamInterface<BurstCase> {};

// The shell is asked once per burst, for the quadrant the burst ends in; the
// pager's cell and the session follow every switch before any input.
TEST_P(AppTrayBurst, OneUpdateWithTheLastQuadrant)
{
    StageStoredSettings({{"Rows", 3}, {"Columns", 2}});
    ASSERT_NE(StartProgram(), nullptr);
    // Handles whatever the start left in the queue, so that it is not counted as an update of the
    // first burst.
    simwin::Pump();
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        // Read anew in each round, since a round adds two updates: one for the burst and one for
        // the return to (0,0).
        int before = simwin::TrayCallCount(NIM_MODIFY);
        int picture = TrayPictureId();
        for (Quadrant q : GetParam().switches) {
            SwitchToQuadrant(q);
            // Checked after every switch and before any pumping: for (1,2) the cell starts at one
            // cell width and two cell heights.
            EXPECT_EQ(Pager.ActiveCellRect.left, q.Column * Pager.CellW);
            EXPECT_EQ(Pager.ActiveCellRect.top, q.Row * Pager.CellH);
        }
        // Nothing waits on the shell inside the switches.
        EXPECT_EQ(simwin::TrayCallCount(NIM_MODIFY), before);
        EXPECT_EQ(TrayPictureId(), picture);
        simwin::Pump();
        Quadrant last = GetParam().switches.back();
        // One more call however long the burst was, so ten switches cost the shell no more than
        // one.
        EXPECT_EQ(simwin::TrayCallCount(NIM_MODIFY), before + 1);
        EXPECT_EQ(TrayPictureId(), TrayIconIdFor(3, 2, last));
        EXPECT_EQ(SessionDword("ActiveColumn"), (DWORD)last.Column);
        EXPECT_EQ(SessionDword("ActiveRow"), (DWORD)last.Row);
        // Back to the start for the second round: a fresh burst posts again.
        SwitchToQuadrant(Quadrant{0, 0});
        simwin::Pump();
        EXPECT_EQ(TrayPictureId(), 8);
        EXPECT_EQ(simwin::TrayCallCount(NIM_MODIFY), before + 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, AppTrayBurst,
    ::testing::Values(BurstCase{"One", {Quadrant{1, 2}}},
                      BurstCase{"Ten",
                                {Quadrant{1, 0}, Quadrant{1, 1}, Quadrant{0, 1}, Quadrant{0, 2},
                                 Quadrant{1, 2}, Quadrant{0, 0}, Quadrant{1, 1}, Quadrant{1, 0},
                                 Quadrant{0, 2}, Quadrant{1, 2}}},
                      // The burst ends where it began: the picture is set anyway, to that one.
                      BurstCase{"BackAndForth", {Quadrant{1, 0}, Quadrant{0, 0}, Quadrant{1, 0}}}),
    [](const ::testing::TestParamInfo<BurstCase> &info) { return std::string(info.param.name); });

// --- Every way of switching ---------------------------------------------------

struct SwitchPathCase {
    const char *name;
    std::function<void(HWND away)> act;  // `away`: a window shown in quadrant (1,0)
    Quadrant expected;
    bool ticks;  // the switch comes from the pager's tick, in virtual time
};

void PrintTo(const SwitchPathCase &c, std::ostream *os)
{
    *os << c.name;
}

class AppTraySwitchPath : public AppTray, public ::testing::WithParamInterface<SwitchPathCase> {};

// Each way into another quadrant leaves the picture to one update after it.
TEST_P(AppTraySwitchPath, SetsThePictureOnceAfterTheSwitch)
{
    // The second window lies one screen width to the right: 1124 - 1024 = 100, so it has the place
    // in quadrant (1,0) that the first has in (0,0).
    std::vector<HWND> staged = UseDesktop(1024, 768,
                                          {{"Here", "EditorClass", {100, 120, 400, 300}},
                                           {"Away", "EditorClass", {1124, 120, 1400, 300}}});
    ASSERT_NE(StartProgram(), nullptr);
    simwin::SetForeground(staged[0]);
    // Lets the ticks run with the window of quadrant (0,0) in front, so the count and the picture
    // taken next belong to a settled program.
    simwin::Advance(600);
    int before = simwin::TrayCallCount(NIM_MODIFY);
    ASSERT_EQ(TrayPictureId(), 28);

    GetParam().act(staged[1]);
    const Quadrant q = GetParam().expected;
    // A switch made inside a call that pumped nothing (a message sent to the
    // pager) has not asked the shell yet; the ticks pump as they go.
    if (!GetParam().ticks) {
        EXPECT_EQ(simwin::TrayCallCount(NIM_MODIFY), before);
        EXPECT_EQ(TrayPictureId(), 28);
    }
    simwin::Pump();
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, q.Column);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, q.Row);
    EXPECT_EQ(TrayPictureId(), TrayIconIdFor(2, 2, q));
    // Holds for the ticking cases too, where the update may have been handled inside act: the
    // total counts, not the moment.
    EXPECT_EQ(simwin::TrayCallCount(NIM_MODIFY), before + 1);
    EXPECT_EQ(SessionDword("ActiveColumn"), (DWORD)q.Column);
    EXPECT_EQ(SessionDword("ActiveRow"), (DWORD)q.Row);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AppTraySwitchPath,
    ::testing::Values(
        SwitchPathCase{"PagerRightClick",
                       [](HWND) {
                           // Three quarters of the width and height fall in the second column and
                           // second row of the 2x2 grid, whatever the pager's size.
                           RECT client = {};
                           GetClientRect(Pager.PagerWindow, &client);
                           simwin::MouseButton(Pager.PagerWindow, WM_RBUTTONDOWN,
                                               3 * client.right / 4, 3 * client.bottom / 4);
                       },
                       Quadrant{1, 1}, false},
        SwitchPathCase{"Hotkey", [](HWND) { simwin::PressHotkey(MOD_CONTROL | MOD_ALT, VK_RIGHT); },
                       Quadrant{1, 0}, false},
        SwitchPathCase{
            "Carrying",
            [](HWND) { simwin::PressHotkey(MOD_CONTROL | MOD_ALT | MOD_SHIFT, VK_DOWN); },
            Quadrant{0, 1}, false},
        SwitchPathCase{"Wheel",
                       [](HWND) {
                           RECT client = {};
                           GetClientRect(Pager.PagerWindow, &client);
                           simwin::MouseWheel(Pager.PagerWindow, client.right / 2,
                                              client.bottom / 2, -WHEEL_DELTA);
                       },
                       Quadrant{1, 0}, false},
        SwitchPathCase{"MotionSwitching",
                       [](HWND) {
                           // The cursor first rests well inside the screen, then moves to x =
                           // 1023, the last pixel column of a 1024 wide screen, and stays there
                           // until the ticks switch to the right.
                           Settings.AQSOn = 1;
                           Settings.AQSSensitivity = 0;
                           simwin::SetCursorPosition(600, 300);
                           simwin::Advance(200);
                           simwin::SetCursorPosition(1023, 300);
                           simwin::Advance(150);
                       },
                       Quadrant{1, 0}, true},
        SwitchPathCase{"Following",
                       [](HWND away) {
                           // Only the foreground changes; the switch follows from a later tick
                           // that finds this window in quadrant (1,0).
                           simwin::SetForeground(away);
                           simwin::Advance(150);
                       },
                       Quadrant{1, 0}, true}),
    [](const ::testing::TestParamInfo<SwitchPathCase> &info) {
        // Becomes part of the test's name, so it must be unique within the suite and hold only
        // letters, digits and underscores.
        return std::string(info.param.name);
    });

// An update posted by a switch can outlive the state it was posted in. Its handler must go by the
// state at the time it runs, or it would put a quadrant's picture over the turned-off one.
TEST_F(AppTray, APendingPictureAfterTurnOffKeepsTheTurnedOffOne)
{
    UseDesktop(1024, 768, {{"Editor", "EditorClass", {100, 120, 400, 300}}});
    ASSERT_NE(StartProgram(), nullptr);
    SwitchToQuadrant(Quadrant{1, 1});
    // Turned off before the switch's update is handled.
    OnCommand(App.MainWindow, CMD_TURN_ON_OFF, 0, 0);
    ASSERT_FALSE(TrayMenus.Enabled);
    // Counted after turning off, so that command's own change of picture is left out and any
    // further call is the stale update's.
    int modifies = simwin::TrayCallCount(NIM_MODIFY);
    simwin::Pump();
    EXPECT_EQ(TrayPictureId(), 301);
    EXPECT_EQ(simwin::TrayCallCount(NIM_MODIFY), modifies);
    // Turn Off gathered everything: the session holds (0,0), not the switch's quadrant.
    EXPECT_EQ(SessionDword("ActiveColumn"), 0u);
    EXPECT_EQ(SessionDword("ActiveRow"), 0u);

    // A switch while turned off (nothing offers one, but the desk allows it)
    // leaves the turned-off picture.
    SwitchToQuadrant(Quadrant{0, 1});
    simwin::Pump();
    EXPECT_EQ(TrayPictureId(), 301);
    EXPECT_EQ(simwin::TrayCallCount(NIM_MODIFY), modifies);

    // Turn On shows the active quadrant, and so does an update pending then.
    OnCommand(App.MainWindow, CMD_TURN_ON_OFF, 0, 0);
    ASSERT_TRUE(TrayMenus.Enabled);
    // Checked without pumping: turning on sets the picture itself.
    EXPECT_EQ(TrayPictureId(), TrayIconIdFor(2, 2, DeskGeometry.ActiveQuadrant));
    SwitchToQuadrant(Quadrant{1, 0});
    simwin::Pump();
    EXPECT_EQ(TrayPictureId(), TrayIconIdFor(2, 2, Quadrant{1, 0}));
}

// --- The taskbar made anew -------------------------------------------------------

struct TaskbarCase {
    const char *name;
    // Runs once the program has started and brings it into the state that the restart must
    // preserve.
    std::function<void()> before;
    int picture;
};

void PrintTo(const TaskbarCase &c, std::ostream *os)
{
    *os << c.name;
}

class AppTaskbarRestart : public AppTray, public ::testing::WithParamInterface<TaskbarCase> {};

TEST_P(AppTaskbarRestart, AddsTheIconAgainWithThePictureInForce)
{
    ASSERT_NE(StartProgram(), nullptr);
    GetParam().before();
    simwin::Pump();
    // Makes sure the state was reached before the restart; otherwise the same check afterwards
    // would prove little.
    ASSERT_EQ(TrayPictureId(), GetParam().picture);

    // The new taskbar knows no icons, so the program has to add its own again, with the same id
    // and callback message, or clicks would no longer reach it.
    simwin::RestartTaskbar();
    std::vector<simwin::TrayIcon> icons = simwin::TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].window, App.MainWindow);
    EXPECT_EQ(icons[0].id, (UINT)TrayIconId);
    EXPECT_EQ(icons[0].callbackMessage, (UINT)TrayNotifyMessage);
    EXPECT_EQ(icons[0].tip, "Ostrel Virtual Window Manager");
    EXPECT_EQ(TrayPictureId(), GetParam().picture);

    // The same message while the icon is there adds no second one.
    SendMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_EQ(simwin::TrayIcons().size(), 1u);
    EXPECT_EQ(TrayPictureId(), GetParam().picture);

    // And its menu answers again.
    ChooseTrayCommand(0);
    ASSERT_FALSE(simwin::TrackedMenus().empty());
    // The last record is the one to compare, since the TurnedOff case has already used the menu
    // once to choose its command.
    EXPECT_EQ(simwin::TrackedMenus().back().menu,
              TrayMenus.Enabled ? TrayMenus.MainTrayMenu : TrayMenus.OffTrayMenu);
}

// The quadrant ids of the 2x2 grid fit 28 - Column - 2 * Row: (1,1) gives 28 - 1 - 2 = 25 and
// (0,1) gives 26. Hiding the pager leaves the quadrant's picture in place, while turning off
// replaces it with 301.
INSTANTIATE_TEST_SUITE_P(Running, AppTaskbarRestart,
                         ::testing::Values(TaskbarCase{"AtStart", [] {}, 28},
                                           TaskbarCase{"InQuadrant11",
                                                       [] {
                                                           SwitchToQuadrant(Quadrant{1, 1});
                                                       },
                                                       25},
                                           TaskbarCase{"PagerHidden",
                                                       [] {
                                                           SwitchToQuadrant(Quadrant{0, 1});
                                                           simwin::ClickTrayIcon(TrayIconId,
                                                                                 WM_LBUTTONDOWN);
                                                       },
                                                       26},
                                           TaskbarCase{"TurnedOff",
                                                       [] {
                                                           SwitchToQuadrant(Quadrant{1, 0});
                                                           ChooseTrayCommand(CMD_TURN_ON_OFF);
                                                       },
                                                       301}),
                         [](const ::testing::TestParamInfo<TaskbarCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
