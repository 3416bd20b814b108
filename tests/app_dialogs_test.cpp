// The About and Quick Help dialogs: their templates, their placement, and
// which keys and buttons close them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/program.h"

namespace {

// Tests the two dialogs by opening them through OnCommand, as a menu choice would, and acting from
// a responder that runs while the dialog is up. The value-parameterized tests run the same checks
// on both dialogs; the others compare the controls one by one or ask for a dialog that is already
// open. OnCommand comes back only after the dialog has closed, so whatever must be seen of an open
// dialog is recorded inside the responder and judged afterwards or there.
class AppDialogs : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ResetProgramState();
        UseDesktop(1024, 768);
    }
};

// One row per dialog: the suffix of the test's name, the command that opens it and the exact
// caption expected.
struct DialogCase {
    const char *name;
    int command;
    const char *caption;
};

class AppDialogCases : public AppDialogs, public ::testing::WithParamInterface<DialogCase> {};

// Opens the dialog through its command and runs `inside` while it is up;
// the dialog is closed with OK afterwards if `inside` left it open.
void WithDialog(int command, const std::function<void(HWND)> &inside)
{
    // Shows that the responder was called at all; without it, a dialog that never opened would
    // skip the checks in `inside` and the test would pass.
    bool ran = false;
    simwin::SetDialogResponder([&](HWND dialog) {
        ran = true;
        inside(dialog);
        // Clicks only if this very dialog is still the open one, as `inside` may have closed it.
        if (simwin::OpenDialog() == dialog)
            simwin::ClickButton(dialog, IDOK);
    });
    OnCommand(App.MainWindow, command, 0, 0);
    EXPECT_TRUE(ran);
}

TEST_P(AppDialogCases, OpensOwnedByTheMainWindowWithItsClientAreaCentred)
{
    // The odd size pins down the rounding: each half is cut to a whole number on its own. For a
    // client width of 201 on a 1024 screen that is 512 - 100 = 412, while (1024 - 201) / 2 would
    // give 411.
    const struct {
        int w, h;
    } screens[] = {{1024, 768}, {1023, 767}, {640, 480}};
    ASSERT_NE(StartProgram(), nullptr);
    for (const auto &screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h);
        // The size changes while the program runs, so the placement has to use the current screen
        // and not the one at start-up.
        simwin::SetScreenSize(screen.w, screen.h);
        WithDialog(GetParam().command, [&](HWND dialog) {
            char caption[128] = {};
            GetWindowTextA(dialog, caption, sizeof caption);
            EXPECT_STREQ(caption, GetParam().caption);
            EXPECT_EQ(GetWindow(dialog, GW_OWNER), App.MainWindow);
            RECT client, outer;
            GetClientRect(dialog, &client);
            GetWindowRect(dialog, &outer);
            int cw = client.right, ch = client.bottom;
            int frameW = GetSystemMetrics(SM_CXDLGFRAME), frameH = GetSystemMetrics(SM_CYDLGFRAME);
            int captionH = GetSystemMetrics(SM_CYCAPTION);
            // The outer corner is placed by the client size: a client area of 200 x 100 on 1024 x
            // 768 puts the window's corner at 412, 334. The frame and caption are not part of the
            // sum.
            EXPECT_EQ(outer.left, screen.w / 2 - cw / 2);
            EXPECT_EQ(outer.top, screen.h / 2 - ch / 2);
            EXPECT_EQ(outer.right - outer.left, cw + 2 * frameW);
            EXPECT_EQ(outer.bottom - outer.top, ch + captionH + 2 * frameH);
        });
    }
}

