// Start-up, the hidden main window and both ways of shutting down.
#include <gtest/gtest.h>

#include <string>

#include "support/checks.h"
#include "support/program.h"

namespace {

class AppStartup : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ResetProgramState();
        UseDesktop(1024, 768);
    }
};

// Puts the four stored bytes together with the lowest first, so FA 00 00 00 gives 250. A missing
// value, or one that is not four bytes long, gives 0xDEADBEEF, which none of the tests expects.
// The registry type is not checked.
DWORD StoredDword(const char *name)
{
    DWORD type = 0;
    std::vector<uint8_t> data;
    if (!simwin::RegRead(HKEY_CURRENT_USER, SETTINGS_KEY_PATH, name, &type, &data) ||
        data.size() != 4)
        return 0xDEADBEEF;
    // The top byte is widened to DWORD before the shift, because a byte of 0x80 or more shifted by
    // 24 would not fit in a signed int.
    return data[0] | data[1] << 8 | data[2] << 16 | (DWORD)data[3] << 24;
}

int Left(HWND window)
{
    return simwin::WindowRectOf(window).left;
}

TEST_F(AppStartup, MainWindowCreationAddsApplicationIconAndOnlyTheOffMenu)
{
    // The steps of the start are called one by one here instead of through StartProgram, so that
    // the state can be seen between the creation of the window and the rest of the initialisation.
    App.AppInstance = simwin::ProgramInstance();
    ASSERT_EQ(RegisterMainClass(App.AppInstance), 1);
    HWND window = CreateMainWindow(App.AppInstance);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));

    std::vector<simwin::TrayIcon> icons = simwin::TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].window, window);
    EXPECT_EQ(icons[0].id, 666u);
    EXPECT_EQ(icons[0].callbackMessage, 1526u);
    EXPECT_EQ(icons[0].tip, "Ostrel Virtual Window Manager");
    EXPECT_EQ(simwin::IconResourceId(icons[0].icon), 2);
    EXPECT_EQ(TrayIconData.cbSize, 88u);
    // 7 is NIF_MESSAGE, NIF_ICON and NIF_TIP together (1 + 2 + 4): the callback message, the icon
    // and the tip are all valid fields.
    EXPECT_EQ(TrayIconData.uFlags, 7u);

    ASSERT_TRUE(simwin::IsLiveMenu(TrayMenus.OffTrayMenu));
    std::vector<simwin::MenuItem> items = simwin::MenuItems(TrayMenus.OffTrayMenu);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, (UINT)CMD_TURN_ON_OFF);
    EXPECT_EQ(items[0].text, "Turn On ostrelVOV");
    EXPECT_TRUE(items[1].separator);
    EXPECT_EQ(items[2].id, (UINT)CMD_QUIT);
    EXPECT_EQ(items[2].text, "Quit");
    EXPECT_EQ(TrayMenus.MainTrayMenu, nullptr);
    EXPECT_EQ(TrayMenus.CurrentTrayMenu, nullptr);
    // The off menu is the only one alive; the main tray menu is not built until later.
    EXPECT_EQ(simwin::LiveMenuCount(), 1);
    // The settings come later, once the window exists.
    EXPECT_EQ(Settings.Version, 0);
    EXPECT_EQ(Pager.PagerWindow, nullptr);
}

// The stored values are put in the registry before the start. The other fields are what the
// program must have made of them.
struct StartCase {
    const char *name;
    std::vector<std::pair<std::string, DWORD>> stored;  // empty: a first run
    int rows, columns, trayId;
    int pagerState;
};

class AppStartCases : public AppStartup, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AppStartCases, InitDeskManagerPutsGeometryPagerAndTrayPictureInPlace)
{
    const StartCase &c = GetParam();
    // With nothing staged the start finds no stored values, so the FirstRun row tests the built-in
    // defaults.
    if (!c.stored.empty())
        StageStoredSettings(c.stored);
    HWND main = StartProgram();
    ASSERT_NE(main, nullptr);

