// The tray menus and their commands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/program.h"

namespace {

// Leaves the program unstarted, because some tests must stage stored settings or windows before
// StartProgram, and others run the whole of WinMain instead.
class AppMenus : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ResetProgramState();
        UseDesktop(1024, 768);
    }
};

struct ItemSpec {
    // The id of a submenu item is not compared. Tests that care check its submenu handle
    // separately.
    UINT id;           // 0 for a separator or a submenu item
    const char *text;  // null for a separator
    // Fields left out of an entry are still compared: the item must then be unchecked and not
    // grayed.
    bool checked = false;
    bool grayed = false;
};

// A failed ASSERT in here returns from this helper only, and the calling test goes on. The file
// and line point the failure at the caller.
void ExpectItems(HMENU menu, const std::vector<ItemSpec> &expected, const char *file, int line)
{
    SCOPED_TRACE(testing::Message() << "called from " << file << ":" << line);
    ASSERT_TRUE(simwin::IsLiveMenu(menu));
    std::vector<simwin::MenuItem> items = simwin::MenuItems(menu);
    // Equal sizes are required before the loop, which uses one index for both lists.
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); i++) {
        SCOPED_TRACE(testing::Message() << "item " << i + 1);
        // For a separator only its kind is checked, since it has no text or marks to compare.
        if (expected[i].text == nullptr) {
            EXPECT_TRUE(items[i].separator);
            continue;
        }
        EXPECT_FALSE(items[i].separator);
        if (expected[i].id != 0) {
            EXPECT_EQ(items[i].id, expected[i].id);
        }
        EXPECT_EQ(items[i].text, expected[i].text);
        EXPECT_EQ(items[i].checked, expected[i].checked);
        EXPECT_EQ(items[i].grayed, expected[i].grayed);
    }
}
// Variadic because the preprocessor splits the braced list at its commas; __VA_ARGS__ puts the
// pieces back together as one initializer.
#define EXPECT_ITEMS(menu, ...) ExpectItems(menu, __VA_ARGS__, __FILE__, __LINE__)

// Finds a command by id, or gives null. Submenu items are skipped, so their ids cannot be mistaken
// for a command.
const simwin::MenuItem *Item(HMENU menu, UINT id)
{
    // The result is kept in one static item that the next hit overwrites, so read what is needed
    // before calling Item again.
    static simwin::MenuItem found;
    for (const simwin::MenuItem &item : simwin::MenuItems(menu))
        if (!item.separator && item.submenu == nullptr && item.id == id) {
            found = item;
            return &found;
        }
    return nullptr;
}

// False for an unchecked item and for a missing one alike. Where the difference matters, tests
// assert that Item is not null first.
bool Checked(HMENU menu, UINT id)
{
    const simwin::MenuItem *item = Item(menu, id);
    return item != nullptr && item->checked;
}

// Command 0 stands for a menu closed without a choice. Tests use this to get the menus built
// before reading their handles from TrayMenus, and to bring the marks up to date after a command.
void OpenMenuAndCancel()
{
    ChooseTrayCommand(0);
}

