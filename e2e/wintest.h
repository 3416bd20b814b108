// Helpers shared by the Windows-side test programs (the end-to-end driver and
// the bench program): waiting, and finding another process's windows.
#pragma once

#include <windows.h>

#include <cstring>

// Another process moving our windows sends to our thread, so every wait pumps
// our messages.

static void Pump(DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
    }
}

// Until `pred` holds or `ms` have passed, looking again every `step` ms.
template <class Pred>
static bool WaitFor(DWORD ms, Pred pred, DWORD step = 20) {
    DWORD start = GetTickCount();
    for (;;) {
        if (pred()) return true;
        if (GetTickCount() - start >= ms) return false;
        Pump(step);
    }
}

struct FindArgs {
    const char *className;
    DWORD pid;
    HWND found;
};

static BOOL CALLBACK FindTopLevel(HWND window, LPARAM param) {
    FindArgs *args = (FindArgs *)param;
    char cls[64] = "";
    GetClassNameA(window, cls, sizeof cls);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (std::strcmp(cls, args->className) == 0 && (args->pid == 0 || pid == args->pid)) {
        args->found = window;
        return FALSE;
    }
    return TRUE;
}

// The first top-level window of that class, of that process (0: any process).
static HWND FindClassOf(const char *className, DWORD pid) {
    FindArgs args = {className, pid, nullptr};
    EnumWindows(FindTopLevel, (LPARAM)&args);
    return args.found;
}