TEST_P(AppDialogCases, OkAndEnterCloseEscapeAndTheCloseBoxDoNot)
{
    ASSERT_NE(StartProgram(), nullptr);
    // `closes` is the expected outcome, so the ways that must leave the dialog open are checked by
    // the same loop.
    const struct {
        const char *how;
        std::function<void(HWND)> act;
        bool closes;
    } ways[] = {
        {"OK button", [](HWND d) { simwin::ClickButton(d, IDOK); }, true},
        {"Enter", [](HWND d) { simwin::KeyPress(d, VK_RETURN); }, true},
        {"Escape", [](HWND d) { simwin::KeyPress(d, VK_ESCAPE); }, false},
        {"close box", [](HWND d) { simwin::CloseBox(d); }, false},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        // Noted inside the dialog, because WithDialog closes it with OK before the result can be
        // compared.
        bool open = false;
        WithDialog(GetParam().command, [&](HWND dialog) {
            way.act(dialog);
            // Lets messages that the action only queued be handled before the dialog is looked at.
            simwin::Pump();
            open = simwin::OpenDialog() == dialog && IsWindow(dialog);
        });
        EXPECT_EQ(open, !way.closes);
        EXPECT_EQ(simwin::OpenDialog(), nullptr);
    }
}

TEST_P(AppDialogCases, TicksGoOnWhileTheDialogIsOpen)
{
    ASSERT_NE(StartProgram(), nullptr);
    bool tabled = false;
    WithDialog(GetParam().command, [&](HWND) {
        // The window appears only once the dialog is up, so it can get into the table only if the
        // program keeps working behind the dialog.
        HWND late = simwin::StageWindow({"Late arrival", "LateClass", {50, 50, 250, 200}});
        simwin::Advance(1000);
        for (int i = 0; i < WindowTable.Count; i++)
            tabled = tabled || WindowTable.Records[i].Handle == late;
    });
    EXPECT_TRUE(tabled);
}

INSTANTIATE_TEST_SUITE_P(
    Both, AppDialogCases,
    ::testing::Values(DialogCase{"About", CMD_ABOUT, "About..."},
                      DialogCase{"QuickHelp", CMD_HELP,
                                 "The Ostrel Virtual Window Manager's Quick Help..."}),
    [](const ::testing::TestParamInfo<DialogCase> &info) { return std::string(info.param.name); });

// What one control must look like. Several labels share the id -1, so a control is identified by
// its position in the list and not by its id.
struct ControlSpec {
    int id;
    const char *className;
    DWORD style;
    const char *text;
};

const DWORD Child = WS_CHILD | WS_VISIBLE;

