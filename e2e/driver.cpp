// ovdriver.exe: the end-to-end driver. Each subcommand is one check of the
// running program, made only through what any other program could see: its
// window classes, messages posted to its windows, the cursor, the registry
// and the screen's pixels. The driver stages its own top-level windows and
// starts ostrelVOV.exe itself, so one process sees the whole story.
//
// Prints "PASS name: expected ...; saw ..." / "FAIL ..." / "SKIP name: why"
// lines and exits 1 when a check failed. Environment:
//   OV_PROGRAM  Windows path of ostrelVOV.exe
//   OV_SHOTS    folder for the screenshots of failed checks (optional)
//
//   ovdriver <check> [args]   run one check
//   ovdriver --list           the checks' names, in the order e2e/run runs them
//   ovdriver                  the checks and tools, with what each does
#include "checks_edges.h"
#include "checks_follow.h"
#include "checks_hotkeys.h"
#include "checks_hung.h"
#include "checks_ledger.h"
#include "checks_pager.h"
#include "checks_program.h"
#include "checks_robust.h"
#include "checks_settings.h"
#include "checks_tray.h"
#include "checks_windows.h"

// --- Tools (not checks) ------------------------------------------------------

// Sample windows for a demonstration, one per quadrant; stays until killed.
static void RunSamples(int, char **)
{
    // Quadrants lie side by side in screen coordinates, each one screen in size, so a window in
    // column 1 or row 1 is staged beyond the visible screen and comes into view only when
    // something moves it there.
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    static const char *const names[] = {"Notes (top left)", "Mail (top right)",
                                        "Sketch (bottom left)", "Music (bottom right)"};
    // Counts down so that the window at index 0, the one on the visible screen, is staged last; it
    // is also the only one that gets true as the last argument.
    for (int i = 3; i >= 0; --i) {
        // The index runs along the rows of a 2 x 2 grid: 2 gives column 0, row 1, the bottom left,
        // which is the third name. A reordered list of names would no longer match the places.
        int column = i % 2, row = i / 2;
        // On a 640 x 480 screen, index 3 goes to x = 640 + 80 + 60 = 780 and y = 480 + 80 = 560
        // with a size of 213 x 160. It ends at (993, 720), well inside the quadrant that reaches
        // to (1280, 960). The 20 * i shifts each window a little, so that they do not line up
        // exactly when gathered on one screen.
        StageWindow(names[i], column * sw + sw / 8 + 20 * i, row * sh + sh / 6, sw / 3, sh / 3,
                    i == 0);
    }
    std::printf("sample windows up\n");
    // Output to a pipe or a file is buffered in blocks, and the loop below never ends; without the
    // flush, a script waiting for this line would not get it.
    std::fflush(stdout);
    // The windows belong to this process and vanish with it, so the tool must stay alive and never
    // returns to Run.
    for (;;)
        Pump(1000);
}

