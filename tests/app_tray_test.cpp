// The tray icon: what a click on it does, and its picture following the
// active quadrant.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/program.h"

namespace {

// --- Clicks on the icon ----------------------------------------------------------

class AppTray : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ResetProgramState();
        UseDesktop(1024, 768);
    }
};

TEST_F(AppTray, LeftClicksHideAndShowThePager)
{
    ASSERT_NE(StartProgram(), nullptr);
    ASSERT_EQ(Pager.PagerState, PagerShown);
    HWND pager = Pager.PagerWindow;

    simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    EXPECT_EQ(Pager.PagerState, PagerHidden);
    EXPECT_FALSE(IsWindowVisible(pager));
    EXPECT_EQ(Settings.StartSeen, 0);

    simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    EXPECT_EQ(Pager.PagerState, PagerShown);
    EXPECT_TRUE(IsWindowVisible(pager));
    EXPECT_EQ(Settings.StartSeen, 1);
    EXPECT_EQ(Pager.PagerWindow, pager);
    EXPECT_TRUE(simwin::MessageBoxes().empty());
}

TEST_F(AppTray, LeftClickWhileTurnedOffOnlyComplains)
{
    ASSERT_NE(StartProgram(), nullptr);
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
    EXPECT_EQ(TrayPictureId(), 301);
}

TEST_F(AppTray, RightPressOpensTheMenuAtTheCursor)
{
    ASSERT_NE(StartProgram(), nullptr);
    simwin::SetCursorPosition(1000, 760);
    simwin::ClickTrayIcon(TrayIconId, WM_RBUTTONDOWN);
    ASSERT_EQ(simwin::TrackedMenus().size(), 1u);
    const simwin::TrackedMenu &tracked = simwin::TrackedMenus()[0];
    EXPECT_EQ(tracked.menu, TrayMenus.MainTrayMenu);
    EXPECT_EQ(tracked.flags, (UINT)(TPM_BOTTOMALIGN | TPM_RIGHTALIGN));
    EXPECT_EQ(tracked.x, 1000);
    EXPECT_EQ(tracked.y, 760);
    EXPECT_EQ(tracked.owner, App.MainWindow);
    EXPECT_EQ(GetForegroundWindow(), App.MainWindow);
}

TEST_F(AppTray, OtherMouseMessagesDoNothing)
{
    ASSERT_NE(StartProgram(), nullptr);
    const UINT messages[] = {WM_LBUTTONUP,     WM_RBUTTONUP,     WM_MOUSEMOVE,
                             WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDOWN};
    for (UINT message : messages)
        simwin::ClickTrayIcon(TrayIconId, message);
    simwin::Pump();
    EXPECT_TRUE(simwin::TrackedMenus().empty());
    EXPECT_TRUE(simwin::MessageBoxes().empty());
    EXPECT_EQ(Pager.PagerState, PagerShown);
    // Only the press builds the menus.
    EXPECT_EQ(TrayMenus.MainTrayMenu, nullptr);
}

TEST_F(AppTray, SwitchingChangesThePictureAtOnce)
{
    StageStoredSettings({{"Rows", 3}, {"Columns", 2}});
    ASSERT_NE(StartProgram(), nullptr);
    EXPECT_EQ(TrayPictureId(), 8);
    SwitchToQuadrant(Quadrant{1, 2});
    EXPECT_EQ(TrayPictureId(), 3);
    SwitchToQuadrant(Quadrant{0, 1});
    EXPECT_EQ(TrayPictureId(), 6);
}

// --- The taskbar made anew -------------------------------------------------------

struct TaskbarCase {
    const char *name;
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
    ASSERT_EQ(TrayPictureId(), GetParam().picture);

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
    EXPECT_EQ(simwin::TrackedMenus().back().menu,
              TrayMenus.Enabled ? TrayMenus.MainTrayMenu : TrayMenus.OffTrayMenu);
}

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