    EXPECT_EQ(DeskGeometry.ScreenW, 1024);
    EXPECT_EQ(DeskGeometry.ScreenH, 768);
    // The screen less one pixel on each side: its last column is 1023, so right is 1022, and its
    // last row is 767, so bottom is 766.
    RECT inner = DeskGeometry.MotionInnerRect;
    EXPECT_EQ(inner.left, 1);
    EXPECT_EQ(inner.top, 1);
    EXPECT_EQ(inner.right, 1022);
    EXPECT_EQ(inner.bottom, 766);
    EXPECT_EQ(DeskGeometry.Rows, c.rows);
    EXPECT_EQ(DeskGeometry.Columns, c.columns);
    // The virtual desktop is whole screens side by side: three columns give 3072, and the default
    // two give 2048.
    EXPECT_EQ(DeskGeometry.VirtualW, 1024 * c.columns);
    EXPECT_EQ(DeskGeometry.VirtualH, 768 * c.rows);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Column, 0);
    EXPECT_EQ(DeskGeometry.ActiveQuadrant.Row, 0);

    ASSERT_NE(Pager.PagerWindow, nullptr);
    EXPECT_EQ(Pager.PagerState, c.pagerState);
    EXPECT_EQ(IsWindowVisible(Pager.PagerWindow) != 0, c.pagerState == PagerShown);
    // The pager is owned by the hidden main window, so Windows destroys it along with that window.
    EXPECT_EQ(GetWindow(Pager.PagerWindow, GW_OWNER), main);
    EXPECT_NE(PaintObjects.BackgroundBrush, nullptr);
    EXPECT_EQ(GetClassLongA(Pager.PagerWindow, GCL_HBRBACKGROUND),
              (DWORD)(UINT_PTR)PaintObjects.BackgroundBrush);
    EXPECT_EQ(TrayPictureId(), c.trayId);
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_TRUE(simwin::MessageBoxes().empty());
}

// Each row gives the stored values, then rows, columns, tray picture and pager state. OneByOne
// expects 301, the picture the session tests also see while the manager is off. In GridOutOfRange
// both 7 and 0xFFFFFFFF, which is -1 as a signed int, must give way to the default of 2.
INSTANTIATE_TEST_SUITE_P(
    Stored, AppStartCases,
    ::testing::Values(
        StartCase{"FirstRun", {}, 2, 2, 28, PagerShown},
        StartCase{"ThreeByThree", {{"Rows", 3}, {"Columns", 3}}, 3, 3, 37, PagerShown},
        StartCase{"OneRowTwoColumns", {{"Rows", 1}, {"Columns", 2}}, 1, 2, 18, PagerShown},
        StartCase{"OneByOne", {{"Rows", 1}, {"Columns", 1}}, 1, 1, 301, PagerShown},
        StartCase{"PagerHidden", {{"StartSeen", 0}}, 2, 2, 28, PagerHidden},
        // A grid size outside 1 to 3 never reaches the geometry or the picture.
        StartCase{"GridOutOfRange", {{"Rows", 7}, {"Columns", 0xFFFFFFFF}}, 2, 2, 28, PagerShown}),
    [](const ::testing::TestParamInfo<StartCase> &info) { return std::string(info.param.name); });

TEST_F(AppStartup, ShowCommandNeverShowsTheMainWindow)
{
    // Starts as false, so the test also fails if the callback never runs. The look comes at 100
    // ms, before the quit at 200 ms, because the window is gone once WinMain returns.
    bool hidden = false;
    simwin::ScheduleAt(simwin::Now() + 100, [&] { hidden = !IsWindowVisible(App.MainWindow); });
    simwin::ScheduleAt(simwin::Now() + 200, [] { OnCommand(App.MainWindow, CMD_QUIT, 0, 0); });
    EXPECT_EQ(WinMain(simwin::ProgramInstance(), nullptr, (LPSTR) "", SW_SHOWMAXIMIZED), 0);
    EXPECT_TRUE(hidden);
}