TEST_F(AppMenus, FirstRightClickBuildsTheWholeTreeFromDefaults)
{
    ASSERT_NE(StartProgram(), nullptr);
    OpenMenuAndCancel();
    const TrayMenusRecord &m = TrayMenus;
    EXPECT_EQ(m.CurrentTrayMenu, m.MainTrayMenu);
    // back() on an empty list is undefined, so this has to stop the test.
    ASSERT_FALSE(simwin::TrackedMenus().empty());
    EXPECT_EQ(simwin::TrackedMenus().back().menu, m.MainTrayMenu);

    EXPECT_ITEMS(m.MainTrayMenu, {{CMD_HELP, "Help"},
                                  {CMD_ABOUT, "About"},
                                  {0, nullptr},
                                  {0, "Set Colors"},
                                  {0, "Set Number of Rows"},
                                  {0, "Set Number of Columns"},
                                  {0, "Set Motion Switching Sensitivity"},
                                  {0, nullptr},
                                  {CMD_WINDOW_TITLES, "Activate Window Titles", true},
                                  {CMD_MOTION_SWITCHING, "Activate Motion Switching", true},
                                  {CMD_WRAPPING, "Activate Motion Switch Wrapping", true},
                                  {CMD_SWITCH_TO_ACTIVE, "Activate Switch to Active Window", true},
                                  {CMD_HOTKEYS, "Activate Hotkeys", true},
                                  {CMD_STICKY, "Make Active Window Sticky", false, true},
                                  {0, nullptr},
                                  {CMD_TURN_ON_OFF, "Turn Off ostrelVOV"},
                                  {0, nullptr},
                                  {CMD_QUIT, "Quit"}});
    std::vector<simwin::MenuItem> items = simwin::MenuItems(m.MainTrayMenu);
    // The assert inside ExpectItems leaves only that helper, so the size is checked again before
    // items 3 to 6 are indexed.
    ASSERT_EQ(items.size(), 18u);
    EXPECT_EQ(items[3].submenu, m.ColorsMenu);
    EXPECT_EQ(items[4].submenu, m.RowsMenu);
    EXPECT_EQ(items[5].submenu, m.ColumnsMenu);
    EXPECT_EQ(items[6].submenu, m.SensitivityMenu);

    EXPECT_ITEMS(m.ColorsMenu, {{CMD_BOX_COLOR, "Box Color"},
                                {CMD_GRID_COLOR, "Grid Color"},
                                {CMD_OUTLINE_COLOR, "Outline Color"},
                                {CMD_BACKGROUND_COLOR, "Background Color"},
                                {0, "Active Screen Colors"}});
    EXPECT_EQ(simwin::MenuItems(m.ColorsMenu)[4].submenu, m.ActiveScreenColorsMenu);
    EXPECT_ITEMS(m.ActiveScreenColorsMenu,
                 {{CMD_ACTIVE_BACKGROUND_COLOR, "Set Active Background Color"},
                  {CMD_ACTIVE_GRIDLINE_COLOR, "Set Active Gridline Color"},
                  {0, nullptr},
                  {CMD_GRIDLINE_SOLID, "Use Solid Gridline"},
                  {CMD_GRIDLINE_DASHED, "Use Dashed Gridline"},
                  {CMD_GRIDLINE_DOTTED, "Use Dotted Gridline", true}});
    EXPECT_ITEMS(m.RowsMenu,
                 {{CMD_ROWS_1, "One"}, {CMD_ROWS_2, "Two", true}, {CMD_ROWS_3, "Three"}});
    EXPECT_ITEMS(m.ColumnsMenu,
                 {{CMD_COLUMNS_1, "One"}, {CMD_COLUMNS_2, "Two", true}, {CMD_COLUMNS_3, "Three"}});
    EXPECT_ITEMS(m.SensitivityMenu, {{CMD_SENSITIVITY_SPEEDY, "Speedy"},
                                     {CMD_SENSITIVITY_FAST, "Fast"},
                                     {CMD_SENSITIVITY_MEDIUM, "Medium", true},
                                     {CMD_SENSITIVITY_SLOW, "Slow"},
                                     {CMD_SENSITIVITY_SLUGGISH, "Slugish"}});
    // Six menus are compared above, so one more is alive at this point.
    EXPECT_EQ(simwin::LiveMenuCount(), 7);
}

