// GetModuleHandleA: the program's own module is the one the shell part loads
// the compiled resources for.
#include "user_private.h"

#include "simwin_shell.h"

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName)
{
    if (!moduleName)
        return simwin::ProgramInstance();
    simwin::user::SetLastErrorValue(126);  // ERROR_MOD_NOT_FOUND
    return nullptr;
}
