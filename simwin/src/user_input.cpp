// The cursor, the mouse buttons, capture and the keyboard. Input from tests
// is queued like real input, with client coordinates in lParam.
#include "user_private.h"

#include <algorithm>
#include <cstdlib>

namespace simwin {
namespace user {

namespace {

POINT cursor = {0, 0};
HCURSOR currentCursor = nullptr;
HWND capture = nullptr;
WPARAM buttons = 0;    // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON held
WPARAM modifiers = 0;  // MK_SHIFT, MK_CONTROL held

struct LastPress {
    HWND window = nullptr;
    uint64_t at = 0;
    POINT where = {0, 0};
    bool armed = false;
};
LastPress presses[3];  // left, right, middle

const ResetStep resetInput([] {
    cursor = {0, 0};
    currentCursor = nullptr;
    capture = nullptr;
    buttons = 0;
    modifiers = 0;
    for (LastPress &press : presses)
        press = LastPress();
});

POINT Clamp(int x, int y)
{
    return {std::max(0, std::min(x, ScreenWidth() - 1)),
            std::max(0, std::min(y, ScreenHeight() - 1))};
}

LPARAM PointParam(int x, int y)
{
    return MAKELPARAM((WORD)(SHORT)x, (WORD)(SHORT)y);
}

int ButtonOf(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return 1;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return 2;
    default:
        return -1;
    }
}

constexpr WPARAM ButtonFlags[3] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
constexpr UINT DownMessages[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr UINT DoubleMessages[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};

// Mouse input goes to the capture window when there is one, in its client
// coordinates.
void PostMouse(HWND window, UINT message, int clientX, int clientY)
{
    Window *w = Live(window);
    if (!w)
        return;
    POINT screen = {clientX, clientY};
    ClientToScreen(window, &screen);
    cursor = Clamp(screen.x, screen.y);
    HWND target = window;
    if (Live(capture) && capture != window) {
        target = capture;
        POINT p = screen;
        ScreenToClient(capture, &p);
        clientX = p.x;
        clientY = p.y;
    }
    int button = ButtonOf(message);
    if (button >= 0) {
        bool down = message == DownMessages[button] || message == DoubleMessages[button];
        if (down) {
            // Win32 turns a second press into a double click when the class
            // asks for it, within the double-click time and the
            // SM_CXDOUBLECLK x SM_CYDOUBLECLK rectangle around the first.
            LastPress &last = presses[button];
            Window *t = Live(target);
            bool dbl = t && t->cls && (t->cls->style & CS_DBLCLKS) && last.armed &&
                       last.window == target && Clock() - last.at <= GetDoubleClickTime() &&
                       std::abs(screen.x - last.where.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                       std::abs(screen.y - last.where.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
            if (dbl) {
                message = DoubleMessages[button];
                last.armed = false;
            } else {
                message = DownMessages[button];
                last = {target, Clock(), screen, true};
            }
            buttons |= ButtonFlags[button];
        } else {
            buttons &= ~ButtonFlags[button];
        }
    }
    PostInput(target, message, buttons | modifiers, PointParam(clientX, clientY));
}

int CharOf(int virtualKey)
{
    switch (virtualKey) {
    case VK_RETURN:
        return '\r';
    case VK_ESCAPE:
        return 0x1B;
    case VK_BACK:
        return '\b';
    case VK_TAB:
        return '\t';
    case VK_SPACE:
        return ' ';
    default:
        break;
    }
    if (virtualKey >= '0' && virtualKey <= '9')
        return virtualKey;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return virtualKey - 'A' + 'a';
    return 0;
}

}  // namespace

POINT Cursor()
{
    return cursor;
}

// Null forgets every window.
void ForgetInputWindow(HWND window)
{
    if (capture == window || !window)
        capture = nullptr;
    for (LastPress &p : presses)
        if (p.window == window || !window)
            p.armed = false;
}

}  // namespace user

using namespace user;

void SetCursorPosition(int x, int y)
{
    cursor = Clamp(x, y);
}
POINT CursorPosition()
{
    return cursor;
}

void MouseMove(HWND window, int clientX, int clientY)
{
    PostMouse(window, WM_MOUSEMOVE, clientX, clientY);
}

void MouseButton(HWND window, UINT message, int clientX, int clientY)
{
    PostMouse(window, message, clientX, clientY);
}

void LeftClick(HWND window, int clientX, int clientY)
{
    PostMouse(window, WM_LBUTTONDOWN, clientX, clientY);
    PostMouse(window, WM_LBUTTONUP, clientX, clientY);
}

void MouseWheel(HWND window, int clientX, int clientY, int delta)
{
    if (!Live(window))
        return;
    POINT screen = {clientX, clientY};
    ClientToScreen(window, &screen);
    cursor = Clamp(screen.x, screen.y);
    HWND target = Live(capture) ? capture : window;
    PostInput(target, WM_MOUSEWHEEL, MAKEWPARAM((WORD)buttons, (WORD)(SHORT)delta),
              user::PointParam(cursor.x, cursor.y));
}

void HoldKey(int virtualKey, bool down)
{
    WPARAM flag = virtualKey == VK_SHIFT ? MK_SHIFT : virtualKey == VK_CONTROL ? MK_CONTROL : 0;
    modifiers = down ? (modifiers | flag) : (modifiers & ~flag);
}

// WM_KEYDOWN, the WM_CHAR TranslateMessage would make, WM_KEYUP.
void KeyPress(HWND window, int virtualKey)
{
    if (!Live(window))
        return;
    PostInput(window, WM_KEYDOWN, WPARAM(virtualKey), 1);
    if (int c = CharOf(virtualKey))
        PostInput(window, WM_CHAR, WPARAM(c), 1);
    PostInput(window, WM_KEYUP, WPARAM(virtualKey), LPARAM(0xC0000001u));
}

}  // namespace simwin

using namespace simwin;
using namespace simwin::user;

// SetCursorPos keeps the cursor on the screen, as Win32 clips it.
BOOL WINAPI GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    *point = cursor;
    return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y)
{
    cursor = Clamp(x, y);
    return TRUE;
}

HCURSOR WINAPI SetCursor(HCURSOR c)
{
    HCURSOR old = currentCursor;
    currentCursor = c;
    return old;
}

HCURSOR WINAPI GetCursor(void)
{
    return currentCursor;
}

HWND WINAPI GetCapture(void)
{
    return Live(capture) ? capture : nullptr;
}

// The window losing the mouse hears of it before the call returns, also when
// it takes the mouse again itself (lParam: the window that has it now).
HWND WINAPI SetCapture(HWND window)
{
    HWND old = GetCapture();
    if (!Live(window))
        return old;
    capture = window;
    if (old)
        SendMessageA(old, WM_CAPTURECHANGED, 0, (LPARAM)window);
    return old;
}

BOOL WINAPI ReleaseCapture(void)
{
    HWND old = GetCapture();
    capture = nullptr;
    if (old)
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}
