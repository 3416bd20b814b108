// Sticky windows: kept on the screen by switches and gathering, their boxes in
// the active cell, toggled by Shift + right click and from the tray menu, and
// remembered by class in the "Sticky" subkey.
// The pager cases: 640 x 480 and one pager pixel for eight screen pixels.
#include "pager_fixture.h"

#include <cstdio>
#include <string>
#include <vector>

#include "support/checks.h"

using namespace pagertest;

namespace {

// Tests stickiness as the pager, the scan, the tray menu and the registry see it. A class name
// enters the StickyClasses set through AddStickyClass, a click, the menu or LoadSettings; a scan
// or pager refresh then marks the matching records in WindowTable, and switching, dragging,
// following and gathering go by that mark. A test that adds a class therefore scans or refreshes
// before it looks at the table. This name is the sticky class throughout, and windows titled
// "Editor" are the ones that must behave as usual.
const char *const StickyClass = "Clock";

// Class and title are set apart, because stickiness goes by class: two windows of one class share
// it whatever their titles.
HWND StageOfClass(const char *title, const char *className, RECT rect, int showCmd = SW_SHOWNORMAL)
{
    simwin::WindowSpec staged;
    staged.title = title;
    staged.className = className;
    staged.rect = rect;
    staged.showCmd = showCmd;
    return simwin::StageWindow(staged);
}

// False covers two cases, a record that is not sticky and a window with no record. Where that
// matters, a test checks the table as well.
bool TabledSticky(HWND window)
{
    int i = FindTabledWindow(window);
    return i >= 0 && WindowTable.Records[i].Sticky;
}

// Input helpers in the pager's client pixels. Each message is pumped before the next, so the pager
// has acted on a press by the time the release or a check follows.
class StickyPager : public PagerTest {
  protected:
    static void Input(UINT message, int x, int y)
    {
        simwin::MouseButton(Pager.PagerWindow, message, x, y);
        simwin::Pump();
    }
    static void ShiftRightPress(int x, int y)
    {
        // Shift is held across both the press and the release, then let go, so later input in the
        // same test is plain again.
        simwin::HoldKey(VK_SHIFT, true);
        Input(WM_RBUTTONDOWN, x, y);
        Input(WM_RBUTTONUP, x, y);
        simwin::HoldKey(VK_SHIFT, false);
    }
    static void Drag(int fromX, int fromY, int toX, int toY)
    {
        // Press, move and release are separate steps. The window's new place follows from the
        // distance between the first point and the last.
        Input(WM_LBUTTONDOWN, fromX, fromY);
        simwin::MouseMove(Pager.PagerWindow, toX, toY);
        simwin::Pump();
        Input(WM_LBUTTONUP, toX, toY);
    }
};

// The box of a window at (100, 100)-(300, 250) is (12, 12)-(37, 31) within
// its cell: the frame at x = 12, the sticky window's second outline at x = 14.
void ExpectBoxLook(int cellX, int cellY, bool sticky)
{
    // The corner comes from dividing by eight and dropping the rest: 100 / 8 = 12 and 300 / 8 =
    // 37. The second outline runs two pixels inside the frame, at x = 14 and y = 14. The pixel
    // between, at 13, and the one at (20, 20) are fill in both looks, so a box filled solid would
    // not pass as sticky.
    EXPECT_PIXEL(cellX + 12, cellY + 20, Outline);
    EXPECT_PIXEL(cellX + 13, cellY + 20, BoxFill);
    EXPECT_PIXEL(cellX + 14, cellY + 20, sticky ? Outline : BoxFill);
    EXPECT_PIXEL(cellX + 20, cellY + 14, sticky ? Outline : BoxFill);
    EXPECT_PIXEL(cellX + 20, cellY + 20, BoxFill);
}

struct GridCase {
    const char *name;
    int columns, rows;
};

class StickySwitch : public StickyPager, public ::testing::WithParamInterface<GridCase> {};

TEST_P(StickySwitch, EveryQuadrantAndBackKeepsTheWindowAndItsBoxInTheActiveCell)
{
    const GridCase &c = GetParam();
    HWND sticky = StageOfClass("Clock", StickyClass, {100, 100, 300, 250});
    // A window that must move with the desk. Its box covers about (50, 37) to (70, 50) of its
    // cell, clear of both the sticky box and the point that is clicked.
    HWND normal = Stage("Editor", {400, 300, 560, 400});
    PagerSetup setup;
    setup.columns = c.columns;
    setup.rows = c.rows;
    // 80 x 60 pixels for each cell keeps the scale at one to eight in every grid.
    setup.clientW = 80 * c.columns;
    setup.clientH = 60 * c.rows;
    StartPager(setup);
    ASSERT_TRUE(AddStickyClass(StickyClass));
    // The class was added after the pager had started, so the table has to be built again before
    // the marks show.
    RefreshPager(1);
    ASSERT_TRUE(TabledSticky(sticky));
    ASSERT_FALSE(TabledSticky(normal));

    // Each round starts with the home quadrant active and ends there, so the expected places can
    // be worked out from the starting rectangles.
    for (int row = 0; row < c.rows; row++)
        for (int column = 0; column < c.columns; column++) {
            SCOPED_TRACE(testing::Message() << "quadrant " << column << "," << row);
            // A right click on the far corner of the cell, off every box.
            Input(WM_RBUTTONDOWN, 80 * column + 75, 60 * row + 55);
            ASSERT_EQ(DeskGeometry.ActiveQuadrant.Column, column);
            ASSERT_EQ(DeskGeometry.ActiveQuadrant.Row, row);
            EXPECT_AT(sticky, 100, 100);
            // Ordinary windows shift against the switch: with quadrant (1,1) active the editor
            // stands at 400 - 640 = -240 and 300 - 480 = -180.
            EXPECT_AT(normal, 400 - 640 * column, 300 - 480 * row);
            EXPECT_TRUE(TabledSticky(sticky));
            Paint();
            ExpectBoxLook(80 * column, 60 * row, true);
            // The home cell is already active in its own round, so there is nothing to come back
            // from.
            if (column != 0 || row != 0) {
                EXPECT_PIXEL(20, 20, Background);  // gone from the cell it started in
                Input(WM_RBUTTONDOWN, 75, 55);
                EXPECT_AT(sticky, 100, 100);
                EXPECT_AT(normal, 400, 300);
                Paint();
                ExpectBoxLook(0, 0, true);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Grids, StickySwitch,
                         ::testing::Values(GridCase{"TwoByTwo", 2, 2},
                                           GridCase{"ThreeByThree", 3, 3},
                                           GridCase{"OneRowOfThree", 3, 1}),
                         [](const ::testing::TestParamInfo<GridCase> &info) {
                             return info.param.name;
                         });

TEST_F(StickyPager, ShiftRightClickOnABoxTogglesItsClass)
{
    HWND clock = StageOfClass("Clock", StickyClass, {100, 100, 300, 250});
    // At (1100, 900), which is (460, 420) within its quadrant: 1100 - 640 and 900 - 480.
    HWND farClock = StageOfClass("Clock 2", StickyClass, {1100, 900, 1200, 950});  // quadrant (1,1)
    HWND editor = Stage("Editor", {400, 300, 560, 400});
    StartPager();
    Paint();

    // A plain right click on the box switches, as before. The presses lie
    // apart: two at one place would make a double click.
    Input(WM_RBUTTONDOWN, 20, 20);
    Input(WM_RBUTTONUP, 20, 20);
    EXPECT_FALSE(TabledSticky(clock));
    EXPECT_EQ(StickyClasses.Count, 0);

    // (26, 26) lies in the same box, which spans (12, 12) to (37, 31), and away from the press
    // before it.
    ShiftRightPress(26, 26);
    EXPECT_EQ(FindStickyClass(StickyClass), 0);
    EXPECT_TRUE(IsStickyWindow(clock));
    EXPECT_TRUE(TabledSticky(clock));
    EXPECT_FALSE(TabledSticky(editor));
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 0);
    EXPECT_AT(clock, 100, 100);
    // The other window of the class is sticky too: it comes onto the screen
    // at its place within its quadrant.
    EXPECT_TRUE(TabledSticky(farClock));
    // Making a class sticky acts at once on windows in other quadrants: the far clock comes onto
    // the screen without any switch.
    EXPECT_AT(farClock, 460, 420);
    EXPECT_AT(editor, 400, 300);
    Paint();
    ExpectBoxLook(0, 0, true);

    // The second toggle empties the set and leaves the window where it stands; only its mark and
    // its box change.
    ShiftRightPress(20, 20);
    EXPECT_EQ(StickyClasses.Count, 0);
    EXPECT_FALSE(TabledSticky(clock));
    EXPECT_AT(clock, 100, 100);
    Paint();
    ExpectBoxLook(0, 0, false);

    // Off every box Shift changes nothing: the cell comes in.
    ShiftRightPress(120, 100);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 1);
    EXPECT_EQ(StickyClasses.Count, 0);
}

TEST_F(StickyPager, AFullSetTakesNoMoreClasses)
{
    // Fills the set to its limit with names that differ from the class of the window staged below.
    for (int i = 0; i < MaxStickyClasses; i++)
        ASSERT_TRUE(AddStickyClass(("Class" + std::to_string(i)).c_str()));
    HWND clock = StageOfClass("Clock", StickyClass, {100, 100, 300, 250});
    StartPager();
    // The press is on the clock's box. With no room left, it must neither push out another class
    // nor mark the window.
    ShiftRightPress(20, 20);
    EXPECT_EQ(StickyClasses.Count, MaxStickyClasses);
    EXPECT_FALSE(TabledSticky(clock));
    EXPECT_FALSE(AddStickyClass(StickyClass));
}

// The press and the release are in pager pixels, the expected corner in screen pixels.
struct StickyDragCase {
    const char *name;
    RECT rect;
    int showCmd;
    int pressX, pressY, toX, toY;
    int expectX, expectY;
};

class StickyDrag : public StickyPager, public ::testing::WithParamInterface<StickyDragCase> {};

TEST_P(StickyDrag, MovesTheWindowOnTheScreenOnly)
{
    const StickyDragCase &c = GetParam();
    HWND w = StageOfClass("Clock", StickyClass, c.rect, c.showCmd);
    // Added before the pager starts, so its first table already carries the mark.
    ASSERT_TRUE(AddStickyClass(StickyClass));
    StartPager();
    ASSERT_TRUE(TabledSticky(w));
    Drag(c.pressX, c.pressY, c.toX, c.toY);
    EXPECT_AT(w, c.expectX, c.expectY);
    // A drop in another cell must not bring that cell in, since a sticky window has no quadrant of
    // its own.
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, StickyDrag,
    ::testing::Values(
        // Within the screen: by the scaled travel, as any window.
        StickyDragCase{
            "WithinTheScreen", {100, 100, 300, 250}, SW_SHOWNORMAL, 20, 20, 30, 25, 180, 140},
        // Into another cell: held at the screen's edges (640 - 200, 480 - 150).
        StickyDragCase{
            "IntoAnotherCell", {100, 100, 300, 250}, SW_SHOWNORMAL, 20, 20, 110, 80, 440, 330},
        StickyDragCase{"PastTheTopLeft", {100, 100, 300, 250}, SW_SHOWNORMAL, 20, 20, 2, 3, 0, 0},
        // Larger than the screen across: it keeps covering it.
        StickyDragCase{
            "WiderThanTheScreen", {-50, 100, 750, 250}, SW_SHOWNORMAL, 40, 20, 10, 20, -160, 100},
        // A maximized one moves by whole screens, and there is only the one.
        StickyDragCase{"Maximized", {-4, -4, 644, 484}, SW_SHOWMAXIMIZED, 40, 30, 120, 90, -4, -4}),
    [](const ::testing::TestParamInfo<StickyDragCase> &info) { return info.param.name; });

// The same window runs once sticky and once normal; only the column expected in the end differs.
struct FollowCase {
    const char *name;
    bool sticky;
    int expectColumn;
};

class StickyFollow : public StickyPager, public ::testing::WithParamInterface<FollowCase> {};

// A window whose reference point lies in quadrant (1,0), made foreground.
TEST_P(StickyFollow, NeverSwitchesBecauseOfASticky)
{
    const FollowCase &c = GetParam();
    // The reference point is 32 pixels in from the corner: 620 + 32 = 652, just past the screen's
    // right edge at 640, though part of the window is still visible.
    HWND w = StageOfClass("Clock", StickyClass, {620, 100, 820, 250});
    if (c.sticky) {
        ASSERT_TRUE(AddStickyClass(StickyClass));
    }
    StartPager();
    Settings.SwitchToActive = 1;
    Settings.AQSOn = 0;
    Tick(1);
    // The foreground changes between two ticks, so the pager first sees the old state and then the
    // new one.
    simwin::SetForeground(w);
    Tick(2);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, c.expectColumn);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, StickyFollow,
                         ::testing::Values(FollowCase{"Sticky", true, 0},
                                           FollowCase{"Normal", false, 1}),
                         [](const ::testing::TestParamInfo<FollowCase> &info) {
                             return info.param.name;
                         });

