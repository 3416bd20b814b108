// Kernel services of the simulated layer: the virtual clock, the module,
// the last-error value and the ANSI string routines.
#pragma once

#include <windef.h>

#include <string.h>

// --- Error codes (values as Win32 defines them) ----------------------------------
#ifndef ERROR_SUCCESS
#define ERROR_SUCCESS 0L
#endif
#ifndef NO_ERROR
#define NO_ERROR 0L
#endif
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_MENU_HANDLE 1401L
#define ERROR_INVALID_CURSOR_HANDLE 1402L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_CLASS_HAS_WINDOWS 1412L
#define ERROR_TLW_WITH_WSCHILD 1406L
#define ERROR_INVALID_ICON_HANDLE 1414L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

#define INFINITE 0xFFFFFFFF

// --- Memory ------------------------------------------------------------------------
#define ZeroMemory(dest, length) memset((dest), 0, (length))
#define FillMemory(dest, length, fill) memset((dest), (fill), (length))
#define CopyMemory(dest, source, length) memcpy((dest), (source), (length))
#define MoveMemory(dest, source, length) memmove((dest), (source), (length))

// --- Time ---------------------------------------------------------------------------
// Milliseconds of the layer's virtual clock; wraps like a DWORD.
DWORD WINAPI GetTickCount(void);
// Advances the virtual clock without dispatching anything.
void WINAPI Sleep(DWORD milliseconds);

// --- Process, module, errors -----------------------------------------------------------
HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName);
DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD error);
LPSTR WINAPI GetCommandLineA(void);
DWORD WINAPI GetCurrentThreadId(void);
DWORD WINAPI GetCurrentProcessId(void);
[[noreturn]] void WINAPI ExitProcess(UINT exitCode);
void WINAPI OutputDebugStringA(LPCSTR text);
int WINAPI MulDiv(int number, int numerator, int denominator);

// --- ANSI strings ------------------------------------------------------------------------
int WINAPI lstrcmpA(LPCSTR a, LPCSTR b);
int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b);
LPSTR WINAPI lstrcpyA(LPSTR dest, LPCSTR source);
LPSTR WINAPI lstrcpynA(LPSTR dest, LPCSTR source, int maxLength);
LPSTR WINAPI lstrcatA(LPSTR dest, LPCSTR source);
int WINAPI lstrlenA(LPCSTR text);

// ANSI names, as in a build without UNICODE.
#define GetModuleHandle GetModuleHandleA
#define GetCommandLine GetCommandLineA
#define OutputDebugString OutputDebugStringA
#define lstrcmp lstrcmpA
#define lstrcmpi lstrcmpiA
#define lstrcpy lstrcpyA
#define lstrcpyn lstrcpynA
#define lstrcat lstrcatA
#define lstrlen lstrlenA
