// What other programs (and the keys the user types into the pager) do to the
// pager's window: closing it hides it, maximizing and minimizing do not take,
// a pager moved off the screen comes back, and a pager destroyed anyway is
// made again with the desk gathered at (0,0).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/checks.h"
#include "support/program.h"

namespace {

// The modifiers of the hotkeys pressed in these tests.
constexpr UINT CtrlAlt = MOD_CONTROL | MOD_ALT;

// Starts the program on a desk with one window in each quadrant, so that the windows' positions
// alone show which quadrant is on the screen and whether a shutdown gathered them.
class AppPagerOutside : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ResetProgramState();
        UseDesktop(1024, 768);
        // One window in each quadrant of the 2 x 2 grid, at (100, 100) within it.
        for (int i = 0; i < 4; i++) {
            // Counts along the rows: window 3 is in column 1, row 1, and starts at (1124, 868).
            // The helpers below rely on the same numbering.
            int column = i % 2, row = i / 2;
            LONG x = 100 + 1024 * column, y = 100 + 768 * row;
            windows.push_back(simwin::StageWindow(
                {"Window " + std::to_string(i), "SimStagedWindow", {x, y, x + 200, y + 150}}));
        }
        ASSERT_NE(StartProgram(), nullptr);
        // Gives the ticks time to find the staged windows. The assertion after it makes sure that
        // all four are in the table before a test starts switching.
        simwin::Advance(600);
        ASSERT_EQ(WindowTable.Count, 4);
    }

    // A hotkey typed, and what it set off.
    static void Hotkey(UINT key)
    {
        // Fails if the program has not registered this key. ASSERT leaves only this helper, so the
        // calling test still goes on.
        ASSERT_TRUE(simwin::PressHotkey(CtrlAlt, key));
        simwin::Pump();
    }

    // Every staged window where `active` being on the screen puts it.
    void ExpectWindowsFor(Quadrant active)
    {
        // A window's place is its quadrant's distance from the active one, in whole screens. With
        // (1,1) active, window 3 is at (100, 100) and window 0 at (-924, -668).
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(testing::Message() << "window " << i);
            int column = i % 2, row = i / 2;
            EXPECT_AT(windows[i], 100 + 1024 * (column - active.Column),
                      100 + 768 * (row - active.Row));
        }
    }

    static void ExpectActive(Quadrant q)
    {
        // The tray picture follows once the switch is over.
        simwin::Pump();
        // The program's own record and the tray picture are checked together, so one that lags
        // behind the other is noticed.
        EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, q.Column);
        EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, q.Row);
        EXPECT_EQ(TrayPictureId(), TrayIconIdFor(2, 2, q));
    }

    // Reads one saved setting; a missing value or one of the wrong size gives 0xDEADBEEF, which
    // none of the expectations matches.
    static DWORD Stored(const char *name)
    {
        DWORD type = 0;
        std::vector<uint8_t> data;
        if (!simwin::RegRead(HKEY_CURRENT_USER, SETTINGS_KEY_PATH, name, &type, &data) ||
            data.size() != 4)
            return 0xDEADBEEF;
        // Lowest byte first. The top byte is made a DWORD before shifting, to keep it out of an
        // int's sign bit.
        return data[0] | data[1] << 8 | data[2] << 16 | (DWORD)data[3] << 24;
    }

    // The stored pager place is this rectangle's.
    static void ExpectStoredPlace(const RECT &r)
    {
        // The place is stored in relative units, so the expected pixels go through the program's
        // own conversion first. This checks which rectangle was saved, not the conversion itself.
        EXPECT_EQ(Stored("xLeftRelativePosition"), (DWORD)PixelToRelativeX(r.left));
        EXPECT_EQ(Stored("xRightRelativePosition"), (DWORD)PixelToRelativeX(r.right));
        EXPECT_EQ(Stored("yTopRelativePosition"), (DWORD)PixelToRelativeY(r.top));
        EXPECT_EQ(Stored("yBottomRelativePosition"), (DWORD)PixelToRelativeY(r.bottom));
    }

    // Gathered: each window at its place within its own quadrant, on the screen.
    void ExpectGathered()
    {
        // Unlike ExpectWindowsFor({0, 0}), which leaves three windows off the screen, this wants
        // all four at the same spot.
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(testing::Message() << "window " << i);
            EXPECT_AT(windows[i], 100, 100);
        }
    }

    // Index i is the window staged in column i % 2, row i / 2.
    std::vector<HWND> windows;
};

