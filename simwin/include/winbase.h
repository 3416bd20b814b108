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
// The pseudo handle (HANDLE)-1, which stands for the calling process.
HANDLE WINAPI GetCurrentProcess(void);
DWORD WINAPI GetCurrentProcessId(void);
DWORD WINAPI GetCurrentThreadId(void);
// Of the program's own process: recorded with its exit code (see
// simwin::ProcessTerminated); the call returns, and the test ends the process.
BOOL WINAPI TerminateProcess(HANDLE process, UINT exitCode);
DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD error);
int WINAPI MulDiv(int number, int numerator, int denominator);
// The system's version: the high bit set on Windows 95 (see simwin::SetWindows95).
DWORD WINAPI GetVersion(void);

// --- Exceptions --------------------------------------------------------------------------
#define EXCEPTION_MAXIMUM_PARAMETERS 15
#define EXCEPTION_CONTINUE_SEARCH 0
#define EXCEPTION_EXECUTE_HANDLER 1
#define EXCEPTION_ACCESS_VIOLATION 0xC0000005L

typedef struct _EXCEPTION_RECORD {
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    struct _EXCEPTION_RECORD *ExceptionRecord;
    PVOID ExceptionAddress;
    DWORD NumberParameters;
    ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
} EXCEPTION_RECORD, *PEXCEPTION_RECORD;

// The processor's registers: nothing the layer fills in.
typedef struct _CONTEXT CONTEXT, *PCONTEXT;

typedef struct _EXCEPTION_POINTERS {
    PEXCEPTION_RECORD ExceptionRecord;
    PCONTEXT ContextRecord;
} EXCEPTION_POINTERS, *PEXCEPTION_POINTERS, *LPEXCEPTION_POINTERS;

typedef LONG(WINAPI *PTOP_LEVEL_EXCEPTION_FILTER)(struct _EXCEPTION_POINTERS *exceptionInfo);
typedef PTOP_LEVEL_EXCEPTION_FILTER LPTOP_LEVEL_EXCEPTION_FILTER;
// Stored; simwin::RaiseUnhandledException calls it as the system would.
LPTOP_LEVEL_EXCEPTION_FILTER WINAPI
SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);

// --- ANSI strings ------------------------------------------------------------------------
int WINAPI lstrcmpA(LPCSTR a, LPCSTR b);
int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b);
LPSTR WINAPI lstrcpyA(LPSTR dest, LPCSTR source);
LPSTR WINAPI lstrcpynA(LPSTR dest, LPCSTR source, int maxLength);
LPSTR WINAPI lstrcatA(LPSTR dest, LPCSTR source);
int WINAPI lstrlenA(LPCSTR text);

// ANSI names, as in a build without UNICODE.
#define GetModuleHandle GetModuleHandleA
#define lstrcmp lstrcmpA
#define lstrcmpi lstrcmpiA
#define lstrcpy lstrcpyA
#define lstrcpyn lstrcpynA
#define lstrcat lstrcatA
#define lstrlen lstrlenA