// Compares in the dialog's own order, so a control that changed places fails too. `file` and
// `line` name the calling test in the failure text, which would otherwise point only here.
void ExpectControls(HWND dialog, const std::vector<ControlSpec> &expected, const char *file,
                    int line)
{
    SCOPED_TRACE(testing::Message() << "called from " << file << ":" << line);
    std::vector<simwin::ControlInfo> controls = simwin::DialogControls(dialog);
    // Ends this function on a mismatch, before the loop can index past the shorter list; the
    // calling test goes on.
    ASSERT_EQ(controls.size(), expected.size());
    for (size_t i = 0; i < controls.size(); i++) {
        SCOPED_TRACE(testing::Message() << "control " << i + 1);
        EXPECT_EQ(controls[i].id, expected[i].id);
        EXPECT_EQ(controls[i].className, expected[i].className);
        // Compared as a std::string, since comparing two character pointers would compare
        // addresses.
        if (expected[i].className == std::string("Edit")) {
            // An edit control trades its WS_BORDER for WS_EX_CLIENTEDGE when
            // it is created; either way it has its border.
            HWND edit = GetDlgItem(dialog, controls[i].id);
            // The border bit is added to the actual style, so the expected style must contain
            // WS_BORDER; the next check makes sure that a border of either kind is really there.
            EXPECT_EQ(controls[i].style | WS_BORDER, expected[i].style);
            EXPECT_TRUE((controls[i].style & WS_BORDER) ||
                        (GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
        } else {
            EXPECT_EQ(controls[i].style, expected[i].style);
        }
        EXPECT_EQ(controls[i].text, expected[i].text);
    }
}

TEST_F(AppDialogs, AboutShowsNameAndVersionInFrames)
{
    ASSERT_NE(StartProgram(), nullptr);
    WithDialog(CMD_ABOUT, [](HWND dialog) {
        ExpectControls(
            dialog,
            {{IDOK, "Button", Child | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK"},
             {-1, "Static", Child | SS_CENTER | WS_GROUP, "The Ostrel Virtual Window Manager"},
             {-1, "Static", Child | SS_CENTER, "Version 2.21"},
             {-1, "Static", Child | SS_GRAYFRAME, ""},
             {-1, "Static", Child | SS_GRAYFRAME | WS_GROUP, ""}},
            __FILE__, __LINE__);
        // The version line lies inside its grey frame.
        std::vector<simwin::ControlInfo> c = simwin::DialogControls(dialog);
        // A failed assertion in ExpectControls does not stop this test, so the count is asserted
        // again before the fixed indexes are used. Index 2 is the version line and 3 the first
        // frame.
        ASSERT_EQ(c.size(), 5u);
        EXPECT_GE(c[2].rect.left, c[3].rect.left);
        EXPECT_LE(c[2].rect.right, c[3].rect.right);
        EXPECT_GE(c[2].rect.top, c[3].rect.top);
        EXPECT_LE(c[2].rect.bottom, c[3].rect.bottom);
    });
}

TEST_F(AppDialogs, QuickHelpHasEveryTextAndGreyedPanels)
{
    const DWORD Label = Child | SS_LEFT | WS_GROUP;
    const DWORD Group = Child | BS_GROUPBOX;
    // The disabled state belongs to the expected style; the IsWindowEnabled checks at the end
    // confirm it on the live controls.
    const DWORD Panel = Child | ES_MULTILINE | WS_BORDER | WS_DISABLED;
    ASSERT_NE(StartProgram(), nullptr);
    WithDialog(CMD_HELP, [&](HWND dialog) {
        ExpectControls(
            dialog,
            {{IDOK, "Button", Child | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK"},
             {101, "Button", Group, "On the Task Bar Icon:"},
             {-1, "Static", Label, "Left Click:"},
             {-1, "Static", Label, "Hides or makes visible the VOV window."},
             {-1, "Static", Label, "Right Click:"},
             {-1, "Static", Label, "Display popup menu."},
             {102, "Button", Group, "In the VOV window:"},
             {-1, "Static", Label, "Single or Double Left Click and Drag:"},
             {-1, "Static", Label, "Right Click:"},
             {-1, "Static", Label, "Left Click"},
             {103, "Button", Group, "On Boxes in VOV Window:"},
             {-1, "Static", Label, "Switch to the virtual screen that was clicked."},
             {-1, "Static", Label,
              "Move the location of the VOV window. (If you single click, you must not be in a "
              "box)."},
             {-1, "Static", Label, "Move the \"real\" window via the VOV window."},
             {-1, "Static", Label, "and Drag:"},
             {104, "Button", Group, "Motion Switching:"},
             {-1, "Static", Label,
              "Motion switching is when you move the cursor off the edge of the screen and the VOV "
              "follows by "
              "switching quadrants.  The VOV window does not have to be visible."},
             {105, "Button", Group, "Window Titles:"},
             {-1, "Static", Label,
              "When \"Activate Window Titles\" is checked, VOV will display the caption of which "
              "ever window the "
              "cursor is over (in the VOV)."},
             {106, "Edit", Panel,
              "The VOV's (Virtual Window Manager's) main window is divided into quadrants.  Each "
              "quadrant "
              "represents a virtual screen that may be switched to in several ways."},
             {107, "Edit", Panel,
              "When a top level window is opened, the VOV displays a small version of the window "
              "in it's "
              "display.  If you move one of these 'boxes,' the VOV will move the real window."}},
            __FILE__, __LINE__);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_HELP_TEXT_1)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_HELP_TEXT_2)));
    });
}

// --- One of each at a time ----------------------------------------------------------

const char AboutCaption[] = "About...";
const char HelpCaption[] = "The Ostrel Virtual Window Manager's Quick Help...";

// Counts visible windows with exactly this caption, so a hidden one is not taken for an open
// dialog.
int OpenDialogsCaptioned(const char *caption)
{
    int count = 0;
    for (HWND window : simwin::TopLevelWindows()) {
        char text[128] = {};
        GetWindowTextA(window, text, sizeof text);
        count += IsWindowVisible(window) && std::string(text) == caption ? 1 : 0;
    }
    return count;
}