TEST_F(AppMenus, TreeFollowsStoredSettings)
{
    // Staged before StartProgram, so that the program finds these values when it starts. They
    // differ from the defaults that the previous test sees, except Wrapping, which stays on to
    // show how it looks while AQSOn is 0.
    StageStoredSettings({{"AQSOn", 0},
                         {"Wrapping", 1},
                         {"ToolTipsOn", 0},
                         {"SwitchToActive", 0},
                         {"AQSSensitivity", 6},
                         {"AQLineType", 0},
                         {"Rows", 3},
                         {"Columns", 1}});
    ASSERT_NE(StartProgram(), nullptr);
    OpenMenuAndCancel();
    const TrayMenusRecord &m = TrayMenus;
    EXPECT_FALSE(Checked(m.MainTrayMenu, CMD_WINDOW_TITLES));
    EXPECT_FALSE(Checked(m.MainTrayMenu, CMD_MOTION_SWITCHING));
    EXPECT_FALSE(Checked(m.MainTrayMenu, CMD_SWITCH_TO_ACTIVE));
    // Checked would not tell a missing item from an unchecked one, and the next two lines
    // dereference the result. The item must be grayed because motion switching is off, and still
    // checked because its own setting is 1.
    ASSERT_NE(Item(m.MainTrayMenu, CMD_WRAPPING), nullptr);
    EXPECT_TRUE(Item(m.MainTrayMenu, CMD_WRAPPING)->checked);
    EXPECT_TRUE(Item(m.MainTrayMenu, CMD_WRAPPING)->grayed);
    // The stored sensitivity is a value, not a position in the menu: 6 belongs to the fifth item.
    EXPECT_ITEMS(m.SensitivityMenu, {{CMD_SENSITIVITY_SPEEDY, "Speedy"},
                                     {CMD_SENSITIVITY_FAST, "Fast"},
                                     {CMD_SENSITIVITY_MEDIUM, "Medium"},
                                     {CMD_SENSITIVITY_SLOW, "Slow"},
                                     {CMD_SENSITIVITY_SLUGGISH, "Slugish", true}});
    EXPECT_TRUE(Checked(m.ActiveScreenColorsMenu, CMD_GRIDLINE_SOLID));
    EXPECT_FALSE(Checked(m.ActiveScreenColorsMenu, CMD_GRIDLINE_DOTTED));
    EXPECT_TRUE(Checked(m.RowsMenu, CMD_ROWS_3));
    EXPECT_TRUE(Checked(m.ColumnsMenu, CMD_COLUMNS_1));
}

struct ToggleCase {
    UINT id;
    // A pointer to member, so that one loop can read a different field of Settings for each
    // command through Settings.*c.flag.
    int SettingsRecord::*flag;
    const char *text;
};

TEST_F(AppMenus, TogglesFlipTheFlagAndTheCheckMarkKeepingTheText)
{
    const ToggleCase cases[] = {
        {CMD_WINDOW_TITLES, &SettingsRecord::ToolTipsOn, "Activate Window Titles"},
        {CMD_MOTION_SWITCHING, &SettingsRecord::AQSOn, "Activate Motion Switching"},
        {CMD_SWITCH_TO_ACTIVE, &SettingsRecord::SwitchToActive, "Activate Switch to Active Window"},
        {CMD_WRAPPING, &SettingsRecord::Wrapping, "Activate Motion Switch Wrapping"},
        {CMD_HOTKEYS, &SettingsRecord::HotkeysOn, "Activate Hotkeys"},
    };
    ASSERT_NE(StartProgram(), nullptr);
    OpenMenuAndCancel();
    for (const ToggleCase &c : cases) {
        SCOPED_TRACE(c.text);
        // Each flag has to start at 1, and each pass goes from 1 to 0 and back to 1. That leaves
        // motion switching on again before the case for CMD_WRAPPING, an item that is grayed while
        // it is off.
        ASSERT_EQ(Settings.*c.flag, 1);
        ChooseTrayCommand(c.id);
        EXPECT_EQ(Settings.*c.flag, 0);
        // Stops the test if the item has gone, since the lines below dereference what Item
        // returns.
        ASSERT_NE(Item(TrayMenus.MainTrayMenu, c.id), nullptr);
        // The menu is not opened again between the command and this check, so the command itself
        // must update the mark. The sensitivity and gridline tests reopen the menu first.
        EXPECT_FALSE(Item(TrayMenus.MainTrayMenu, c.id)->checked);
        EXPECT_EQ(Item(TrayMenus.MainTrayMenu, c.id)->text, c.text);
        ChooseTrayCommand(c.id);
        EXPECT_EQ(Settings.*c.flag, 1);
        EXPECT_TRUE(Item(TrayMenus.MainTrayMenu, c.id)->checked);
        EXPECT_EQ(Item(TrayMenus.MainTrayMenu, c.id)->text, c.text);
    }
    // Any non-zero value read from the registry counts as on.
    Settings.ToolTipsOn = 5;
    // 5 has to become 0. Flipping the lowest bit would give 4, and subtracting from 1 would give
    // -4, both of which would still count as on.
    ChooseTrayCommand(CMD_WINDOW_TITLES);
    EXPECT_EQ(Settings.ToolTipsOn, 0);
}