TEST_F(AppStartup, QuitGathersWindowsSavesSettingsAndCleansUp)
{
    // Replaces the empty desktop of SetUp with one that holds a window. It is staged before the
    // GDI count is taken, so the count covers the program's run alone.
    std::vector<HWND> staged =
        UseDesktop(1024, 768, {{"Editor", "EditorClass", {100, 100, 400, 300}}});
    int gdiBefore = simwin::LiveGdiObjectCount();
    // Read by a step inside the run, since quitting brings the window back and the position away
    // from home could not be seen afterwards.
    int leftWhileAway = 0;
    int code = RunWinMain({
        {100,
         [] {
             SwitchToQuadrant(Quadrant{1, 1});
         }},
        {200, [&] { leftWhileAway = Left(staged[0]); }},
        QuitAt(300),
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(leftWhileAway, 100 - 1024);
    EXPECT_EQ(Left(staged[0]), 100);
    EXPECT_EQ(simwin::WindowRectOf(staged[0]).top, 100);
    EXPECT_TRUE(simwin::TrayIcons().empty());
    EXPECT_EQ(simwin::LiveMenuCount(), 0);
    // Staged windows belong to other programs and are not counted here: the editor still exists at
    // this point.
    EXPECT_EQ(simwin::LiveWindowCount(), 0);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), gdiBefore);
    // The pager was visible when the shutdown began, although hiding it set
    // StartSeen to 0 for a moment.
    EXPECT_EQ(StoredDword("StartSeen"), 1u);
    EXPECT_EQ(StoredDword("Version"), 250u);
}

TEST_F(AppStartup, QuitWhileHiddenStartsHiddenNextTime)
{
    int code =
        RunWinMain({{100, [] { simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN); }}, QuitAt(200)});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(StoredDword("StartSeen"), 0u);

    // Two runs in one process: the first stores StartSeen as 0, and the second, after its state is
    // reset, has to read it back and keep the pager hidden.
    ResetProgramState();
    int state = -1;
    code = RunWinMain({{100, [&] { state = Pager.PagerState; }}, QuitAt(200)});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(state, PagerHidden);
}