TEST_F(StickyPager, FollowingAfterASwitchLeavesTheQuadrant)
{
    HWND clock = StageOfClass("Clock", StickyClass, {100, 100, 300, 250});
    ASSERT_TRUE(AddStickyClass(StickyClass));
    StartPager();
    Settings.SwitchToActive = 1;
    Settings.AQSOn = 0;
    Tick(1);
    // Column 150 / 80 = 1 and row 110 / 60 = 1. The clock keeps its place on the screen, so making
    // it the foreground window must not take the desk back to the home quadrant it was staged in.
    Input(WM_RBUTTONDOWN, 150, 110);  // to (1,1)
    simwin::SetForeground(clock);
    Tick(2);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 1);
    EXPECT_AT(clock, 100, 100);
}

// --- Gathering -------------------------------------------------------------

struct GatherCase {
    const char *name;
    RECT rect;
    int showCmd;
    int expectX, expectY;
};

class StickyGather : public ::testing::TestWithParam<GatherCase> {};

TEST_P(StickyGather, OnTheScreenStaysElseComesOntoIt)
{
    const GatherCase &c = GetParam();
    // With (1,1) active the other quadrants lie at negative places: the area begins at (-640,
    // -480).
    UseDeskGeometry(640, 480, 2, 2, {1, 1});
    ASSERT_TRUE(AddStickyClass(StickyClass));
    HWND sticky = StageOfClass("Clock", StickyClass, c.rect, c.showCmd);
    HWND normal = StageOfClass("Editor", "Editor", {-540, -380, -340, -230});  // in (0,0)
    ScanWindows(0);
    ASSERT_TRUE(TabledSticky(sticky));
    // Drops what the scan may have moved, so that the log holds the moves of the gathering.
    simwin::ClearWindowMoves();
    GatherAllWindows();
    EXPECT_AT(sticky, c.expectX, c.expectY);
    // From quadrant (0,0) to the same place on the screen: -540 + 640 = 100 and -380 + 480 = 100.
    EXPECT_AT(normal, 100, 100);
    bool moved = false;
    for (const auto &move : simwin::WindowMoves())
        moved |= move.window == sticky;
    // A sticky window that is already well placed must get no move request at all, not one to the
    // place where it stands.
    EXPECT_EQ(moved, c.expectX != c.rect.left || c.expectY != c.rect.top);
}

