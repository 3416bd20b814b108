// Nothing nests: one colour dialog at a time, one of each of the program's
// message boxes, and Quit while any of them is open ends the program.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/checks.h"
#include "support/program.h"

namespace {

// The modifiers that PressHotkey is given together with an arrow key.
constexpr UINT CtrlAlt = MOD_CONTROL | MOD_ALT;

class AppNesting : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ResetProgramState();
        UseDesktop(1024, 768);
        // With a screen 1024 wide, x = 1124 lies in the quadrant to the right, at 100 within it.
        // The other window lies in the first quadrant. Both exist before the program starts.
        away = simwin::StageWindow({"Away", "SimStagedWindow", {1124, 100, 1324, 250}});
        elsewhere = simwin::StageWindow({"Elsewhere", "SimStagedWindow", {500, 300, 700, 450}});
        // A failed assert in SetUp keeps the test body from running, so the tests can rely on a
        // started program.
        ASSERT_NE(StartProgram(), nullptr);
        simwin::Advance(600);
    }

    // Only queues the command; it is handled at the next Pump. OnCommand, used elsewhere, runs it
    // before returning.
    static void PostCommand(int id)
    {
        PostMessageA(App.MainWindow, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }

    HWND away = nullptr, elsewhere = nullptr;
};

// --- One colour dialog -------------------------------------------------------

struct ColourCase {
    const char *name;
    // Includes the box colour itself, so asking twice for the same colour is covered as well as
    // asking for another one.
    int second;  // the colour command that comes while the box colour's dialog is up
};

