// The end of the Windows session asked for and then cancelled by another
// program: the manager comes back as after Turn On, or stays off if it was.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/program.h"

namespace {

// TurnOffMeanwhile and TurnOnMeanwhile send the same toggle command, so the value has to agree
// with offBefore: the first needs a manager that is on, the second one that is off.
enum Meanwhile { Nothing, TurnOffMeanwhile, TurnOnMeanwhile };

struct SessionCase {
    const char *name;
    bool hideFirst;  // a tray click hides the pager before anything else
    bool offBefore;  // turned off before the query
    bool queryTwice;
    Meanwhile meanwhile;  // a command between the query and its cancellation
    bool onAfter;         // running again once the cancellation is handled
    int pagerState;       // the pager's state once running again (after Turn On if need be)
};

// onAfter follows from offBefore and the toggle. With offBefore true and no command in between it
// is false; with TurnOnMeanwhile added it is true. pagerState follows hideFirst alone, because
// being turned off must not forget that the pager was hidden.
const SessionCase SessionCases[] = {
    {"Shown", false, false, false, Nothing, true, PagerShown},
    {"Hidden", true, false, false, Nothing, true, PagerHidden},
    {"HiddenAskedTwice", true, false, true, Nothing, true, PagerHidden},
    {"OffWithPagerShown", false, true, false, Nothing, false, PagerShown},
    {"OffWithPagerHidden", true, true, false, Nothing, false, PagerHidden},
    {"TurnedOffMeanwhile", false, false, false, TurnOffMeanwhile, false, PagerShown},
    {"TurnedOnMeanwhile", true, true, false, TurnOnMeanwhile, true, PagerHidden},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const SessionCase &c, std::ostream *os)
{
    *os << c.name;
}

// Kept apart from the parameterised fixture below, so that a plain TEST_F can share the set-up
// without needing a SessionCase.
class AppSessionBase : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ResetProgramState();
        editor = UseDesktop(1024, 768, {{"Editor", "EditorClass", {100, 120, 400, 300}}})[0];
    }

    HWND editor = nullptr;
};

class AppSession : public AppSessionBase, public ::testing::WithParamInterface<SessionCase> {};

// Maps each value name to its raw bytes, so that two snapshots can be compared with ==. The
// registry type is read but not kept, so a change of type alone would not show.
std::map<std::string, std::vector<uint8_t>> StoredSettings()
{
    std::map<std::string, std::vector<uint8_t>> values;
    for (const std::string &name : simwin::RegValueNames(HKEY_CURRENT_USER, SETTINGS_KEY_PATH)) {
        DWORD type = 0;
        simwin::RegRead(HKEY_CURRENT_USER, SETTINGS_KEY_PATH, name, &type, &values[name]);
    }
    return values;
}

// Counts every WM_TIMER logged while the simulated clock advances by ms, whichever window it was
// for. A result of 0 therefore means that no timer at all delivered a message.
int PagerTicksIn(DWORD ms)
{
    simwin::StartMessageLog();
    simwin::Advance(ms);
    simwin::StopMessageLog();
    int ticks = 0;
    for (const simwin::LoggedMessage &m : simwin::MessageLog())
        ticks += m.message == WM_TIMER ? 1 : 0;
    return ticks;
}

// GetObjectType gives 0 for a handle that is null or already deleted, so a stale handle left in
// the record fails here too.
void ExpectLivePaintObjects()
{
    const PaintObjectsRecord &p = PaintObjects;
    HGDIOBJ objects[] = {p.BackgroundBrush,     p.BoxBrush,          p.OutlineBrush,
                         p.ActiveQuadrantBrush, p.ActiveQuadrantPen, p.GridPen};
    for (HGDIOBJ object : objects)
        EXPECT_NE(GetObjectType(object), 0u) << "a drawing object not made again";
}

const simwin::MenuItem *TurnItem(HMENU menu)
{
    // The match is copied here so that the returned pointer outlives the loop. The next call that
    // finds an item overwrites it.
    static simwin::MenuItem found;
    for (const simwin::MenuItem &item : simwin::MenuItems(menu))
        if (item.id == (UINT)CMD_TURN_ON_OFF && item.submenu == nullptr) {
            found = item;
            return &found;
        }
    return nullptr;
}