INSTANTIATE_TEST_SUITE_P(
    Places, StickyGather,
    ::testing::Values(
        GatherCase{"OnTheScreen", {100, 100, 300, 250}, SW_SHOWNORMAL, 100, 100},
        // Partly off: just far enough in for its corner to be reached.
        GatherCase{"PartlyOffTheLeft", {-100, 100, 200, 250}, SW_SHOWNORMAL, -32, 100},
        GatherCase{"CaptionAboveTheTop", {199, -161, 501, 119}, SW_SHOWNORMAL, 199, -32},
        // Wholly off: its place within its own quadrant.
        GatherCase{"InAnotherQuadrant", {-540, 100, -340, 250}, SW_SHOWNORMAL, 100, 100},
        GatherCase{"MaximizedOnTheScreen", {-4, -4, 644, 464}, SW_SHOWMAXIMIZED, -4, -4},
        GatherCase{"MaximizedElsewhere", {636, -4, 1284, 464}, SW_SHOWMAXIMIZED, -4, -4}),
    [](const ::testing::TestParamInfo<GatherCase> &info) { return info.param.name; });

TEST(StickyDesk, SwitchMovesEveryWindowButTheSticky)
{
    UseDeskGeometry(640, 480, 2, 2);
    ASSERT_TRUE(AddStickyClass(StickyClass));
    HWND sticky = StageOfClass("Clock", StickyClass, {100, 100, 300, 250});
    // The same rectangle as the sticky window, so any difference afterwards comes from the class
    // alone.
    HWND normal = StageOfClass("Editor", "Editor", {100, 100, 300, 250});
    ScanWindows(0);
    simwin::ClearWindowMoves();
    SwitchToQuadrant(Quadrant{1, 1});
    EXPECT_AT(normal, -540, -380);
    EXPECT_AT(sticky, 100, 100);
    // The sticky window is left out of the switch altogether; it is not moved away and then put
    // back.
    ASSERT_EQ(simwin::WindowMoves().size(), 1u);
    EXPECT_EQ(simwin::WindowMoves()[0].window, normal);
    // A table record like any other: it counts toward the 75.
    EXPECT_EQ(WindowTable.Count, 2);
}

