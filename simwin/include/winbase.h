// Kernel services of the simulated layer: the virtual clock, the module,
// the last-error value and the ANSI string routines.
#pragma once

#include <windef.h>

#include <string.h>

// Error codes live in winerror.h; these two only USER reports.
#include <winerror.h>
#ifndef ERROR_TLW_WITH_WSCHILD
#define ERROR_TLW_WITH_WSCHILD 1406L
#endif
#ifndef ERROR_CLASS_HAS_WINDOWS
#define ERROR_CLASS_HAS_WINDOWS 1412L
#endif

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
// The program is one process with one thread; each staged window is of a
// process and thread of its own (GetWindowThreadProcessId).
DWORD WINAPI GetCurrentProcessId(void);
DWORD WINAPI GetCurrentThreadId(void);
DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD error);
int WINAPI MulDiv(int number, int numerator, int denominator);
// The system's version: the high bit set on Windows 95 (see simwin::SetWindows95).
DWORD WINAPI GetVersion(void);

// --- Named mutexes -------------------------------------------------------------------------
#ifndef _SECURITY_ATTRIBUTES_DEFINED
#define _SECURITY_ATTRIBUTES_DEFINED
typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;
#endif

// A name already in use, by this process or another, gives a handle to that
// mutex and ERROR_ALREADY_EXISTS. Names compare case-sensitively. Ownership
// (initialOwner, ReleaseMutex) is not modelled.
HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
// For the mutex handles above; any other handle fails with ERROR_INVALID_HANDLE.
BOOL WINAPI CloseHandle(HANDLE handle);

// --- ANSI strings ------------------------------------------------------------------------
int WINAPI lstrcmpA(LPCSTR a, LPCSTR b);
int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b);
LPSTR WINAPI lstrcpyA(LPSTR dest, LPCSTR source);
LPSTR WINAPI lstrcpynA(LPSTR dest, LPCSTR source, int maxLength);
LPSTR WINAPI lstrcatA(LPSTR dest, LPCSTR source);
int WINAPI lstrlenA(LPCSTR text);

// ANSI names, as in a build without UNICODE.
#define GetModuleHandle GetModuleHandleA
#define CreateMutex CreateMutexA
#define lstrcmp lstrcmpA
#define lstrcmpi lstrcmpiA
#define lstrcpy lstrcpyA
#define lstrcpyn lstrcpynA
#define lstrcat lstrcatA
#define lstrlen lstrlenA
