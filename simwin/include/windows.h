// The simulated Win32 layer's <windows.h>: the same names the program sees on
// Windows, over the layer's own implementation. First on the host include path.
#pragma once

#include <stdarg.h>
#include <string.h>

#include <windef.h>
#include <winerror.h>
#include <winbase.h>
#include <wingdi.h>
#include <winuser.h>
#include <winreg.h>

#ifndef WIN32_LEAN_AND_MEAN
// As on Windows, the full header also brings the common dialogs and the shell.
#include <commdlg.h>
#include <shellapi.h>
#endif