// Whole class names count, however long, also past what the scan's other
// tests read of them.
TEST(StickyDesk, LongClassNamesCompareWhole)
{
    // Lengths of 17, 18 and 19 and the longest that the set accepts. A comparison that read a
    // shortened name would treat the two windows below as one class.
    const std::string names[] = {std::string(17, 'a'), std::string(18, 'b'), std::string(19, 'c'),
                                 std::string(StickyClassChars, 'd')};
    for (const std::string &name : names) {
        SCOPED_TRACE(name.size());
        UseDeskGeometry(640, 480, 2, 2);
        // The loop stays within one test, so the windows of the previous length are removed by
        // hand.
        for (HWND staged : simwin::TopLevelWindows())
            simwin::DestroyStagedWindow(staged);
        ASSERT_TRUE(AddStickyClass(name.c_str()));
        HWND sticky = StageOfClass("Sticky", name.c_str(), {100, 100, 300, 250});
        // The same name but for its last character.
        std::string other = name.substr(0, name.size() - 1) + "x";
        HWND normal = StageOfClass("Normal", other.c_str(), {100, 100, 300, 250});
        ScanWindows(0);
        EXPECT_TRUE(TabledSticky(sticky));
        EXPECT_FALSE(TabledSticky(normal));
    }
    // One character over the limit is refused and not cut down, since a shortened name could match
    // some other class.
    EXPECT_FALSE(AddStickyClass(std::string(StickyClassChars + 1, 'e').c_str()));
}

