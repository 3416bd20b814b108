// Interfaces between the parts of the simulated layer. Not for tests, not for
// the program: the user part (windows, messages, time), the GDI part and the
// shell part (registry, tray, menus, dialogs, resources) meet here.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace simwin {

// Every handle the layer gives out (HWND, HDC, HGDIOBJ, HMENU, HICON, HKEY,
// HINSTANCE ...) is a distinct small number, so a handle survives truncation
// to 32 bits (SetClassLongA) exactly as on 32-bit Windows. Never 0.
uintptr_t NewHandleValue();
template <typename H> H NewHandle()
{
    return reinterpret_cast<H>(NewHandleValue());
}

// A window's client area: COLORREF values (0x00BBGGRR), row-major from the top.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Windows-1252 (codepage.cpp): a byte as its UTF-16 unit; a unit as its byte,
// -1 when the code page has none; whole texts, '?' for a unit without a byte.
char16_t WidenAnsi(unsigned char byte);
int NarrowToAnsi(char16_t unit);
std::u16string WidenAnsiText(const std::string &text);
std::string NarrowToAnsiText(const std::u16string &text);

// Provided by the user part.
Surface *WindowSurface(HWND window);  // null when the window is not alive
UINT WindowClassStyle(HWND window);   // 0 when not alive
bool IsLiveWindow(HWND window);
int ColorDepth();  // bits per pixel of the display (default 32)
// Runs one nested modal loop: dispatches messages in virtual time until
// `done` returns true. A modal responder drives time with Advance().
void RunModalLoop(bool (*done)(void *), void *context);

// Provided by the GDI part.
void ReleaseWindowDCs(HWND window);  // the window is being destroyed

// Provided by the shell part: called by DestroyWindow so dialog state goes too.
void ForgetDialog(HWND window);
// Provided by the shell part: the end of the program's process. The shell
// drops the icons of windows that are gone (under Wine within about 30 ms).
void ForgetDeadWindowsTrayIcons();

// simwin::ResetDesktop runs every ResetStep (reset.cpp). Each source that
// keeps state defines one beside that state, putting back its own file's
// state as a new process finds it, and nothing else.
struct ResetStep {
    explicit ResetStep(void (*reset)());
};

}  // namespace simwin
