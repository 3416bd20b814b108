// The program's process: its identity, the end it asks for, and the filter
// of exceptions no handler takes.
#include "user_private.h"

namespace simwin {
namespace user {

namespace {

// Ids as the system gives them: multiples of 4, the thread's after its
// process's. Each new process of the program gets the next one.
constexpr DWORD FirstProgramProcess = 0x200;
constexpr DWORD FirstStagedProcess = 0x1000;
DWORD programProcess = FirstProgramProcess;
DWORD nextStagedProcess = FirstStagedProcess;
LPTOP_LEVEL_EXCEPTION_FILTER filter = nullptr;
bool terminated = false;
UINT terminatedWith = 0;

const ResetStep resetProcess([] {
    programProcess = FirstProgramProcess;
    nextStagedProcess = FirstStagedProcess;
    filter = nullptr;
    terminated = false;
    terminatedWith = 0;
});

}  // namespace

DWORD ProgramThreadId()
{
    return programProcess + 4;
}

DWORD NewStagedProcessId()
{
    nextStagedProcess += 8;
    return nextStagedProcess;
}

void ForgetProcessFilter()
{
    filter = nullptr;
    programProcess += 8;
}

}  // namespace user

using namespace user;

DWORD ProgramProcessId()
{
    return programProcess;
}

void SetWindowProcess(HWND window, DWORD processId)
{
    Window *w = Live(window);
    if (w && w->staged) {
        w->processId = processId;
        w->threadId = processId + 4;
    }
}

LONG RaiseUnhandledException(DWORD code)
{
    if (!filter)
        return EXCEPTION_CONTINUE_SEARCH;
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = code;
    EXCEPTION_POINTERS pointers = {&record, nullptr};
    return filter(&pointers);
}

bool ProcessTerminated(UINT *exitCode)
{
    if (terminated && exitCode)
        *exitCode = terminatedWith;
    return terminated;
}

}  // namespace simwin

using namespace simwin;
using namespace simwin::user;

HANDLE WINAPI GetCurrentProcess(void)
{
    return (HANDLE)(LONG_PTR)-1;
}

DWORD WINAPI GetCurrentProcessId(void)
{
    return programProcess;
}

DWORD WINAPI GetCurrentThreadId(void)
{
    return ProgramThreadId();
}

BOOL WINAPI TerminateProcess(HANDLE process, UINT exitCode)
{
    // Only the program's own process can be named here.
    if (process != GetCurrentProcess()) {
        SetLastErrorValue(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!terminated) {
        terminated = true;
        terminatedWith = exitCode;
    }
    return TRUE;
}

LPTOP_LEVEL_EXCEPTION_FILTER WINAPI SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER next)
{
    LPTOP_LEVEL_EXCEPTION_FILTER previous = filter;
    filter = next;
    return previous;
}

DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId)
{
    Window *w = Live(window);
    if (!w) {
        SetLastErrorValue(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (processId)
        *processId = w->staged ? w->processId : programProcess;
    return w->staged ? w->threadId : ProgramThreadId();
}