class AppColourOnce : public AppNesting, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(AppColourOnce, AskingAgainBringsTheOpenDialogToTheFront)
{
    // The checks use the difference from this count, so they do not depend on dialogs counted
    // earlier.
    int before = simwin::ColorDialogCount();
    HWND shown = nullptr, front = nullptr, owner = nullptr;
    int calls = 0;
    simwin::SetColorResponder([&](CHOOSECOLORA &) {
        // Only the first dialog sends the burst. Without this, each nested dialog would send 400
        // more commands, while the count below shows a nested dialog anyway.
        if (calls++ > 0)
            return false;  // a dialog inside the dialog: cancelled at once
        // #32770 is the window class of standard Windows dialogs, and the title narrows it down to
        // the colour dialog.
        shown = FindWindowA("#32770", "Color");
        owner = GetWindow(shown, GW_OWNER);
        // Another program's burst, while another window has the foreground.
        SetForegroundWindow(elsewhere);
        for (int i = 0; i < 400; i++)
            PostCommand(GetParam().second);
        // Handles the 400 commands while the dialog is still open, as the message loop of a modal
        // dialog would.
        simwin::Pump();
        front = GetForegroundWindow();
        return false;
    });
    PostCommand(CMD_BOX_COLOR);
    simwin::Pump();
    EXPECT_EQ(simwin::ColorDialogCount() - before, 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(owner, Pager.PagerWindow);
    // The foreground had gone to another window, so the commands must have brought the open dialog
    // back to the front.
    EXPECT_EQ(front, shown);
    EXPECT_FALSE(Pager.ColorDialogOpen);

    // Closed, the next command opens one again.
    simwin::SetColorResponder([](CHOOSECOLORA &) { return false; });
    PostCommand(GetParam().second);
    simwin::Pump();
    // One more dialog than before shows that the guard is released when the dialog closes, even
    // when it is cancelled.
    EXPECT_EQ(simwin::ColorDialogCount() - before, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, AppColourOnce,
    ::testing::Values(ColourCase{"Box", CMD_BOX_COLOR}, ColourCase{"Grid", CMD_GRID_COLOR},
                      ColourCase{"Outline", CMD_OUTLINE_COLOR},
                      ColourCase{"Background", CMD_BACKGROUND_COLOR},
                      ColourCase{"ActiveBackground", CMD_ACTIVE_BACKGROUND_COLOR},
                      ColourCase{"ActiveGridline", CMD_ACTIVE_GRIDLINE_COLOR}),
    [](const ::testing::TestParamInfo<ColourCase> &info) { return info.param.name; });

// --- One of each message box -----------------------------------------------------

enum class Box { OffNotice, RestartNotice };

struct BoxCase {
    const char *name;
    Box box;
};

class AppBoxOnce : public AppNesting, public ::testing::WithParamInterface<BoxCase> {
  protected:
    // What opens the box, the first time and again.
    static void Ask(Box box)
    {
        // The notice on a tray click appears only while the program is off, so the test has to
        // turn it off before calling this.
        if (box == Box::OffNotice)
            simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
        else
            OnCommand(App.MainWindow, CMD_COLUMNS_3, 0, 0);
    }
};

TEST_P(AppBoxOnce, AskingAgainWhileItIsOpenOpensNoOther)
{
    const BoxCase &c = GetParam();
    if (c.box == Box::OffNotice)
        ChooseTrayCommand(CMD_TURN_ON_OFF);
    // Stays 0 if the box never opens, and the check for 1 then fails.
    size_t during = 0;
    simwin::SetMessageBoxResponder([&](const simwin::MessageBoxRecord &) {
        // Only the first box asks again. This keeps the responder from calling itself without end
        // should a second box open, and makes the later Ask after closing a plain one.
        if (simwin::MessageBoxes().size() == 1) {
            for (int i = 0; i < 300; i++)
                Ask(c.box);
            during = simwin::MessageBoxes().size();
        }
        return IDOK;
    });
    Ask(c.box);
    EXPECT_EQ(during, 1u);
    EXPECT_EQ(simwin::MessageBoxes().size(), 1u);

    // Closed: the tray click complains again; the notice is once a run.
    Ask(c.box);
    // By now the box has been asked for once more after closing. The tray notice gives 1 + 1 = 2
    // boxes; the restart notice stays at 1.
    EXPECT_EQ(simwin::MessageBoxes().size(), c.box == Box::OffNotice ? 2u : 1u);
    if (c.box == Box::RestartNotice) {
        EXPECT_EQ(Settings.Columns, 3);  // the command itself still took
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, AppBoxOnce,
                         ::testing::Values(BoxCase{"TrayClickWhileOff", Box::OffNotice},
                                           BoxCase{"RestartNotice", Box::RestartNotice}),
                         [](const ::testing::TestParamInfo<BoxCase> &info) {
                             return info.param.name;
                         });

// --- Quit while something is open --------------------------------------------------

enum class Open { Colour, About, Help, OffNotice, RestartNotice };

struct QuitCase {
    const char *name;
    Open open;
    bool byTrayMenu;  // else WM_CLOSE to the main window
};

// Each case opens one thing, quits from inside its responder, lets the responder return, and then
// checks what is left.
class AppQuitWhileOpen : public AppNesting, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(AppQuitWhileOpen, TheProgramEndsAndGathers)
{
    const QuitCase &c = GetParam();
    // Quadrant (1,0) on the screen: "Elsewhere" of (0,0) is off it.
    ASSERT_TRUE(simwin::PressHotkey(CtrlAlt, VK_RIGHT));
    simwin::Pump();
    ASSERT_EQ(DeskGeometry.ActiveQuadrant.Column, 1);
    // One column to the right moves the window from 500 to 500 - 1024 = -524, so there is
    // something to gather at the end.
    EXPECT_AT(elsewhere, 500 - 1024, 300);
    if (c.open == Open::OffNotice)
        ChooseTrayCommand(CMD_TURN_ON_OFF);  // gathers; Quit must not undo it
    bool endedWhileOpen = false;
    // Called from the responders, so the box or dialog is still open while Quit is handled.
    auto quit = [&] {
        if (c.byTrayMenu)
            ChooseTrayCommand(CMD_QUIT);
        else
            PostMessageA(App.MainWindow, WM_CLOSE, 0, 0);
        simwin::Pump();
        // Read before the responder returns, which shows that the main window goes at once and
        // does not wait for the box to close.
        endedWhileOpen = !IsWindow(App.MainWindow);
    };
    switch (c.open) {
    case Open::Colour:
        simwin::SetColorResponder([&](CHOOSECOLORA &) {
            quit();
            // Accepts the colour although the main window is already gone, so the program has to
            // cope with a choice that arrives after its end.
            return true;
        });
        OnCommand(App.MainWindow, CMD_BOX_COLOR, 0, 0);
        break;
    case Open::About:
    case Open::Help:
        // About and Help are both dialogs, so one responder serves the two cases.
        simwin::SetDialogResponder([&](HWND) { quit(); });
        OnCommand(App.MainWindow, c.open == Open::About ? CMD_ABOUT : CMD_HELP, 0, 0);
        break;
    case Open::OffNotice:
    case Open::RestartNotice:
        simwin::SetMessageBoxResponder([&](const simwin::MessageBoxRecord &) {
            quit();
            return IDOK;
        });
        if (c.open == Open::OffNotice)
            simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
        else
            OnCommand(App.MainWindow, CMD_ROWS_3, 0, 0);
        break;
    }
    // Handles whatever was queued while the open call was returning.
    simwin::Pump();

    EXPECT_TRUE(endedWhileOpen);
    EXPECT_FALSE(IsWindow(App.MainWindow));
    // The two staged windows still exist and are measured below, so this count covers the
    // program's own windows and not those.
    EXPECT_EQ(simwin::LiveWindowCount(), 0);
    EXPECT_TRUE(simwin::TrayIcons().empty());
    MSG quitMessage;
    // WM_QUIT has to be in the queue, because without it the message loop of a real run would not
    // end.
    EXPECT_TRUE(PeekMessageA(&quitMessage, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // Gathered: each window at its place within its own quadrant.
    EXPECT_AT(away, 100, 100);
    // The window is back at 500 from -524. In the cases that turned the program off first it was
    // already there, and a second shift would have put it at 1524.
    EXPECT_AT(elsewhere, 500, 300);
    EXPECT_TRUE(simwin::RegKeyExists(HKEY_CURRENT_USER, SETTINGS_KEY_PATH));
}

// Five things that can be open, each ended in two ways, give ten cases.
INSTANTIATE_TEST_SUITE_P(
    Open, AppQuitWhileOpen,
    ::testing::Values(QuitCase{"ColourByMenu", Open::Colour, true},
                      QuitCase{"ColourByClose", Open::Colour, false},
                      QuitCase{"AboutByMenu", Open::About, true},
                      QuitCase{"AboutByClose", Open::About, false},
                      QuitCase{"HelpByMenu", Open::Help, true},
                      QuitCase{"HelpByClose", Open::Help, false},
                      QuitCase{"TrayClickWhileOffByMenu", Open::OffNotice, true},
                      QuitCase{"TrayClickWhileOffByClose", Open::OffNotice, false},
                      QuitCase{"RestartNoticeByMenu", Open::RestartNotice, true},
                      QuitCase{"RestartNoticeByClose", Open::RestartNotice, false}),
    [](const ::testing::TestParamInfo<QuitCase> &info) { return info.param.name; });

}  // namespace