// --- The tray menu ---------------------------------------------------------

class StickyMenu : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ResetProgramState();
        UseDesktop(1024, 768);
    }
    // Returns a pointer to one static copy, so it stays usable after the menu list is gone but is
    // overwritten by the next call. A test has to read an item before it asks for another. Null
    // means that the menu has no such command.
    static const simwin::MenuItem *StickyItem()
    {
        static simwin::MenuItem found;
        for (const simwin::MenuItem &item : simwin::MenuItems(TrayMenus.MainTrayMenu))
            if (item.id == CMD_STICKY && !item.separator) {
                found = item;
                return &found;
            }
        return nullptr;
    }
    // Opens the menu over `foreground` and cancels it.
    static const simwin::MenuItem *ItemOver(HWND foreground)
    {
        simwin::SetForeground(foreground);
        // Command 0 stands for closing the menu without a choice; the item keeps the text and the
        // graying it was given on opening.
        ChooseTrayCommand(0);
        return StickyItem();
    }
};

TEST_F(StickyMenu, TextFollowsTheWindowActiveWhenTheMenuOpened)
{
    HWND clock = StageOfClass("Clock", StickyClass, {100, 100, 300, 250});
    HWND editor = StageOfClass("Editor", "Editor", {400, 300, 600, 450});
    ASSERT_NE(StartProgram(), nullptr);
    ASSERT_GE(FindTabledWindow(clock), 0);

    const simwin::MenuItem *item = ItemOver(clock);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "Make Active Window Sticky");
    EXPECT_FALSE(item->grayed);

    // The menu makes the main window the foreground one; the command is for
    // the window the menu was opened over.
    simwin::SetForeground(clock);
    ChooseTrayCommand(CMD_STICKY);
    EXPECT_TRUE(IsStickyWindow(clock));
    EXPECT_TRUE(TabledSticky(clock));
    EXPECT_FALSE(TabledSticky(editor));

    item = ItemOver(clock);
    EXPECT_EQ(item->text, "Make Active Window Normal");
    EXPECT_FALSE(item->grayed);
    // The clock's class is sticky at this point, yet the text turns back for the editor: it
    // follows the window's own class and not whether the set holds anything.
    item = ItemOver(editor);
    EXPECT_EQ(item->text, "Make Active Window Sticky");

    simwin::SetForeground(clock);
    ChooseTrayCommand(CMD_STICKY);
    EXPECT_FALSE(TabledSticky(clock));
    EXPECT_EQ(StickyClasses.Count, 0);
    StopProgram();
}