TEST_F(AppStartup, EndOfSessionShutsDownAndALaterQuitDoesItAgain)
{
    std::vector<HWND> staged =
        UseDesktop(1024, 768, {{"Editor", "EditorClass", {100, 100, 400, 300}}});
    int gdiBefore = simwin::LiveGdiObjectCount();
    // These are filled in right after the query, in the middle of the run. The quit at 400 ms
    // shuts down again and would hide what the first shutdown did.
    LRESULT endSession = 0;
    int leftAfterSession = 0, gdiAfterSession = -1;
    bool pagerGone = false, trayKept = false;
    DWORD sensitivityAfterSession = 0;
    int code = RunWinMain({
        {100,
         [] {
             SwitchToQuadrant(Quadrant{1, 0});
         }},
        {200,
         [&] {
             endSession = SendMessageA(App.MainWindow, WM_QUERYENDSESSION, 0, 0);
             leftAfterSession = Left(staged[0]);
             gdiAfterSession = simwin::LiveGdiObjectCount();
             pagerGone = Pager.PagerWindow == nullptr && Pager.PagerState == PagerNone;
             // The tray icon has to outlive the query, because the session may yet go on and the
             // user still needs a way to reach the program.
             trayKept = simwin::TrayIcons().size() == 1;
             sensitivityAfterSession = StoredDword("AQSSensitivity");
         }},
        // Another program cancelled the end of the session: we go on, and a
        // window lands in another quadrant meanwhile.
        {300,
         [&] {
             // 6 differs from the 2 saved at the query, so finding 6 in the registry at the end
             // proves that the quit saved again.
             Settings.AQSSensitivity = 6;
             // 1500,900 is beyond the 1024 by 768 screen in both directions, so the second
             // shutdown has a window to gather. It must end at 1500 - 1024 = 476.
             SetWindowPos(staged[0], nullptr, 1500, 900, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
         }},
        QuitAt(400),
    });
    EXPECT_NE(endSession, 0);
    EXPECT_EQ(leftAfterSession, 100);
    EXPECT_EQ(gdiAfterSession, gdiBefore);
    EXPECT_TRUE(pagerGone);
    EXPECT_TRUE(trayKept);
    EXPECT_EQ(sensitivityAfterSession, 2u);

    EXPECT_EQ(code, 0);
    // Gathered and saved a second time; nothing deleted twice.
    EXPECT_EQ(Left(staged[0]), 1500 - 1024);
    EXPECT_EQ(StoredDword("AQSSensitivity"), 6u);
    EXPECT_EQ(simwin::LiveGdiObjectCount(), gdiBefore);
    EXPECT_TRUE(simwin::TrayIcons().empty());
    EXPECT_EQ(simwin::LiveMenuCount(), 0);
}

// The operation that is made to fail, written as the call and the class name, and the exact text
// the error box must then show.
struct RegistrationFailure {
    const char *operation;
    const char *message;
};

class AppRegistrationFailures : public AppStartup,
                                public ::testing::WithParamInterface<RegistrationFailure> {};

TEST_P(AppRegistrationFailures, ReportRemoveTheTrayIconAndEndTheProgram)
{
    simwin::FailNextNamed(GetParam().operation);
    // 99 cannot be taken for the expected 1, so the check below fails if the message box never
    // appears.
    size_t traysDuringMessage = 99;
    // Runs while the box is up, the one moment at which the tray icon can still be seen. It also
    // sends the query then, when initialisation is only partly done, and that must neither store
    // settings nor disturb the clean-up that follows.
    simwin::SetMessageBoxResponder([&](const simwin::MessageBoxRecord &) {
        traysDuringMessage = simwin::TrayIcons().size();
        // The session may end while the box is up: nothing half-started is
        // shut down or saved then either.
        EXPECT_NE(SendMessageA(App.MainWindow, WM_QUERYENDSESSION, 0, 0), 0);
        return IDOK;
    });
    bool loopRan = false;
    // The step is due at 0 ms, so even a message loop that ran only briefly would set the flag.
    int code = RunWinMain({{0, [&] { loopRan = true; }}});
    EXPECT_NE(code, 0);
    EXPECT_FALSE(loopRan);

    ASSERT_EQ(simwin::MessageBoxes().size(), 1u);
    // Only one box is allowed, so the query sent from the responder must not raise a second one.
    const simwin::MessageBoxRecord &box = simwin::MessageBoxes()[0];
    EXPECT_EQ(box.text, GetParam().message);
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.type, (UINT)MB_OK);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(traysDuringMessage, 1u);
    EXPECT_TRUE(simwin::TrayIcons().empty());
    EXPECT_EQ(simwin::LiveWindowCount(), 0);
    EXPECT_EQ(simwin::LiveMenuCount(), 0);
    // Nothing half-started was saved over a stored key.
    EXPECT_FALSE(simwin::RegKeyExists(HKEY_CURRENT_USER, SETTINGS_KEY_PATH));
}

INSTANTIATE_TEST_SUITE_P(Classes, AppRegistrationFailures,
                         ::testing::Values(RegistrationFailure{"RegisterClassA:ostrelVOVClass",
                                                               "Could not register VOVClass"},
                                           RegistrationFailure{
                                               "RegisterClassA:TTWindowClass",
                                               "Could not register Tool Tip Window."}));

// The earliest failure is a silent one: unlike the two classes above, it gives exit code 0 and no
// message box. Version still being 0 shows that the settings were never loaded.
TEST_F(AppStartup, MainClassFailureEndsAtOnceWithoutAnything)
{
    simwin::FailNext(simwin::Op::RegisterClassA, "Ostrel Virtual Window Manager");
    bool loopRan = false;
    int code = RunWinMain({{0, [&] { loopRan = true; }}});
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(loopRan);
    EXPECT_TRUE(simwin::MessageBoxes().empty());
    EXPECT_TRUE(simwin::TrayIcons().empty());
    EXPECT_EQ(simwin::LiveWindowCount(), 0);
    EXPECT_EQ(Settings.Version, 0);
}