// Whichever of the two comes first in the list of top-level windows decides; if neither is in it,
// the answer is false.
bool Above(HWND upper, HWND lower)
{
    for (HWND window : simwin::TopLevelWindows()) {
        if (window == upper)
            return true;
        if (window == lower)
            return false;
    }
    return false;
}

// The commands are posted and not sent: they wait in the queue and are handled when the test lets
// time pass, with the dialog still open.
void PostCommands(int id, int count)
{
    for (int i = 0; i < count; i++)
        PostMessageA(App.MainWindow, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

TEST_F(AppDialogs, AskingAgainForAnOpenDialogBringsItToTheFront)
{
    ASSERT_NE(StartProgram(), nullptr);
    int opened = 0, mostOpen = 0;
    simwin::SetDialogResponder([&](HWND dialog) {
        opened++;
        mostOpen = std::max(mostOpen, OpenDialogsCaptioned(AboutCaption));
        // Only the first opening runs the scenario; the second one, at the end of the test, is
        // simply closed.
        if (opened == 1) {
            // Another program's window comes over the dialog and takes the foreground.
            HWND other = simwin::StageWindow({"Editor", "EditorClass", {50, 50, 600, 500}});
            simwin::SetForeground(other);
            ASSERT_TRUE(Above(other, dialog));
            // A long run of requests, each of which would show up in `opened` or `mostOpen` if it
            // made a dialog of its own.
            PostCommands(CMD_ABOUT, 500);
            simwin::Advance(200);
            EXPECT_EQ(GetForegroundWindow(), dialog);
            EXPECT_TRUE(Above(dialog, other));
        }
        simwin::ClickButton(dialog, IDOK);
    });
    OnCommand(App.MainWindow, CMD_ABOUT, 0, 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(mostOpen, 1);
    EXPECT_EQ(OpenDialogsCaptioned(AboutCaption), 0);

    // Closed, it opens again.
    OnCommand(App.MainWindow, CMD_ABOUT, 0, 0);
    // One more than before: closing the dialog must also end the state that turned the repeated
    // requests away.
    EXPECT_EQ(opened, 2);
}

TEST_F(AppDialogs, AboutAndQuickHelpMayBeOpenTogetherOneOfEach)
{
    ASSERT_NE(StartProgram(), nullptr);
    int abouts = 0, helps = 0;
    int bothOpen[2] = {0, 0};
    // The calls nest: Quick Help opens while the responder for About is still inside Advance, so
    // this function runs again within itself. The counters tell the two dialogs and their first
    // openings apart.
    simwin::SetDialogResponder([&](HWND dialog) {
        char caption[128] = {};
        GetWindowTextA(dialog, caption, sizeof caption);
        bool about = std::string(caption) == AboutCaption;
        (about ? abouts : helps)++;
        if (about && abouts == 1) {
            PostCommands(CMD_HELP, 1);
            // About asks for itself again as well, so a second About would be counted in `abouts`.
            PostCommands(CMD_ABOUT, 50);
            simwin::Advance(200);
        } else if (!about && helps == 1) {
            PostCommands(CMD_ABOUT, 50);
            PostCommands(CMD_HELP, 50);
            simwin::Advance(200);
            // Taken in the inner call, the moment when both dialogs are up; after OnCommand
            // returns there is nothing left to count.
            bothOpen[0] = OpenDialogsCaptioned(AboutCaption);
            bothOpen[1] = OpenDialogsCaptioned(HelpCaption);
        }
        simwin::ClickButton(dialog, IDOK);
    });
    OnCommand(App.MainWindow, CMD_ABOUT, 0, 0);
    EXPECT_EQ(abouts, 1);
    EXPECT_EQ(helps, 1);
    EXPECT_EQ(bothOpen[0], 1);
    EXPECT_EQ(bothOpen[1], 1);
    EXPECT_EQ(OpenDialogsCaptioned(AboutCaption) + OpenDialogsCaptioned(HelpCaption), 0);
}

}  // namespace