// --- Closing hides it --------------------------------------------------------

enum class CloseBy { PostedClose, SentClose, SysCommand, AltF4 };

// One way of closing, with the name that ends up in the test's name.
struct CloseCase {
    const char *name;
    CloseBy how;
};

class AppPagerClose : public AppPagerOutside, public ::testing::WithParamInterface<CloseCase> {
  protected:
    // Closes the pager by the given route and then empties the queue, so that the posted and typed
    // ways are as complete on return as the sent ones.
    static void Close(CloseBy how)
    {
        HWND pager = Pager.PagerWindow;
        switch (how) {
        case CloseBy::PostedClose:
            // Only queued here; the Pump at the end delivers it.
            PostMessageA(pager, WM_CLOSE, 0, 0);
            break;
        case CloseBy::SentClose:
            SendMessageA(pager, WM_CLOSE, 0, 0);
            break;
        case CloseBy::SysCommand:
            // The command that the system menu's Close sends, one stage before WM_CLOSE.
            SendMessageA(pager, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case CloseBy::AltF4: {
            // A click on the pager made it the foreground window.
            SetForegroundWindow(pager);
            INPUT keys[4] = {};
            // Alt down, F4 down, F4 up, Alt up: the first two entries are presses and the last two
            // releases, which is what the i >= 2 below relies on.
            const WORD order[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
            for (int i = 0; i < 4; i++) {
                keys[i].type = INPUT_KEYBOARD;
                keys[i].ki.wVk = order[i];
                keys[i].ki.dwFlags = (i >= 2) ? KEYEVENTF_KEYUP : 0;
            }
            // SendInput returns how many events it put in; fewer than four would leave a key
            // combination half typed.
            ASSERT_EQ(SendInput(4, keys, sizeof(INPUT)), 4u);
            break;
        }
        }
        simwin::Pump();
    }
};

// Closes the pager twice: once to see that it is only hidden and can be shown again, and once more
// before quitting to see that the hidden state is saved.
TEST_P(AppPagerClose, HidesThePagerAsATrayClickDoesAndLeavesTheWindowsAlone)
{
    Hotkey('4');  // quadrant (1,1)
    ExpectWindowsFor({1, 1});
    HWND pager = Pager.PagerWindow;
    // Forgets the moves made by the hotkey, so that the empty list expected below speaks for the
    // close alone.
    simwin::ClearWindowMoves();

    Close(GetParam().how);
    EXPECT_TRUE(IsWindow(pager));
    // The same handle as before means that the pager was hidden, not destroyed and made anew.
    EXPECT_EQ(Pager.PagerWindow, pager);
    EXPECT_FALSE(IsWindowVisible(pager));
    EXPECT_EQ(Pager.PagerState, PagerHidden);
    EXPECT_EQ(Settings.StartSeen, 0);
    ExpectActive({1, 1});
    ExpectWindowsFor({1, 1});
    EXPECT_TRUE(simwin::WindowMoves().empty());
    EXPECT_TRUE(simwin::MessageBoxes().empty());

    // It still ticks, a click on the tray icon shows it, and switching works.
    simwin::Advance(600);
    // The same click that hides a shown pager, so it also depends on PagerState having followed
    // the close.
    simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    EXPECT_EQ(Pager.PagerWindow, pager);
    EXPECT_TRUE(IsWindowVisible(pager));
    // From (1,1) one column to the left, to (0,1). The switch is worth trying here because the
    // pager has been closed and shown in between.
    Hotkey(VK_LEFT);
    ExpectActive({0, 1});
    ExpectWindowsFor({0, 1});

    // Closed again and quit: it starts hidden next time.
    Close(GetParam().how);
    EXPECT_FALSE(IsWindowVisible(pager));
    StopProgram();
    EXPECT_FALSE(IsWindow(App.MainWindow));
    EXPECT_EQ(Stored("StartSeen"), 0u);
    // The program ended with quadrant (0,1) on the screen, so windows from the other quadrants had
    // to be brought in too.
    ExpectGathered();
}

INSTANTIATE_TEST_SUITE_P(Ways, AppPagerClose,
                         ::testing::Values(CloseCase{"PostedClose", CloseBy::PostedClose},
                                           CloseCase{"SentClose", CloseBy::SentClose},
                                           CloseCase{"SysCommandClose", CloseBy::SysCommand},
                                           CloseCase{"AltF4", CloseBy::AltF4}),
                         [](const ::testing::TestParamInfo<CloseCase> &info) {
                             return info.param.name;
                         });

// Hides the pager with the tray icon first, then closes it by message and by system command.
// Neither may destroy it or bring it back, and a single click has to show it again.
TEST_F(AppPagerOutside, AClosedHiddenPagerStaysHidden)
{
    simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    HWND pager = Pager.PagerWindow;
    SendMessageA(pager, WM_CLOSE, 0, 0);
    SendMessageA(pager, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(Pager.PagerWindow, pager);
    EXPECT_FALSE(IsWindowVisible(pager));
    EXPECT_EQ(Pager.PagerState, PagerHidden);
    simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    EXPECT_TRUE(IsWindowVisible(pager));
}

// --- Maximize and minimize do not take -------------------------------------------

enum class StateBy { SysMaximize, SysMinimize, ShowMaximize, ShowMinimize, ShowMinNoActive, Both };

// A way to maximize or minimize the pager from outside, and whether the pager is hidden when it
// happens.
struct StateCase {
    const char *name;
    StateBy how;
    bool hidden;  // the pager was hidden before
};

class AppPagerState : public AppPagerOutside, public ::testing::WithParamInterface<StateCase> {};

// Tries to change the pager's window state and expects its rectangle, visibility and recorded
// state as they were, then follows the rectangle through Turn Off and On and into the stored
// settings.
TEST_P(AppPagerState, ItStaysAtItsRectangleShownOrHiddenAsBefore)
{
    const StateCase &c = GetParam();
    if (c.hidden)
        simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    HWND pager = Pager.PagerWindow;
    const RECT home = simwin::WindowRectOf(pager);
    // Ensures that the remembered rectangle matches the real one at the outset; otherwise the
    // comparisons below would say nothing.
    ASSERT_EQ(Settings.PagerRect.left, home.left);

    switch (c.how) {
    case StateBy::SysMaximize:
        // The system commands ask the window procedure, which can refuse. The ShowWindow cases
        // below change the state directly, so there the pager has to undo it afterwards.
        SendMessageA(pager, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        break;
    case StateBy::SysMinimize:
        SendMessageA(pager, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case StateBy::ShowMaximize:
        ShowWindow(pager, SW_MAXIMIZE);
        break;
    case StateBy::ShowMinimize:
        ShowWindow(pager, SW_MINIMIZE);
        break;
    case StateBy::ShowMinNoActive:
        ShowWindow(pager, SW_SHOWMINNOACTIVE);
        break;
    case StateBy::Both:
        // Maximized, then minimized before the pager got to it.
        ShowWindow(pager, SW_MAXIMIZE);
        ShowWindow(pager, SW_MINIMIZE);
        break;
    }
    // Such a rectangle is never the pager's own, not even for a moment.
    EXPECT_RECT(Settings.PagerRect, home.left, home.top, home.right, home.bottom);
    // Lets the pager handle the restore message it posts to itself; until then a maximized or
    // minimized state may still be in force.
    simwin::Pump();

    EXPECT_EQ(Pager.PagerWindow, pager);
    EXPECT_FALSE(IsZoomed(pager));
    EXPECT_FALSE(IsIconic(pager));
    RECT now = simwin::WindowRectOf(pager);
    EXPECT_RECT(now, home.left, home.top, home.right, home.bottom);
    // Restoring must not show a pager that was hidden, so the expected visibility depends on the
    // case.
    EXPECT_EQ(IsWindowVisible(pager) != 0, !c.hidden);
    EXPECT_EQ(Pager.PagerState, c.hidden ? PagerHidden : PagerShown);
    EXPECT_RECT(Settings.PagerRect, home.left, home.top, home.right, home.bottom);
    // The client width follows from the outer width less 3 pixels on each side, which shows that
    // the layout was worked out again for the restored size.
    EXPECT_EQ(Pager.PagerClientW, (int)(home.right - home.left) - 2 * 3);

    // Turn Off and On, and the next start, keep the real rectangle.
    ChooseTrayCommand(CMD_TURN_ON_OFF);
    // The second choice turns the manager on again. Turning it off ends the pager, so the window
    // is read afresh from Pager instead of using the old handle.
    ChooseTrayCommand(CMD_TURN_ON_OFF);
    ASSERT_NE(Pager.PagerWindow, nullptr);
    now = simwin::WindowRectOf(Pager.PagerWindow);
    EXPECT_RECT(now, home.left, home.top, home.right, home.bottom);
    StopProgram();
    // The saved place is compared with the rectangle from before the state change, since a
    // maximized or minimized one stored here would come back at the next start.
    ExpectStoredPlace(home);
}

// The hidden cases use ShowWindow only, which can make a hidden window visible as a side effect.
INSTANTIATE_TEST_SUITE_P(
    Ways, AppPagerState,
    ::testing::Values(StateCase{"SysMaximize", StateBy::SysMaximize, false},
                      StateCase{"SysMinimize", StateBy::SysMinimize, false},
                      StateCase{"ShowMaximize", StateBy::ShowMaximize, false},
                      StateCase{"ShowMinimize", StateBy::ShowMinimize, false},
                      StateCase{"ShowMinNoActive", StateBy::ShowMinNoActive, false},
                      StateCase{"MaximizedThenMinimized", StateBy::Both, false},
                      StateCase{"HiddenShowMaximize", StateBy::ShowMaximize, true},
                      StateCase{"HiddenShowMinimize", StateBy::ShowMinimize, true},
                      StateCase{"HiddenMaximizedThenMinimized", StateBy::Both, true}),
    [](const ::testing::TestParamInfo<StateCase> &info) { return info.param.name; });

// A tick finds the state changed even without the WM_SIZE that tells of it.
TEST_F(AppPagerOutside, TheTickUndoesAMaximizeItWasNotToldOf)
{
    HWND pager = Pager.PagerWindow;
    const RECT home = simwin::WindowRectOf(pager);
    ShowWindow(pager, SW_MAXIMIZE);
    // The restore the pager posted itself is lost.
    MSG lost;
    // Takes out only the restore message, by giving it as both ends of the range, and repeats in
    // case more than one was posted.
    while (PeekMessageA(&lost, pager, PagerRestoreMessage, PagerRestoreMessage, PM_REMOVE)) {
    }
    // Proves that the pager is still maximized with the message gone, so the tick alone is left to
    // undo it.
    ASSERT_TRUE(IsZoomed(pager));
    // Long enough for the next tick, which notices the state by itself.
    simwin::Advance(100);
    EXPECT_FALSE(IsZoomed(pager));
    RECT now = simwin::WindowRectOf(pager);
    EXPECT_RECT(now, home.left, home.top, home.right, home.bottom);
}

// --- Moved wholly off the screen -------------------------------------------------

// Where another program puts the pager's top-left corner, and where it is
// after the next tick (null: where it was put), for a pager of w x h.
typedef POINT (*Place)(LONG w, LONG h);

// One place to move the pager to and the place it must come back to. Both are functions because
// the pager's size isn't known until it exists; lambdas without captures convert to the plain
// pointer type.
struct OffCase {
    const char *name;
    Place movedTo;
    // Null for a place that must be left as it is.
    Place expected;
    bool hidden;
};

class AppPagerOffScreen : public AppPagerOutside, public ::testing::WithParamInterface<OffCase> {};

// Moves the pager as another program would, waits for a tick and compares the whole rectangle, so
// that a correction which changed the size would fail too.
TEST_P(AppPagerOffScreen, ItComesBackJustInsideAtTheNextTick)
{
    const OffCase &c = GetParam();
    if (c.hidden)
        simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    HWND pager = Pager.PagerWindow;
    const RECT home = simwin::WindowRectOf(pager);
    // The real size, which the cases need to work out positions at the right and bottom edges.
    const LONG w = home.right - home.left, h = home.bottom - home.top;
    POINT to = c.movedTo(w, h);
    SetWindowPos(pager, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // One tick period: the correction has to come with the next tick, not some ticks later.
    simwin::Advance(100);

    POINT want = c.expected ? c.expected(w, h) : to;
    RECT now = simwin::WindowRectOf(pager);
    EXPECT_RECT(now, want.x, want.y, want.x + w, want.y + h);
    EXPECT_EQ(IsWindowVisible(pager) != 0, !c.hidden);
    // Only a pager that was brought back has a new place to be remembered, so the settings and the
    // saved values are checked in those cases alone.
    if (c.expected) {
        EXPECT_RECT(Settings.PagerRect, want.x, want.y, want.x + w, want.y + h);
        StopProgram();
        ExpectStoredPlace(RECT{want.x, want.y, want.x + w, want.y + h});
    }
}

// On a 1024 x 768 screen.
INSTANTIATE_TEST_SUITE_P(Places, AppPagerOffScreen,
                         ::testing::Values(OffCase{"LeftOfTheScreen",
                                                   [](LONG, LONG) {
                                                       // Far enough out to the left that no part of the
                                                       // pager is on the screen. Only x is corrected; y
                                                       // stays 100.
                                                       return POINT{-500, 100};
                                                   },
                                                   [](LONG, LONG) {
                                                       return POINT{0, 100};
                                                   },
                                                   false},
                                           OffCase{"RightOfTheScreen",
                                                   [](LONG, LONG) {
                                                       return POINT{1100, 100};
                                                   },
                                                   [](LONG w, LONG) {
                                                       // The right edge lands exactly on 1024, so the pager
                                                       // is wholly visible and touches the border.
                                                       return POINT{1024 - w, 100};
                                                   },
                                                   false},
                                           OffCase{"AboveTheScreen",
                                                   [](LONG, LONG) {
                                                       return POINT{100, -400};
                                                   },
                                                   [](LONG, LONG) {
                                                       return POINT{100, 0};
                                                   },
                                                   false},
                                           OffCase{"BelowTheScreen",
                                                   [](LONG, LONG) {
                                                       return POINT{100, 800};
                                                   },
                                                   [](LONG, LONG h) {
                                                       // The same at the bottom: top 768 - h puts the
                                                       // bottom edge on 768.
                                                       return POINT{100, 768 - h};
                                                   },
                                                   false},
                                           OffCase{"FarOff",
                                                   [](LONG, LONG) {
                                                       // Off in both directions at once, so each axis has
                                                       // to be corrected on its own.
                                                       return POINT{-30000, 30000};
                                                   },
                                                   [](LONG, LONG h) {
                                                       return POINT{0, 768 - h};
                                                   },
                                                   false},
                                           OffCase{"JustOffTheLeft",
                                                   [](LONG w, LONG) {
                                                       // The right edge is at 0, and a rectangle doesn't
                                                       // include its right edge, so not one column is on
                                                       // the screen. This is the nearest position that
                                                       // counts as off to the left.
                                                       return POINT{-w, 100};
                                                   },
                                                   [](LONG, LONG) {
                                                       return POINT{0, 100};
                                                   },
                                                   false},
                                           OffCase{"JustOffTheBottom",
                                                   [](LONG, LONG) {
                                                       // The screen's rows run from 0 to 767, so a top of
                                                       // 768 is the first that shows nothing.
                                                       return POINT{300, 768};
                                                   },
                                                   [](LONG, LONG h) {
                                                       return POINT{300, 768 - h};
                                                   },
                                                   false},
                                           OffCase{"OnePixelOnTheScreen",
                                                   [](LONG w, LONG) {
                                                       // One pixel further right than -w: for a width of
                                                       // 200 the pager runs from -199 to 1 and column 0 is
                                                       // visible. That is enough for it to be left alone,
                                                       // hence the null.
                                                       return POINT{1 - w, 100};
                                                   },
                                                   nullptr, false},
                                           OffCase{"HiddenLeftOfTheScreen",
                                                   [](LONG, LONG) {
                                                       // A hidden pager is corrected as well, so that it is
                                                       // on the screen when it is next shown, but it must
                                                       // stay hidden.
                                                       return POINT{-500, 100};
                                                   },
                                                   [](LONG, LONG) {
                                                       return POINT{0, 100};
                                                   },
                                                   true}),
                         [](const ::testing::TestParamInfo<OffCase> &info) {
                             return info.param.name;
                         });

// --- Destroyed anyway ----------------------------------------------------------------

struct LostCase {
    // Whether the pager was hidden when it was destroyed; the new one has to match.
    const char *name;
    bool hidden;
};

class AppPagerLost : public AppPagerOutside, public ::testing::WithParamInterface<LostCase> {};

// Destroys the pager's window while quadrant (1,1) is shown. The gathering has to happen within
// DestroyWindow itself; the new pager follows from the message queue.
TEST_P(AppPagerLost, TheDeskGathersAtTheFirstQuadrantAndThePagerComesBackAsItWas)
{
    const LostCase &c = GetParam();
    Hotkey('4');
    if (c.hidden)
        simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    HWND old = Pager.PagerWindow;
    const RECT home = simwin::WindowRectOf(old);
    DestroyWindow(old);

    // At once: gathered, and (0,0) on the screen, in the tray picture too.
    ExpectGathered();
    // Comes after ExpectGathered on purpose: this helper pumps messages, and the gathering must be
    // seen before any are handled.
    ExpectActive({0, 0});
    // The marked cell has to move to the first quadrant too, or the pager would show (1,1) as
    // active.
    EXPECT_EQ(Pager.ActiveCellRect.left, 0);
    EXPECT_EQ(Pager.ActiveCellRect.top, 0);

    // Made again once the destruction is over, as it was, and ticking.
    simwin::Pump();
    HWND pager = Pager.PagerWindow;
    ASSERT_NE(pager, nullptr);
    // A new window, yet at the old rectangle and as visible as the old one was, as the lines below
    // require.
    EXPECT_NE(pager, old);
    EXPECT_TRUE(IsWindow(pager));
    EXPECT_EQ(IsWindowVisible(pager) != 0, !c.hidden);
    EXPECT_EQ(Pager.PagerState, c.hidden ? PagerHidden : PagerShown);
    // The scan must pass over the new window instead of the one that is gone, or the pager would
    // be treated as one of the desk's windows.
    EXPECT_EQ(ScanState.SkipWindow, pager);
    RECT now = simwin::WindowRectOf(pager);
    EXPECT_RECT(now, home.left, home.top, home.right, home.bottom);
    // Staged only after the pager was made again, so finding it in the table proves that the new
    // pager ticks and scans.
    HWND late = simwin::StageWindow({"Late", "SimStagedWindow", {300, 300, 400, 400}});
    simwin::Advance(600);
    EXPECT_GE(FindTabledWindow(late), 0);
    EXPECT_TRUE(simwin::MessageBoxes().empty());

    // A switch from there goes where it should; the tray clicks toggle it.
    Hotkey(VK_RIGHT);
    ExpectActive({1, 0});
    // After the gathering, all four windows belong to quadrant (0,0), so a switch to (1,0) moves
    // each of them by the same screen's width. ExpectWindowsFor would expect them in their old
    // quadrants.
    for (int i = 0; i < 4; i++)
        EXPECT_AT(windows[i], 100 - 1024, 100);
    EXPECT_AT(late, 300 - 1024, 300);
    simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    // The first click reverses the state and the second restores it, so a hidden pager is visible
    // here and a shown one isn't.
    EXPECT_EQ(IsWindowVisible(pager) != 0, c.hidden);
    simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    EXPECT_EQ(IsWindowVisible(pager) != 0, !c.hidden);
    EXPECT_EQ(Pager.PagerWindow, pager);

    StopProgram();
    ExpectGathered();
    // Counts the program's own windows; the staged ones still exist at this point.
    EXPECT_EQ(simwin::LiveWindowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(States, AppPagerLost,
                         ::testing::Values(LostCase{"Shown", false}, LostCase{"Hidden", true}),
                         [](const ::testing::TestParamInfo<LostCase> &info) {
                             return info.param.name;
                         });

// Turns the manager off between the loss of the pager and its replacement, while the request to
// make a new one may still be queued.
TEST_F(AppPagerOutside, APagerLostWhileTheManagerIsTurnedOffComesBackAtTurnOn)
{
    HWND old = Pager.PagerWindow;
    DestroyWindow(old);
    // Turned off before the pager was made again: nothing to make.
    ChooseTrayCommand(CMD_TURN_ON_OFF);
    // Delivers whatever the loss left in the queue. With the manager off, none of it may create a
    // pager.
    simwin::Pump();
    EXPECT_EQ(Pager.PagerWindow, nullptr);
    EXPECT_EQ(TrayPictureId(), 301);
    // Turning on makes the pager in the ordinary way, and the count at the end shows that the
    // earlier loss did not add a second one.
    ChooseTrayCommand(CMD_TURN_ON_OFF);
    ASSERT_NE(Pager.PagerWindow, nullptr);
    EXPECT_TRUE(IsWindowVisible(Pager.PagerWindow));
    EXPECT_EQ(simwin::LiveWindowCount(), 2);  // the main window and one pager
}

// The program's own ends of the pager make no new one.
TEST_F(AppPagerOutside, TurnOffAndQuitAreNoLoss)
{
    ChooseTrayCommand(CMD_TURN_ON_OFF);
    // Time for a mistaken replacement to appear, if the program took its own destruction of the
    // pager for a loss.
    simwin::Advance(300);
    EXPECT_EQ(Pager.PagerWindow, nullptr);
    ChooseTrayCommand(CMD_TURN_ON_OFF);
    HWND pager = Pager.PagerWindow;
    simwin::Advance(300);
    // The handle is unchanged, so the new pager was not replaced either once the manager was on
    // again.
    EXPECT_EQ(Pager.PagerWindow, pager);
    EXPECT_EQ(simwin::LiveWindowCount(), 2);
    // Leaves quadrant (1,1) on the screen, so that the quit has windows to bring back.
    Hotkey('4');
    StopProgram();
    EXPECT_EQ(simwin::LiveWindowCount(), 0);
    ExpectGathered();
}

}  // namespace