// Without a main window the initialisation is still carried out: Version is 250 and the virtual
// width is 2 * 1024 = 2048. Only the message loop is left out, and the exit code stays 0.
TEST_F(AppStartup, MainWindowFailureStillInitialisesButSkipsTheLoop)
{
    simwin::FailNext(simwin::Op::CreateWindowExA, "Ostrel Virtual Window Manager");
    bool loopRan = false;
    int code = RunWinMain({{0, [&] { loopRan = true; }}});
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(loopRan);
    EXPECT_EQ(App.MainWindow, nullptr);
    EXPECT_EQ(Settings.Version, 250);
    EXPECT_EQ(DeskGeometry.VirtualW, 2048);
    EXPECT_TRUE(simwin::MessageBoxes().empty());
    // It never runs, so it is never taken for one that died.
    EXPECT_NE(SessionDword("Running"), 1u);
}

TEST_F(AppStartup, StopThenStartAgainInOneProcess)
{
    ASSERT_NE(StartProgram(), nullptr);
    ChooseTrayCommand(CMD_SENSITIVITY_SLOW);
    StopProgram();
    EXPECT_EQ(simwin::LiveWindowCount(), 0);
    EXPECT_TRUE(simwin::TrayIcons().empty());

    // The program's state starts afresh here, so the sensitivity of 4 has to come from what the
    // first run stored on stopping, not from memory.
    ResetProgramState();
    int sensitivity = -1;
    int code = RunWinMain({{100, [&] { sensitivity = Settings.AQSSensitivity; }}, QuitAt(200)});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(sensitivity, 4);
}

// --- One copy at a time ------------------------------------------------------

// Another copy runs: its mutex is held, and its main window, when it has one
// yet, is another program's window of the main class.
struct RunningCase {
    const char *name;
    bool mainWindow;
};

// The hidden main window of the copy that runs: another program's window.
HWND StageRunningMainWindow()
{
    simwin::WindowSpec mainWindow;
    // Title and class are both the main class name, so the window matches whether it is looked up
    // by one or by both.
    mainWindow.title = MAIN_CLASS_NAME;
    mainWindow.className = MAIN_CLASS_NAME;
    mainWindow.visible = false;
    return simwin::StageWindow(mainWindow);
}

class AppSecondStart : public AppStartup, public ::testing::WithParamInterface<RunningCase> {};

