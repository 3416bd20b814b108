// Shared helpers for the host tests of the program.
//
//   ResetProgramState()   every process-wide record back to its start value
//                         and the program's window classes unregistered, so
//                         a test can start the program more than once (after
//                         the previous run has ended). The tests' main
//                         (main.cpp) calls it, after simwin::ResetDesktop(),
//                         before every test.
//   UseDesktop(w, h, ws)  screen size and staged foreign windows in one call.
//   UseDeskGeometry(w, h, columns, rows, active)
//                         fresh records as a new process has them once it
//                         has read a w x h screen, with that grid in force
//                         (0 x 0: not loaded yet); no program running, for
//                         tests of the operations alone.
//   StartProgram()        WinMain's start-up without its message loop: the
//                         test then drives time with simwin::Advance().
//   StopProgram()         Quit as the tray menu does it, pumps until the main
//                         window is gone and takes the WM_QUIT off the queue.
//   RunWinMain(steps)     the real WinMain in virtual time; each step runs
//                         inside its message loop at its time (ms after the
//                         call). The last step must end the program (Quit).
//   ChooseTrayCommand(id) a right click on the tray icon choosing item `id`
//                         (0 cancels the menu).
//   TrayPictureId()       the icon resource id the one tray icon shows, -1
//                         when there is not exactly one icon.
//   StageStoredSettings(overrides)
//                         a complete settings key as a previous run of the
//                         program with default settings would have left it,
//                         with some values replaced ({"Rows", 3}, ...).
//   KillProgram()         the program's process ends as a kill ends it: none
//                         of its shutdown runs; the records are then those of
//                         a new process (the desktop and registry stay).
//   SessionDword(name)    a 4-byte value of the "Session" subkey, 0xDEADBEEF
//                         when there is none.
//   SessionWindows()      the records of its "Windows" value.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "simwin.h"

#include "app/app.h"
#include "desk/desk.h"
#include "pager/pager.h"
#include "settings/settings.h"

void ResetProgramState();

std::vector<HWND> UseDesktop(int width, int height,
                             const std::vector<simwin::WindowSpec> &windows = {});
void UseDeskGeometry(int screenW, int screenH, int columns = 0, int rows = 0,
                     Quadrant active = {0, 0});

// Returns the main window (null if start-up failed before it existed).
HWND StartProgram();
void StopProgram();

struct ProgramStep {
    DWORD at;  // ms after RunWinMain is called
    std::function<void()> action;
};
int RunWinMain(const std::vector<ProgramStep> &steps = {});
// A step that quits the program through the tray menu's Quit command.
ProgramStep QuitAt(DWORD at);

void ChooseTrayCommand(UINT id);
int TrayPictureId();

void StageStoredSettings(const std::vector<std::pair<std::string, DWORD>> &overrides = {});

void KillProgram();
DWORD SessionDword(const std::string &name);
std::vector<SessionWindowRecord> SessionWindows();