// Running as after Turn On: quadrant (0,0) where the windows are, the pager
// ticking in the state given and painted with live objects, the grid picture,
// the main menu, and a switch that moves the windows.
void ExpectRunning(HWND editor, int pagerState)
{
    EXPECT_EQ(TrayMenus.Enabled, 1);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 0);
    EXPECT_EQ(simwin::WindowRectOf(editor).left, 100);
    EXPECT_EQ(TrayPictureId(), 28);
    ExpectLivePaintObjects();
    // The lines below use this window, so a null one ends the helper. ASSERT returns from this
    // function only; the calling test goes on.
    ASSERT_NE(Pager.PagerWindow, nullptr);
    EXPECT_EQ(Pager.PagerState, pagerState);
    EXPECT_EQ(IsWindowVisible(Pager.PagerWindow) != 0, pagerState == PagerShown);
    // The window class must hold the brush that exists now, not the one deleted at shutdown.
    // GetClassLongA returns 32 bits, hence the narrowing of the handle.
    EXPECT_EQ(GetClassLongA(Pager.PagerWindow, GCL_HBRBACKGROUND),
              (DWORD)(UINT_PTR)PaintObjects.BackgroundBrush);
    EXPECT_GE(PagerTicksIn(350), 3);
    if (pagerState == PagerShown) {
        RECT client = {};
        GetClientRect(Pager.PagerWindow, &client);
        // In a grid of two by two, a quarter of the width and height is the middle of the top left
        // cell, the active one. Three quarters is the middle of the bottom right cell, which is
        // inactive.
        EXPECT_EQ(simwin::WindowPixel(Pager.PagerWindow, client.right / 4, client.bottom / 4),
                  Settings.AQBackColor);
        EXPECT_EQ(
            simwin::WindowPixel(Pager.PagerWindow, 3 * client.right / 4, 3 * client.bottom / 4),
            Settings.BackgroundColor);
    }

    ChooseTrayCommand(0);
    EXPECT_EQ(simwin::TrackedMenus().back().menu, TrayMenus.MainTrayMenu);
    const simwin::MenuItem *turn = TurnItem(TrayMenus.MainTrayMenu);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->text, "Turn Off ostrelVOV");

    SwitchToQuadrant(Quadrant{1, 1});
    // Going one column to the right moves the window one screen width to the left: 100 - 1024 =
    // -924.
    EXPECT_EQ(simwin::WindowRectOf(editor).left, 100 - 1024);
    simwin::Pump();
    EXPECT_EQ(TrayPictureId(), 25);
}

TEST_P(AppSession, CancelledEndOfSessionComesBackAsAfterTurnOn)
{
    const SessionCase &c = GetParam();
    // Counted before the program starts, so that the same count after StopProgram shows that the
    // objects of both the first start and the return were freed.
    int gdiBefore = simwin::LiveGdiObjectCount();
    ASSERT_NE(StartProgram(), nullptr);
    if (c.hideFirst)
        simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    // Leaving the first quadrant puts the editor at -924, so finding it at 100 after the query
    // shows that the windows were gathered.
    SwitchToQuadrant(Quadrant{1, 1});
    if (c.offBefore)
        ChooseTrayCommand(CMD_TURN_ON_OFF);
    else
        ChooseTrayCommand(0);  // the whole menu tree is built

    EXPECT_NE(SendMessageA(App.MainWindow, WM_QUERYENDSESSION, 0, 0), 0);
    if (c.queryTwice)
        SendMessageA(App.MainWindow, WM_QUERYENDSESSION, 0, 0);
    EXPECT_EQ(Pager.PagerWindow, nullptr);
    EXPECT_EQ(simwin::WindowRectOf(editor).left, 100);
    std::map<std::string, std::vector<uint8_t>> saved = StoredSettings();
    ASSERT_FALSE(saved.empty());
    if (c.meanwhile != Nothing)
        ChooseTrayCommand(CMD_TURN_ON_OFF);

    // FALSE as wParam says that the session is not ending after all, which is what cancels the
    // earlier query.
    SendMessageA(App.MainWindow, WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(StoredSettings(), saved) << "what was saved stays saved";
    ExpectLivePaintObjects();
    if (c.onAfter) {
        SCOPED_TRACE("running again");
        ExpectRunning(editor, c.pagerState);
    } else {
        SCOPED_TRACE("still turned off");
        EXPECT_EQ(TrayMenus.Enabled, 0);
        EXPECT_EQ(Pager.PagerWindow, nullptr);
        EXPECT_EQ(Pager.PagerState, PagerNone);
        EXPECT_EQ(TrayPictureId(), 301);
        EXPECT_EQ(PagerTicksIn(500), 0);
        ChooseTrayCommand(0);
        EXPECT_EQ(simwin::TrackedMenus().back().menu, TrayMenus.OffTrayMenu);

        ChooseTrayCommand(CMD_TURN_ON_OFF);
        SCOPED_TRACE("turned on");
        // The pager state from before the shutdown must still be known here, after a cancelled
        // session and a separate Turn On.
        ExpectRunning(editor, c.pagerState);
    }

    StopProgram();
    // ExpectRunning left the manager in quadrant (1,1), so this also checks that stopping gathers
    // the windows once more.
    EXPECT_EQ(simwin::WindowRectOf(editor).left, 100);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), gdiBefore);
    EXPECT_EQ(simwin::LiveWindowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Before, AppSession, ::testing::ValuesIn(SessionCases),
                         [](const ::testing::TestParamInfo<SessionCase> &info) {
                             // GoogleTest builds the test name from this, so case names must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(AppSessionBase, AnEndOfSessionNotAskedForOrConfirmedBringsNothingBack)
{
    ASSERT_NE(StartProgram(), nullptr);
    // The handles and the object count are noted first. If all three are unchanged after the
    // message, nothing was made a second time.
    HWND pager = Pager.PagerWindow;
    HBRUSH background = PaintObjects.BackgroundBrush;
    int gdi = simwin::LiveGdiObjectCount();
    // Not queried: nothing was shut down, so nothing is made again.
    SendMessageA(App.MainWindow, WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(Pager.PagerWindow, pager);
    EXPECT_EQ(PaintObjects.BackgroundBrush, background);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), gdi);

    // Confirmed: the session ends, and the manager stays down.
    SendMessageA(App.MainWindow, WM_QUERYENDSESSION, 0, 0);
    SendMessageA(App.MainWindow, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(Pager.PagerWindow, nullptr);
    EXPECT_EQ(PaintObjects.BackgroundBrush, nullptr);
    EXPECT_EQ(PagerTicksIn(500), 0);
}

}  // namespace