// The second start has to give up before it changes anything: no icon, hotkey, settings key or
// moved window. The exit code is 1 in both cases; only the posted request depends on whether there
// is a window to send it to.
TEST_P(AppSecondStart, EndsWithOneTouchingNothingAndAsksTheRunningCopyForItsPager)
{
    const RunningCase &c = GetParam();
    simwin::HoldNamedMutex(INSTANCE_MUTEX_NAME);
    HWND running = nullptr;
    if (c.mainWindow) {
        running = StageRunningMainWindow();
    }
    // One window lies just past the right edge of the screen and the other far outside even a
    // virtual desktop of 2048 by 1536. A start that gathered windows would have reason to move
    // them, so both must keep their places.
    HWND away = simwin::StageWindow({"Away", "SimStagedWindow", {1100, 100, 1300, 250}});
    HWND outside = simwin::StageWindow({"Outside", "SimStagedWindow", {9000, 9000, 9200, 9150}});
    bool loopRan = false;
    int code = RunWinMain({{0, [&] { loopRan = true; }}});

    EXPECT_EQ(code, 1);
    EXPECT_FALSE(loopRan);
    EXPECT_EQ(simwin::LiveWindowCount(), 0);
    EXPECT_TRUE(simwin::TrayIcons().empty());
    EXPECT_FALSE(simwin::RegKeyExists(HKEY_CURRENT_USER, SETTINGS_KEY_PATH));
    EXPECT_TRUE(simwin::WindowMoves().empty());
    EXPECT_AT(away, 1100, 100);
    EXPECT_AT(outside, 9000, 9000);
    EXPECT_TRUE(simwin::ProgramHotkeys().empty());
    // The mutex held by the other copy is not listed here; this checks that the second start keeps
    // none of its own.
    EXPECT_TRUE(simwin::ProgramMutexes().empty());
    EXPECT_TRUE(simwin::MessageBoxes().empty());
    const std::vector<simwin::PostedMessage> &posted = simwin::PostedToStaged();
    if (c.mainWindow) {
        // Checked with ASSERT because the next lines read the first entry, which must exist.
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].window, running);
        EXPECT_EQ(posted[0].message, (UINT)ShowPagerRequestMessage);
    } else {
        EXPECT_TRUE(posted.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Running, AppSecondStart,
                         ::testing::Values(RunningCase{"WithItsMainWindow", true},
                                           RunningCase{"StillStarting", false}),
                         [](const ::testing::TestParamInfo<RunningCase> &info) {
                             return info.param.name;
                         });

TEST_F(AppStartup, TheOnlyCopyHoldsTheMutexUntilItEnds)
{
    // Copied while the program runs, since the mutex is released by the time RunWinMain returns.
    std::vector<std::string> during;
    int code = RunWinMain({{100, [&] { during = simwin::ProgramMutexes(); }}, QuitAt(200)});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(during, std::vector<std::string>{INSTANCE_MUTEX_NAME});
    EXPECT_TRUE(simwin::ProgramMutexes().empty());
    // A start after it runs as the first did.
    ResetProgramState();
    bool loopRan = false;
    code = RunWinMain({{100, [&] { loopRan = true; }}, QuitAt(200)});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(loopRan);
}

// A name taken by an object of another kind gives no mutex: then only
// another copy's main window stops the start.
TEST_F(AppStartup, WithoutAMutexOnlyAMainWindowStopsTheStart)
{
    simwin::FailNext(simwin::Op::CreateMutexA, 2);
    bool loopRan = false;
    int code = RunWinMain({{100, [&] { loopRan = true; }}, QuitAt(200)});
    EXPECT_EQ(code, 0);
    // With neither a mutex nor another main window to go by, the program must start, not refuse.
    EXPECT_TRUE(loopRan);

    // Staged only after the first run, which would otherwise have found it and ended at once. No
    // other copy holds the mutex here, so the exit code of 1 below comes from this window.
    HWND running = StageRunningMainWindow();
    ResetProgramState();
    code = RunWinMain({{100, [&] { loopRan = false; }}, QuitAt(200)});
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(loopRan);  // unchanged: the loop never ran
    ASSERT_EQ(simwin::PostedToStaged().size(), 1u);
    EXPECT_EQ(simwin::PostedToStaged()[0].window, running);
}

// What the running copy does when a second start asks for its pager.
struct RequestCase {
    const char *name;
    int before;  // the pager's state; PagerNone: turned off
    int after;
};

class AppPagerRequest : public AppStartup, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(AppPagerRequest, AHiddenPagerIsShownWhileTheManagerIsOn)
{
    const RequestCase &c = GetParam();
    ASSERT_NE(StartProgram(), nullptr);
    // The starting state is reached as a user would reach it, by a tray click or the tray menu.
    // The Shown row needs no step, as a first run starts with the pager shown.
    if (c.before == PagerHidden)
        simwin::ClickTrayIcon(TrayIconId, WM_LBUTTONDOWN);
    if (c.before == PagerNone)
        ChooseTrayCommand(CMD_TURN_ON_OFF);
    // Makes sure the steps above really gave the state wanted, so that a failure after the request
    // can be put down to the request.
    ASSERT_EQ(Pager.PagerState, c.before);
    // Posted, not sent, as the second start does it; the message waits in the queue until Pump
    // delivers it.
    PostMessageA(App.MainWindow, ShowPagerRequestMessage, 0, 0);
    simwin::Pump();
    EXPECT_EQ(Pager.PagerState, c.after);
    if (c.after == PagerShown) {
        EXPECT_TRUE(IsWindowVisible(Pager.PagerWindow));
    }
    EXPECT_TRUE(simwin::MessageBoxes().empty());
    StopProgram();
}

// A request for a pager already shown must not hide it, as a toggle would. While turned off the
// state stays PagerNone: the request does not turn the manager on.
INSTANTIATE_TEST_SUITE_P(States, AppPagerRequest,
                         ::testing::Values(RequestCase{"Hidden", PagerHidden, PagerShown},
                                           RequestCase{"Shown", PagerShown, PagerShown},
                                           RequestCase{"TurnedOff", PagerNone, PagerNone}),
                         [](const ::testing::TestParamInfo<RequestCase> &info) {
                             return info.param.name;
                         });

}  // namespace