// The number is an index into the array of handles in the test, so the two must be kept in the
// same order.
struct UnmanagedCase {
    const char *name;
    int which;  // 0 none, 1 the pager, 2 the main window, 3 minimized, 4 excluded title
};

class StickyMenuUnmanaged : public StickyMenu,
                            public ::testing::WithParamInterface<UnmanagedCase> {};

TEST_P(StickyMenuUnmanaged, GrayedAndDoesNothing)
{
    HWND minimized = StageOfClass("Minimized", StickyClass, {100, 100, 300, 250}, SW_SHOWMINIMIZED);
    HWND shell = StageOfClass("Program Manager", "Progman", {0, 0, 1024, 768});
    // Shares its class with the minimized window. If the command acted on that one after all, this
    // window would turn sticky and the last check would notice.
    HWND clock = StageOfClass("Clock", StickyClass, {100, 100, 300, 250});
    ASSERT_NE(StartProgram(), nullptr);
    // Built after the start, because the pager and the main window do not exist before it.
    const HWND choices[] = {nullptr, Pager.PagerWindow, App.MainWindow, minimized, shell};
    HWND foreground = choices[GetParam().which];
    const simwin::MenuItem *item = ItemOver(foreground);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, "Make Active Window Sticky");
    EXPECT_TRUE(item->grayed);
    // Sent anyway (the menu would not send it): nothing changes.
    SendMessageA(App.MainWindow, WM_COMMAND, MAKEWPARAM(CMD_STICKY, 0), 0);
    EXPECT_EQ(StickyClasses.Count, 0);
    EXPECT_FALSE(TabledSticky(clock));
    StopProgram();
}

INSTANTIATE_TEST_SUITE_P(Foregrounds, StickyMenuUnmanaged,
                         ::testing::Values(UnmanagedCase{"None", 0}, UnmanagedCase{"ThePager", 1},
                                           UnmanagedCase{"TheMainWindow", 2},
                                           UnmanagedCase{"Minimized", 3},
                                           UnmanagedCase{"ExcludedTitle", 4}),
                         [](const ::testing::TestParamInfo<UnmanagedCase> &info) {
                             return info.param.name;
                         });