TEST_F(AppMenus, MotionSwitchingOffGraysWrappingAndKeepsItsCheck)
{
    ASSERT_NE(StartProgram(), nullptr);
    OpenMenuAndCancel();
    // The handle is taken once and used after both commands, so toggling must change the items of
    // this menu and not put a new menu in its place.
    HMENU menu = TrayMenus.MainTrayMenu;
    ChooseTrayCommand(CMD_MOTION_SWITCHING);
    ASSERT_NE(Item(menu, CMD_WRAPPING), nullptr);
    EXPECT_TRUE(Item(menu, CMD_WRAPPING)->grayed);
    EXPECT_TRUE(Item(menu, CMD_WRAPPING)->checked);
    // Graying is for display only: the wrapping setting keeps its value, so it is in force again
    // as soon as motion switching comes back.
    EXPECT_EQ(Settings.Wrapping, 1);
    ChooseTrayCommand(CMD_MOTION_SWITCHING);
    EXPECT_FALSE(Item(menu, CMD_WRAPPING)->grayed);
    EXPECT_TRUE(Item(menu, CMD_WRAPPING)->checked);
}

TEST_F(AppMenus, SensitivityCommandsSetTheValueAndTheNextMenuShowsIt)
{
    const struct {
        UINT id;
        // The values are not consecutive: 3 and 5 have no command, so the setting cannot be worked
        // out from the id by subtraction.
        int value;
    } cases[] = {{CMD_SENSITIVITY_SPEEDY, 0},
                 {CMD_SENSITIVITY_FAST, 1},
                 {CMD_SENSITIVITY_MEDIUM, 2},
                 {CMD_SENSITIVITY_SLOW, 4},
                 {CMD_SENSITIVITY_SLUGGISH, 6}};
    ASSERT_NE(StartProgram(), nullptr);
    OpenMenuAndCancel();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        ChooseTrayCommand(c.id);
        EXPECT_EQ(Settings.AQSSensitivity, c.value);
        // The marks are read after another opening, because the test only asks that the next menu
        // shows the new value.
        OpenMenuAndCancel();
        // Walks from the first id to the last, which needs the five ids to be consecutive. Exactly
        // the chosen one may be checked, so a mark left over from the previous case fails too.
        for (UINT id = CMD_SENSITIVITY_SPEEDY; id <= CMD_SENSITIVITY_SLUGGISH; id++)
            EXPECT_EQ(Checked(TrayMenus.SensitivityMenu, id), id == c.id) << id;
    }
    // Unlike the row and column commands, these need no restart and show no notice.
    EXPECT_TRUE(simwin::MessageBoxes().empty());
}

TEST_F(AppMenus, GridSizeCommandsShowTheRestartNoticeOncePerRun)
{
    ASSERT_NE(StartProgram(), nullptr);
    OpenMenuAndCancel();
    // Starts at -1, a value the flag is not expected to have, so a responder that never ran cannot
    // pass for a flag of 0.
    int shownFlagDuringNotice = -1;
    simwin::SetMessageBoxResponder([&](const simwin::MessageBoxRecord &) {
        shownFlagDuringNotice = TrayMenus.RestartNoticeShown;
        return IDOK;
    });
    // The value already checked still counts as a change.
    ChooseTrayCommand(CMD_ROWS_2);
    // The list must have an entry before box refers to its first one.
    ASSERT_EQ(simwin::MessageBoxes().size(), 1u);
    const simwin::MessageBoxRecord &box = simwin::MessageBoxes()[0];
    EXPECT_EQ(
        box.text,
        "You must quit and restart ostrelVOV \n for the row or column change to take effect.");
    EXPECT_EQ(box.caption, "Ostrel Virtual Windows Manager says...");
    EXPECT_EQ(box.type, (UINT)MB_OK);
    EXPECT_EQ(box.owner, Pager.PagerWindow);
    // The flag is still 0 while the box is open and becomes 1 only afterwards. The flag alone
    // therefore cannot hold back a second box in the meantime.
    EXPECT_EQ(shownFlagDuringNotice, 0);
    EXPECT_EQ(TrayMenus.RestartNoticeShown, 1);

    // Three more changes add no box, yet each is stored: columns go to 3 and then to 1, and the
    // last one stands.
    ChooseTrayCommand(CMD_ROWS_3);
    ChooseTrayCommand(CMD_COLUMNS_3);
    ChooseTrayCommand(CMD_COLUMNS_1);
    EXPECT_EQ(simwin::MessageBoxes().size(), 1u);
    EXPECT_EQ(Settings.Rows, 3);
    EXPECT_EQ(Settings.Columns, 1);
    // The grid in force stays for the rest of the run.
    EXPECT_EQ(DeskGeometry.Rows, 2);
    EXPECT_EQ(DeskGeometry.Columns, 2);
    // Two columns of a 1024 pixel screen make 2048. Had the new setting of one column been applied
    // at once, this would be 1024.
    EXPECT_EQ(DeskGeometry.VirtualW, 2048);

    // The menu follows the stored settings and not the grid in force, so it now shows 3 by 1 while
    // the desk is still 2 by 2.
    OpenMenuAndCancel();
    EXPECT_TRUE(Checked(TrayMenus.RowsMenu, CMD_ROWS_3));
    EXPECT_FALSE(Checked(TrayMenus.RowsMenu, CMD_ROWS_2));
    EXPECT_TRUE(Checked(TrayMenus.ColumnsMenu, CMD_COLUMNS_1));
    EXPECT_FALSE(Checked(TrayMenus.ColumnsMenu, CMD_COLUMNS_2));
}

