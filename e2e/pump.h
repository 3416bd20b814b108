// Waiting in the Windows-side test programs (the end-to-end driver and the
// bench program). Another process moving our windows sends to our thread, so
// every wait pumps our messages.
#pragma once

#include <windows.h>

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