// --- The "Sticky" subkey ---------------------------------------------------

bool StoredSticky(const std::string &name)
{
    DWORD type = 0;
    std::vector<uint8_t> data;
    // Asks for the exact form: a REG_DWORD whose four bytes, low byte first, make 1. A missing
    // value, another type or another number all give false.
    return simwin::RegRead(HKEY_CURRENT_USER, STICKY_KEY_PATH, name, &type, &data) &&
           type == REG_DWORD && data == std::vector<uint8_t>{1, 0, 0, 0};
}

// The end of one process and the start of the next, the desktop staying.
void RestartProgram()
{
    // The order matters: the program stops in the usual way first, then the process ends, and the
    // reset clears what was in memory. What the next start knows about sticky classes therefore
    // has to come from the registry.
    StopProgram();
    simwin::EndProcess();
    ResetProgramState();
    ASSERT_NE(StartProgram(), nullptr);
}

TEST_F(StickyMenu, RememberedByClassAcrossARestart)
{
    HWND clock = StageOfClass("Clock", StickyClass, {100, 100, 300, 250});
    HWND editor = StageOfClass("Editor", "Editor", {400, 300, 600, 450});
    ASSERT_NE(StartProgram(), nullptr);
    simwin::SetForeground(clock);
    ChooseTrayCommand(CMD_STICKY);
    ASSERT_TRUE(TabledSticky(clock));

    RestartProgram();
    EXPECT_TRUE(StoredSticky(StickyClass));
    EXPECT_EQ(simwin::RegValueNames(HKEY_CURRENT_USER, STICKY_KEY_PATH).size(), 1u);
    EXPECT_TRUE(TabledSticky(clock));
    EXPECT_FALSE(TabledSticky(editor));
    // A new window of the class comes up sticky.
    HWND second = StageOfClass("Clock 2", "CLOCK", {200, 200, 300, 300});
    RefreshPager(1);
    EXPECT_TRUE(TabledSticky(second));
    // The stickiness loaded at the start has to work in a switch as well: both clocks stay, and
    // the editor shifts by one screen of 1024.
    SwitchToQuadrant(Quadrant{1, 0});
    EXPECT_AT(clock, 100, 100);
    EXPECT_AT(second, 200, 200);
    EXPECT_AT(editor, 400 - 1024, 300);

    // Made normal: gone from the subkey at the next save.
    simwin::SetForeground(clock);
    ChooseTrayCommand(CMD_STICKY);
    RestartProgram();
    EXPECT_FALSE(
        simwin::RegRead(HKEY_CURRENT_USER, STICKY_KEY_PATH, StickyClass, nullptr, nullptr));
    // Only the value is removed; the subkey stays even when it holds no class any more.
    EXPECT_TRUE(simwin::RegKeyExists(HKEY_CURRENT_USER, STICKY_KEY_PATH));
    EXPECT_FALSE(TabledSticky(clock));
    StopProgram();
}

// The value's name is kept apart from the test's name, since it may be empty or thousands of
// characters long.
struct JunkCase {
    const char *name;
    std::string valueName;
    DWORD type;
    std::vector<uint8_t> data;
};

class StickyJunk : public ::testing::TestWithParam<JunkCase> {};

// One value beside a good one: the good one loads, the junk neither loads
// nor is touched by the save.
TEST_P(StickyJunk, IsNoClassAndIsLeftAlone)
{
    const JunkCase &c = GetParam();
    UseDeskGeometry(640, 480);
    // The settings must count as stored before the load, and the subkey's values are staged on top
    // of them.
    StageStoredSettings();
    simwin::RegStageDword(HKEY_CURRENT_USER, STICKY_KEY_PATH, "Good", 1);
    simwin::RegStage(HKEY_CURRENT_USER, STICKY_KEY_PATH, c.valueName, c.type, c.data);
    LoadSettings();
    // A count of 1 together with "Good" at index 0 shows that the junk took up no slot.
    EXPECT_EQ(StickyClasses.Count, 1);
    EXPECT_EQ(FindStickyClass("Good"), 0);
    SaveSettings();
    DWORD type = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(simwin::RegRead(HKEY_CURRENT_USER, STICKY_KEY_PATH, c.valueName, &type, &data));
    // Type and bytes must both come back unchanged: a save may not delete or rewrite a value that
    // it did not take for a class.
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(data, c.data);
    EXPECT_TRUE(StoredSticky("Good"));
}

