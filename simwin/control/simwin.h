// Control interface of the simulated Win32 layer: for tests only.
// Program code never includes this; it sees only <windows.h> and friends.
// The parts: the desktop, windows, time and input (simwin_desktop.h), the GDI
// surfaces (simwin_gdi.h), and the registry, tray, menus, dialogs and
// resources (simwin_shell.h).
#pragma once

#include "simwin_desktop.h"
#include "simwin_gdi.h"
#include "simwin_shell.h"
