// The shell's notification area (tray) of the simulated layer.
#pragma once

#include <windows.h>

#ifndef WINAPI
#define WINAPI
#endif

// The original ANSI record. Later shells read more fields after szTip; a
// program that sets cbSize to NOTIFYICONDATAA_V1_SIZE promises only these.
typedef struct _NOTIFYICONDATAA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    CHAR szTip[64];
} NOTIFYICONDATAA, *PNOTIFYICONDATAA;

// 88 is the size of the record on 32-bit Windows, the size the shell checks;
// the host's pointers make the struct larger, the value stays.
#define NOTIFYICONDATAA_V1_SIZE 88

#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002
#define NIM_SETFOCUS 0x00000003
#define NIM_SETVERSION 0x00000004

#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004
#define NIF_STATE 0x00000008
#define NIF_INFO 0x00000010

BOOL WINAPI Shell_NotifyIconA(DWORD dwMessage, PNOTIFYICONDATAA lpData);