INSTANTIATE_TEST_SUITE_P(
    Values, StickyJunk,
    ::testing::Values(JunkCase{"Text", "Clock", REG_SZ, {'1', 0}},
                      JunkCase{"Zero", "Clock", REG_DWORD, {0, 0, 0, 0}},
                      JunkCase{"Two", "Clock", REG_DWORD, {2, 0, 0, 0}},
                      JunkCase{"Binary", "Clock", REG_BINARY, {1, 0, 0, 0}},
                      JunkCase{"ShortDword", "Clock", REG_DWORD, {1, 0}},
                      JunkCase{"Qword", "Clock", 11 /* REG_QWORD */, {1, 0, 0, 0, 0, 0, 0, 0}},
                      JunkCase{"LongText", "Clock", REG_SZ, std::vector<uint8_t>(100000, 'x')},
                      JunkCase{
                          "NameLongerThanAClass", std::string(300, 'N'), REG_DWORD, {1, 0, 0, 0}},
                      JunkCase{"HugeName", std::string(20000, 'H'), REG_DWORD, {1, 0, 0, 0}},
                      JunkCase{"DefaultValue", "", REG_DWORD, {1, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<JunkCase> &info) { return info.param.name; });

TEST(StickySubkey, ManyValuesAndSubkeysAreBounded)
{
    UseDeskGeometry(640, 480);
    StageStoredSettings();
    char name[16];
    for (int i = 0; i < 3000; i++) {
        // Four digits with leading zeros keep the names in the same order by text and by number,
        // so "Class0000" comes first either way.
        std::snprintf(name, sizeof name, "Class%04d", i);
        simwin::RegStageDword(HKEY_CURRENT_USER, STICKY_KEY_PATH, name, 1);
    }
    simwin::RegStageDword(HKEY_CURRENT_USER, std::string(STICKY_KEY_PATH) + "\\Sub", "Inner", 1);
    LoadSettings();
    // Far more values than slots: the load stops when the set is full and keeps those it met
    // first.
    EXPECT_EQ(StickyClasses.Count, MaxStickyClasses);
    EXPECT_EQ(FindStickyClass("Class0000"), 0);
    SaveSettings();
    // The values that found no room are still there after the save, which must not take "not
    // loaded" to mean "made normal".
    EXPECT_EQ(simwin::RegValueNames(HKEY_CURRENT_USER, STICKY_KEY_PATH).size(), 3000u);
    EXPECT_TRUE(simwin::RegKeyExists(HKEY_CURRENT_USER, std::string(STICKY_KEY_PATH) + "\\Sub"));
}

// Only so many values are looked at: a subkey full of junk costs a bounded
// time, and what lies behind it is not read.
TEST(StickySubkey, JunkFirstIsLookedAtOnlySoFar)
{
    UseDeskGeometry(640, 480);
    StageStoredSettings();
    char name[16];
    // As many junk values as the load examines, so the good one behind them is the first it no
    // longer reaches. The names starting with "A" come before "Zed" both by text and by order of
    // staging.
    for (int i = 0; i < MaxStickyValuesExamined; i++) {
        std::snprintf(name, sizeof name, "A%05d", i);
        simwin::RegStage(HKEY_CURRENT_USER, STICKY_KEY_PATH, name, REG_SZ, {'x', 0});
    }
    simwin::RegStageDword(HKEY_CURRENT_USER, STICKY_KEY_PATH, "Zed", 1);
    LoadSettings();
    EXPECT_EQ(StickyClasses.Count, 0);
}

}  // namespace