TEST_F(AppMenus, NewGridTakesEffectAfterARestart)
{
    // Goes through WinMain to its normal end, so the settings are saved the way a real run saves
    // them. Both commands come before the quit at 200.
    int code = RunWinMain({{100, [] { ChooseTrayCommand(CMD_ROWS_3); }},
                           {150, [] { ChooseTrayCommand(CMD_COLUMNS_3); }},
                           QuitAt(200)});
    ASSERT_EQ(code, 0);
    // Stands for a new process: the program's variables start afresh, while the stored settings
    // have to survive for the checks below to hold.
    ResetProgramState();
    ASSERT_NE(StartProgram(), nullptr);
    EXPECT_EQ(DeskGeometry.Rows, 3);
    EXPECT_EQ(DeskGeometry.Columns, 3);
    // 37 is the first id of the 3x3 pictures, with column 0 of row 0 marked.
    EXPECT_EQ(TrayPictureId(), 37);
}

TEST_F(AppMenus, RestartNoticeWithoutPagerHasNoOwner)
{
    ASSERT_NE(StartProgram(), nullptr);
    // Turning off takes the pager window away, so the notice that follows has no window to belong
    // to. Both commands go straight to OnCommand, without a menu.
    OnCommand(App.MainWindow, CMD_TURN_ON_OFF, 0, 0);
    OnCommand(App.MainWindow, CMD_COLUMNS_3, 0, 0);
    ASSERT_EQ(simwin::MessageBoxes().size(), 1u);
    EXPECT_EQ(simwin::MessageBoxes()[0].owner, nullptr);
}

TEST_F(AppMenus, GridlineStyleReplacesThePenAndTheNextMenuChecksIt)
{
    ASSERT_NE(StartProgram(), nullptr);
    OpenMenuAndCancel();
    // The baseline is taken after the menu has been opened, so anything created by that first
    // opening is not counted as a leak below.
    int gdi = simwin::LiveGdiObjectCount();
    // Dotted is the default, so the first step is a real change. Solid comes again at the end to
    // cover the way back from dotted.
    const UINT ids[] = {CMD_GRIDLINE_SOLID, CMD_GRIDLINE_DASHED, CMD_GRIDLINE_DOTTED,
                        CMD_GRIDLINE_SOLID};
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        HPEN before = PaintObjects.ActiveQuadrantPen;
        ChooseTrayCommand(id);
        // The stored line type is the distance from the first id: solid is 0, dashed 1 and dotted
        // 2.
        EXPECT_EQ(Settings.AQLineType, (int)(id - CMD_GRIDLINE_SOLID));
        EXPECT_NE(PaintObjects.ActiveQuadrantPen, before);
        // An unchanged count means that the old pen is deleted whenever a new one is made.
        EXPECT_EQ(simwin::LiveGdiObjectCount(), gdi);
        OpenMenuAndCancel();
        for (UINT other = CMD_GRIDLINE_SOLID; other <= CMD_GRIDLINE_DOTTED; other++)
            EXPECT_EQ(Checked(TrayMenus.ActiveScreenColorsMenu, other), other == id) << other;
    }
}