// Where the pager and the notification area are, for screenshots taken from
// outside: "pager L T R B" and "taskbar L T R B" lines, once the pager exists.
static void Locate(int argc, char **argv)
{
    // Run has already dropped the program's and the command's names, so argv[0] is the number of
    // seconds: "3" waits up to 3000 ms, no argument up to 10000. Text that is not a number counts
    // as 0.
    DWORD waitMs = argc > 0 ? (DWORD)std::atoi(argv[0]) * 1000 : 10000;
    HWND pager = nullptr;
    // The condition stores the handle as it tests it, so after a timeout pager is still null and
    // the result of WaitFor is not needed. The null title matches any caption.
    WaitFor(waitMs, [&] { return (pager = FindWindowA(PAGER_CLASS, nullptr)) != nullptr; });
    // The shell's taskbar is looked up once, after the wait for the pager, and is not waited for
    // itself.
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (pager) {
        // A window can be found by its class as soon as it is created, perhaps before it has its
        // final place, so its rectangle is read half a second later.
        Pump(500);
        RECT r = WindowRectOf(pager);
        std::printf("pager %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    }
    if (taskbar) {
        RECT r = WindowRectOf(taskbar);
        std::printf("taskbar %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    }
    // Only a missing pager makes the exit code 1; a missing taskbar just leaves its line out. No
    // FAIL line is printed here.
    if (!pager)
        ++Failures;
}

// --- The commands ------------------------------------------------------------

// A check takes no arguments, a tool takes the rest of the command line.
struct Command {
    // Compared exactly, case included, with the first argument, and printed by --list, so a script
    // that calls a check depends on this spelling.
    const char *name;
    // Null in an entry that has a tool. Exactly one of the two pointers must be set: Run looks at
    // the tool first, and calls this one without testing it.
    void (*check)();
    // Its argv starts after the command's name, and argc may be 0. "session" uses this too
    // although it stands among the checks, because it takes a width and a height.
    void (*tool)(int argc, char **argv);
    // Shown only in the usage text; the arguments a tool takes are written into it by hand.
    const char *what;
};

// Every end-to-end check, in the order e2e/run runs them.
static const Command Checks[] = {
    {"session", nullptr, CheckSession, "[W H]  the desktop's size and taskbar"},
    {"executable", CheckExecutable, nullptr, "32-bit GUI executable importing only system DLLs"},
    {"spine", CheckSpine, nullptr, "hidden main window; WM_CLOSE ends with exit code 0"},
    {"gather", CheckGatherOnQuit, nullptr, "Quit brings every window onto the screen"},
    {"pager", CheckPagerDefaults, nullptr, "default pager: visible, topmost, its rectangle"},
    {"pager-switch", CheckPagerSwitch, nullptr, "a right click on a cell switches quadrants"},
    {"pager-paint", CheckPagerPaint, nullptr, "pager background and active cell colours"},
    {"edge-switch", CheckEdgeSwitch, nullptr, "the cursor at a screen edge switches"},
    {"follow-foreground", CheckFollowForeground, nullptr,
     "a foreground window brings its quadrant in"},
    {"tray-icon", CheckTrayIcon, nullptr, "the tray picture shows the grid and the active cell"},
    {"tray-burst", CheckTrayBurst, nullptr, "the tray picture is right soon after ten switches"},
    {"tray-toggle", CheckTrayToggle, nullptr,
     "a left click on the tray icon hides and shows the pager"},
    {"turn-off-on", CheckTurnOffOn, nullptr,
     "Turn Off gathers and removes the pager; Turn On restores it"},
    {"about", CheckAbout, nullptr, "the About dialog: centred, its texts, OK closes it"},
    {"quit", CheckQuitCommand, nullptr, "the Quit command ends the program"},
    {"settings", CheckSettingsFirstStart, nullptr, "the first start writes the whole key"},
    {"stored-grid", CheckStoredGrid, nullptr, "a stored 3 x 3 grid with the pager hidden"},
    {"tooltip", CheckTooltip, nullptr, "resting on a box shows the window's caption"},
    {"quick-help", CheckQuickHelp, nullptr,
     "the Quick Help dialog: centred, its groups, OK closes it"},
    {"restart-state", CheckRestartState, nullptr,
     "the pager's visibility at Quit is kept for the next start"},
    {"off-tray-click", CheckOffTrayClick, nullptr,
     "a tray click while turned off only shows a message"},
    {"box-drag", CheckBoxDrag, nullptr, "dragging a box moves the real window"},
    {"resolution", CheckResolutionChange, nullptr, "a screen-size change rebuilds the pager"},
    {"menu-commands", CheckMenuCommands, nullptr,
     "menu commands change the saved settings; the restart notice"},
    {"tray-menu", CheckTrayMenu, nullptr,
     "a right click on the tray icon opens the menu at the cursor"},
    {"session-end", CheckSessionEnd, nullptr,
     "the end of the session gathers and saves; Quit still works"},
    {"pager-move", CheckPagerMove, nullptr,
     "dragging the pager's background moves it; its place is saved"},
    {"every-kind", CheckEveryKind, nullptr, "windows of every kind: a switch and Quit"},
    {"tray-menu-keys", CheckTrayMenuKeys, nullptr,
     "a menu item chosen by keys; the graying that follows"},
    {"colour-dialog", CheckColourDialog, nullptr, "the background colour dialog: OK and Cancel"},
    {"gridline-styles", CheckGridlineStyles, nullptr,
     "solid, dashed and dotted outlines of the active cell"},
    {"edge-sensitivity", CheckEdgeSensitivity, nullptr,
     "edge switching held and sliding at each sensitivity"},
    {"edge-wrapping", CheckEdgeWrapping, nullptr, "the outer edges with and without wrapping"},
    {"maximized-drag", CheckMaximizedDrag, nullptr,
     "a maximized window's box moves it by whole screens"},
    {"pager-dblclick-move", CheckPagerDoubleClickMove, nullptr,
     "a double click moves the pager until release"},
    {"screen-saver", CheckScreenSaverPause, nullptr, "a \"Screen Saver\" window pauses the tick"},
    {"off-area", CheckOffAreaRescue, nullptr, "a window far outside comes back at the next scan"},
    {"settings-restart", CheckSettingsRestart, nullptr,
     "settings changed by commands hold after a restart"},
    {"session-cancelled", CheckSessionCancelled, nullptr,
     "a cancelled end of the session: the manager runs again"},
    {"dialog-once", CheckDialogOnce, nullptr, "one About and one Quick Help at a time"},
    {"taskbar-restart", CheckTaskbarRestart, nullptr,
     "\"TaskbarCreated\" adds the tray icon again"},
    {"pager-restart", CheckPagerRestart, nullptr,
     "the pager comes back where it was left, edges included"},
    {"bad-value", CheckBadValue, nullptr, "one unreadable or out-of-range value spoils no other"},
    {"app-bar-maximized", CheckAppBarMaximized, nullptr,
     "maximized beside a left app bar: gathered in place"},
    {"off-area-far-left", CheckOffAreaFarLeft, nullptr,
     "a window far to the left: one rescue onto the screen"},
    {"off-area-refusing", CheckOffAreaRefusing, nullptr,
     "a window that takes no moves costs no wait"},
    {"follow-taskbar-click", CheckFollowTaskbarClick, nullptr,
     "a click on a taskbar button is followed"},
    {"follow-unraised", CheckFollowUnraised, nullptr,
     "a window made foreground without raising is followed"},
    {"follow-always-on-top", CheckFollowAlwaysOnTop, nullptr,
     "an always-on-top window elsewhere is not"},
    {"follow-close", CheckFollowClose, nullptr,
     "the window activated after a close is not followed"},
    {"drag-release-outside", CheckDragReleasedOutside, nullptr,
     "a box drag released outside the pager"},
    {"hung-switch", CheckHungSwitch, nullptr,
     "a window that does not answer holds no switch, pager or tray up"},
    {"hung-burst", CheckHungBurst, nullptr, "ten-switch bursts with a window that does not answer"},
    {"hung-start", CheckHungStart, nullptr, "a window asleep at start-up holds nothing up"},
    {"hung-quit", CheckHungQuit, nullptr,
     "Quit during a hang: over at once, the window gathered on waking"},
    {"hung-session-end", CheckHungSessionEnd, nullptr,
     "the end of the session during a hang, likewise"},
    {"pager-wheel", CheckPagerWheel, nullptr,
     "the wheel over the pager steps through the quadrants"},
    {"tooltip-wide", CheckTooltipWide, nullptr,
     "a caption in Chinese shows in the tooltip as itself"},
    {"sticky", CheckSticky, nullptr,
     "a sticky window stays on the screen at every switch, also after a restart"},
    {"hotkey-switch", CheckHotkeySwitch, nullptr,
     "Ctrl+Alt+arrows and digits typed switch; not while off"},
    {"hotkey-carry", CheckHotkeyCarry, nullptr,
     "Ctrl+Alt+Shift+Down carries the foreground window along"},
    {"hotkey-taken", CheckHotkeyTaken, nullptr,
     "a combination another program holds; the menu item frees all"},
    {"pager-alt-f4", CheckPagerAltF4, nullptr,
     "Alt+F4 on the pager hides it; a tray click shows it"},
    {"pager-max-min", CheckPagerMaxMin, nullptr,
     "the pager maximized or minimized from outside stays at its rectangle"},
    {"timer-burst", CheckTimerBurst, nullptr, "10,000 posted WM_TIMER, then Quit within 2 s"},
    {"colour-once", CheckColourOnce, nullptr,
     "400 \"Box Color\" commands: one dialog; Quit with it open ends"},
    {"box-once", CheckMessageBoxOnce, nullptr,
     "300 tray clicks while off: one message box; Quit with it open ends"},
    {"second-start", CheckSecondStart, nullptr,
     "a second start ends with exit code 1 and moves nothing"},
    {"ledger-80", CheckLedgerEighty, nullptr,
     "80 windows, 75 moved away, 5 opened above: Quit gathers all 85"},
    {"ledger-away", CheckLedgerAwayStates, nullptr,
     "hidden, minimized, maximized, renamed while away: Quit gathers each"},
    {"ledger-hidden-switch", CheckLedgerHiddenAtSwitch, nullptr,
     "a window hidden just before a switch: Quit gathers it"},
    {"kill-resume", CheckKillResume, nullptr,
     "killed in (1,1), started again: resumes there, nothing moves"},
    {"crash-thread", CheckCrashThread, nullptr,
     "a thread at an invalid address: all gathered, icon gone within 1 s"},
    {"rescue-fight", CheckRescueFight, nullptr,
     "a window fighting the rescue: every answer within 100 ms"},
};

// Kept apart from Checks so that --list leaves them out: a script running every listed name would
// hang at "samples". Checks is searched first, so a tool sharing a check's name could not be
// reached.
static const Command Tools[] = {
    {"locate", nullptr, Locate, "[SECONDS]  print the pager's and the taskbar's rectangles"},
    {"samples", nullptr, RunSamples,
     "       four sample windows, one per quadrant (runs until killed)"},
    {"placement", nullptr, SetPlacementFromOutside,
     "HWND X Y  move a minimized window's restore position (from another process)"},
};

static int Run(const Command &c, int argc, char **argv)
{
    CheckName = c.name;
    if (c.tool) {
        // main calls Run only with argc of 2 or more, so the count cannot go negative. For
        // "ovdriver locate 5" the tool gets argc 1 and argv[0] "5".
        c.tool(argc - 2, argv + 2);
    } else {
        c.check();
        // Checks return early when a step they build on fails, some with the program still
        // running, so the cleanup is done here for every way out. It also runs after checks that
        // have already closed the program. The program goes first, so that it is not left managing
        // windows while they are destroyed.
        KillProgram();
        DestroyStaged();
    }
    // The count is reduced to 1, so that two failures are not mistaken for the 2 that main returns
    // when no command matched.
    return Failures ? 1 : 0;
}

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const Command &c : Checks)
            std::printf("%s\n", c.name);
        return 0;
    }
    if (argc >= 2) {
        // The first match runs and ends the process, so each process carries out one command and
        // its failure count covers that command alone.
        for (const Command &c : Checks)
            if (std::strcmp(argv[1], c.name) == 0)
                return Run(c, argc, argv);
        for (const Command &c : Tools)
            if (std::strcmp(argv[1], c.name) == 0)
                return Run(c, argc, argv);
    }
    // Reached without arguments and with an unknown name alike; both end with exit code 2, so a
    // mistyped check does not pass for a success.
    std::printf("usage: ovdriver <check> | --list\n");
    // Names are padded to 18 characters, not cut: "ledger-hidden-switch" has 20 and merely pushes
    // its description to the right.
    for (const Command &c : Checks)
        std::printf("  %-18s %s\n", c.name, c.what);
    std::printf("tools:\n");
    for (const Command &c : Tools)
        std::printf("  %-18s %s\n", c.name, c.what);
    return 2;
}
