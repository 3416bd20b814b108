// Helpers shared by the Windows-side test programs (the end-to-end driver and
// the bench program): waiting, finding another process's windows, and making
// windows of our own for the program to manage.
#pragma once

#include <windows.h>

#include <cstring>

// Another process moving our windows sends to our thread, so every wait pumps
// our messages.

static void Pump(DWORD ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= ms)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
    }
}

// Until `pred` holds or `ms` have passed, looking again every `step` ms.
template <class Pred> static bool WaitFor(DWORD ms, Pred pred, DWORD step = 20)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (pred())
            return true;
        if (GetTickCount() - start >= ms)
            return false;
        Pump(step);
    }
}

struct FindArgs {
    const char *className;
    DWORD pid;
    HWND found;
};

static BOOL CALLBACK FindTopLevel(HWND window, LPARAM param)
{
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
static HWND FindClassOf(const char *className, DWORD pid)
{
    FindArgs args = {className, pid, nullptr};
    EnumWindows(FindTopLevel, (LPARAM)&args);
    return args.found;
}

// --- Windows of our own ------------------------------------------------------

// A window class of ours; registering it again does nothing.
static void RegisterOwnClass(const char *className, WNDPROC proc, int stockBrush)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(stockBrush);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
}

// A plain overlapped window of a class of ours at (x, y), not yet shown.
static HWND CreateOwnWindow(const char *className, const char *caption, int x, int y, int w, int h)
{
    return CreateWindowExA(0, className, caption, WS_OVERLAPPEDWINDOW, x, y, w, h, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// Shows it, put back at (x, y) where showing moved it. Without activation
// the foreground window stays where it was.
static void ShowOwnWindow(HWND window, int x, int y, bool activate)
{
    ShowWindow(window, activate ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(window);
}