// Compares the top left corner only. The width and height are not looked at.
void ExpectOnScreen(HWND window, int left, int top, const char *file, int line)
{
    SCOPED_TRACE(testing::Message() << "called from " << file << ":" << line);
    RECT r = simwin::WindowRectOf(window);
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
}

struct TurnOffCase {
    const char *name;
    // When set, one left click on the tray icon hides the pager before the program is turned off.
    bool hideFirst;
    int stateAfterTurnOn;
};

class AppTurnOff : public AppMenus, public ::testing::WithParamInterface<TurnOffCase> {};

TEST_P(AppTurnOff, GathersWindowsAndTurnOnRestoresThePager)
{
    // Called again after SetUp, this time with a window on the desktop, and before StartProgram so
    // that the window is there from the start.
    std::vector<HWND> staged =
        UseDesktop(1024, 768, {{"Editor", "EditorClass", {100, 120, 400, 300}}});
    ASSERT_NE(StartProgram(), nullptr);
    if (GetParam().hideFirst)
        simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    SwitchToQuadrant(Quadrant{1, 1});
    // Showing quadrant (1, 1) moves the window one screen left and one up, from (100, 120) to
    // (-924, -648).
    ExpectOnScreen(staged[0], 100 - 1024, 120 - 768, __FILE__, __LINE__);
    OpenMenuAndCancel();

    ChooseTrayCommand(CMD_TURN_ON_OFF);
    EXPECT_EQ(TrayMenus.Enabled, 0);
    EXPECT_EQ(TrayPictureId(), 301);
    EXPECT_EQ(Pager.PagerWindow, nullptr);
    EXPECT_EQ(Pager.PagerState, PagerNone);
    // Turning off also clears the setting for the pager at startup; the test that quits while
    // turned off sees the result in the next run.
    EXPECT_EQ(Settings.StartSeen, 0);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 0);
    // Going back to quadrant (0, 0) has added 1024 and 768 again, so the window is where it was
    // staged.
    ExpectOnScreen(staged[0], 100, 120, __FILE__, __LINE__);

    // Nothing ticks while turned off: a window moved away stays away.
    SetWindowPos(staged[0], nullptr, 1200, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Twice the 1000 after which the test of ticks under an open menu finds a new window in the
    // table, so a timer still running would have had its turn.
    simwin::Advance(2000);
    ExpectOnScreen(staged[0], 1200, 120, __FILE__, __LINE__);
    // Puts the window back on the screen, so the rest of the test runs from the gathered position.
    SetWindowPos(staged[0], nullptr, 100, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    OpenMenuAndCancel();
    EXPECT_EQ(simwin::TrackedMenus().back().menu, TrayMenus.OffTrayMenu);
    EXPECT_EQ(TrayMenus.CurrentTrayMenu, TrayMenus.OffTrayMenu);

    // The same command id serves both menus; what it does depends on whether the program is on.
    ChooseTrayCommand(CMD_TURN_ON_OFF);
    EXPECT_EQ(TrayMenus.Enabled, 1);
    // 28 is the 2x2 picture for column 0 of row 0: the grid is back and the active quadrant is
    // still the first.
    EXPECT_EQ(TrayPictureId(), 28);
    ASSERT_NE(Pager.PagerWindow, nullptr);
    EXPECT_EQ(Pager.PagerState, GetParam().stateAfterTurnOn);
    // IsWindowVisible returns a BOOL that may be any non-zero value, so it is turned into a bool
    // before the comparison.
    EXPECT_EQ(IsWindowVisible(Pager.PagerWindow) != 0, GetParam().stateAfterTurnOn == PagerShown);
    OpenMenuAndCancel();
    EXPECT_EQ(simwin::TrackedMenus().back().menu, TrayMenus.MainTrayMenu);
}

INSTANTIATE_TEST_SUITE_P(PagerBefore, AppTurnOff,
                         ::testing::Values(TurnOffCase{"Shown", false, PagerShown},
                                           TurnOffCase{"Hidden", true, PagerHidden}),
                         [](const ::testing::TestParamInfo<TurnOffCase> &info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters and digits only.
                             return std::string(info.param.name);
                         });

TEST_F(AppMenus, ColourCommandsWhileTurnedOffDoNothing)
{
    ASSERT_NE(StartProgram(), nullptr);
    ChooseTrayCommand(CMD_TURN_ON_OFF);
    // A copy taken after turning off, so that changes made by that step are not blamed on the
    // colour commands.
    SettingsRecord before = Settings;
    const UINT ids[] = {CMD_BACKGROUND_COLOR,
                        CMD_BOX_COLOR,
                        CMD_GRID_COLOR,
                        CMD_OUTLINE_COLOR,
                        CMD_ACTIVE_BACKGROUND_COLOR,
                        CMD_ACTIVE_GRIDLINE_COLOR};
    // Sent straight to OnCommand, so the commands arrive whether or not the menu for the turned
    // off state offers them.
    for (UINT id : ids)
        OnCommand(App.MainWindow, id, 0, 0);
    EXPECT_EQ(simwin::ColorDialogCount(), 0);
    EXPECT_EQ(Settings.BackgroundColor, before.BackgroundColor);
    EXPECT_EQ(Settings.AQLineColor, before.AQLineColor);
}

TEST_F(AppMenus, QuitWhileTurnedOffStartsHiddenNextTime)
{
    int code = RunWinMain({{100, [] { ChooseTrayCommand(CMD_TURN_ON_OFF); }}, QuitAt(200)});
    ASSERT_EQ(code, 0);
    // Ending while turned off must still remove the tray icon.
    EXPECT_TRUE(simwin::TrayIcons().empty());
    ResetProgramState();
    ASSERT_NE(StartProgram(), nullptr);
    // Turning off cleared StartSeen and the run saved it, so the next start makes the pager but
    // keeps it hidden.
    EXPECT_EQ(Pager.PagerState, PagerHidden);
}

TEST_F(AppMenus, CancelledMenuAndUnknownIdsChangeNothing)
{
    ASSERT_NE(StartProgram(), nullptr);
    OpenMenuAndCancel();
    // Taken after a first opening, so the comparison covers a later cancelled opening and the
    // unknown ids only.
    SettingsRecord before = Settings;
    OpenMenuAndCancel();
    const int unknown[] = {504, 505, 508, 509, 524, 525, 499, 540, 0, 1, 2};
    for (int id : unknown)
        OnCommand(App.MainWindow, id, 0, 0);
    // Lets anything that the commands posted be handled before the state is compared.
    simwin::Pump();
    // Compares the whole record at once, so a field added later is covered without a change here.
    EXPECT_EQ(memcmp(&before, &Settings, sizeof Settings), 0);
    EXPECT_TRUE(simwin::MessageBoxes().empty());
    EXPECT_EQ(TrayMenus.Enabled, 1);
    EXPECT_NE(App.MainWindow, nullptr);
    EXPECT_TRUE(IsWindow(App.MainWindow));
}

TEST_F(AppMenus, TicksGoOnWhileTheMenuAndTheNoticeAreOpen)
{
    ASSERT_NE(StartProgram(), nullptr);
    // Searches only the first Count records, the part of the table in use.
    auto tabled = [](HWND window) {
        for (int i = 0; i < WindowTable.Count; i++)
            if (WindowTable.Records[i].Handle == window)
                return true;
        return false;
    };
    bool scannedInMenu = false, scannedInNotice = false;
    simwin::SetMenuResponder([&](const simwin::TrackedMenu &) {
        HWND late = simwin::StageWindow({"Late arrival", "LateClass", {50, 50, 250, 200}});
        // The window is staged while the menu is open, so it can be in the table afterwards only
        // if the timer's scan ran inside the menu's own wait.
        simwin::Advance(1000);
        scannedInMenu = tabled(late);
        // Choosing a row count makes the restart notice open next, so one click takes the test
        // through both waits.
        return (UINT)CMD_ROWS_3;
    });
    simwin::SetMessageBoxResponder([&](const simwin::MessageBoxRecord &) {
        HWND late = simwin::StageWindow({"Second arrival", "LateClass", {60, 60, 260, 210}});
        // The same check again under the message box, with a new window that the first scan cannot
        // have picked up.
        simwin::Advance(1000);
        scannedInNotice = tabled(late);
        return IDOK;
    });
    simwin::ClickTrayIcon(TrayIconId, WM_RBUTTONDOWN);
    simwin::Pump();
    EXPECT_TRUE(scannedInMenu);
    EXPECT_TRUE(scannedInNotice);
    EXPECT_EQ(simwin::MessageBoxes().size(), 1u);
}

}  // namespace
