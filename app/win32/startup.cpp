// The process entry of the Windows build. The C runtime's start-up is not
// linked (-nostartfiles): the program keeps no C runtime state and has no
// static constructors (the link checks it), and that start-up code was a
// sixth of the executable. WinMain gets what the system would give it.
#include <windows.h>

#include "../app.h"

// The command line without the program's name, as WinMain expects it.
static LPSTR ArgumentsOf(LPSTR line)
{
    bool quoted = false;
    while (*line != '\0' && (quoted || (*line != ' ' && *line != '\t'))) {
        if (*line == '"')
            quoted = !quoted;
        line++;
    }
    while (*line == ' ' || *line == '\t')
        line++;
    return line;
}

extern "C" void WinMainCRTStartup()
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    GetStartupInfoA(&startup);
    int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
    ExitProcess((UINT)WinMain(GetModuleHandleA(NULL), NULL, ArgumentsOf(GetCommandLineA()), show));
}
