// Dialog boxes from templates: the dialog window and its controls, the
// default dialog handling, and the modal run that a test's responder drives.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "internal.h"
#include "shell_private.h"
#include "simwin_desktop.h"
#include "simwin_shell.h"

namespace simwin {
namespace {

// Turns binary dialog templates into simulated windows and runs them without waiting for a real
// user. A template is parsed into plain structs, CreateFromTemplate builds the window and its
// controls from them, and each window's state sits in a shared record found by its handle.
// Messages reach DialogWndProc, which asks the program's procedure first and falls back to
// DefDlgProcA for keys, focus and closing. A modal run disables the owner, lets the responder or
// the default button act, and expects the dialog to be ended or destroyed by then. EndDialog only
// marks the record; RunModal destroys the window afterwards.
const char *const kDialogClass = "#32770";

// --- Templates --------------------------------------------------------------------

struct ItemTemplate {
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    std::string className;
    std::string title;
    // Points into the template's own bytes, so the template must stay in memory until
    // CreateFromTemplate has created the controls.
    const void *data = nullptr;  // creation data, if any
};

struct DialogTemplate {
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string className;  // empty: the standard dialog class
    std::string title;
    int pointSize = 0;
    std::string typeface;
    std::vector<ItemTemplate> items;
};

// Cursor over the template bytes. A read that would pass the end clears ok and yields 0, so a
// parser can read a run of fields and test ok once at the end.
struct Reader {
    const uint8_t *p;
    const uint8_t *end;
    bool ok = true;
    WORD Word()
    {
        if (p + 2 > end)
            return ok = false, 0;
        // Little-endian: bytes 34 12 give 0x1234.
        WORD w = WORD(p[0] | (p[1] << 8));
        p += 2;
        return w;
    }
    DWORD Dword()
    {
        // The low word gets a statement of its own because C++ does not fix which operand of | is
        // evaluated first. Bytes 34 12 78 56 give 0x56781234.
        DWORD lo = Word();
        return lo | (DWORD(Word()) << 16);
    }
    std::string Text()
    {
        std::string s;
        // Stops at the terminating zero or when the data runs out. Each UTF-16 unit outside ASCII
        // becomes one '?', so a character stored as a surrogate pair becomes two.
        for (WORD c = Word(); ok && c; c = Word())
            s += c < 0x80 ? char(c) : '?';
        return s;
    }
    // A field that is empty (0), an ordinal (0xFFFF, id) or a string.
    std::string NameOrOrdinal(WORD *ordinal)
    {
        *ordinal = 0;
        if (p + 2 > end)
            return ok = false, std::string();
        // Only peeks: a string's first character must still be there for Text() to read. The other
        // two forms consume their words themselves.
        WORD first = WORD(p[0] | (p[1] << 8));
        if (first == 0)
            return Word(), std::string();
        if (first == 0xFFFF) {
            Word();
            *ordinal = Word();
            return std::string();
        }
        return Text();
    }
    // Moves to the next multiple of four counted from the template's start, not from the memory
    // address. Offset 18 gives (4 - 2) % 4 = 2 and moves to 20; offset 20 gives 4 % 4 = 0 and
    // stays.
    void Align(const uint8_t *base)
    {
        size_t offset = size_t(p - base);
        p += (4 - offset % 4) % 4;
    }
};

// Templates name the standard controls by these predefined ordinals. Another value becomes the
// "#number" form in which Win32 accepts an integer atom as a class name: 0x90 gives "#144".
std::string ClassOfAtom(WORD atom)
{
    switch (atom) {
    case 0x80:
        return "Button";
    case 0x81:
        return "Edit";
    case 0x82:
        return "Static";
    case 0x83:
        return "ListBox";
    case 0x84:
        return "ScrollBar";
    case 0x85:
        return "ComboBox";
    default:
        return "#" + std::to_string(atom);
    }
}

// DLGTEMPLATE and DLGTEMPLATEEX, each followed by its items, DWORD-aligned.
bool ParseTemplate(const void *data, size_t size, DialogTemplate *out)
{
    const uint8_t *base = static_cast<const uint8_t *>(data);
    Reader r{base, base + size};
    bool extended = false;
    // The extended form starts with the bytes 01 00 FF FF. The size test comes first so that a
    // shorter block is not indexed. The two forms also store style and exStyle in opposite order,
    // here and in each item.
    if (size >= 4 && base[0] == 1 && base[1] == 0 && base[2] == 0xFF && base[3] == 0xFF) {
        extended = true;
        r.Dword();  // version 1 and signature 0xFFFF
        r.Dword();  // help id
        out->exStyle = r.Dword();
        out->style = r.Dword();
    } else {
        out->style = r.Dword();
        out->exStyle = r.Dword();
    }
    int count = r.Word();
    out->x = short(r.Word()), out->y = short(r.Word());
    out->cx = short(r.Word()), out->cy = short(r.Word());
    WORD ordinal;
    // Read even though its value is dropped, because the class field starts only after it.
    r.NameOrOrdinal(&ordinal);  // menu: the program's dialogs have none
    out->className = r.NameOrOrdinal(&ordinal);
    if (ordinal)
        out->className = "#" + std::to_string(ordinal);
    out->title = r.Text();
    // The font fields exist only with DS_SETFONT. Reading them without it, or skipping them with
    // it, would shift all the items that follow.
    if (out->style & DS_SETFONT) {
        out->pointSize = r.Word();
        if (extended)
            r.Word(), r.Word();  // weight; italic and charset
        out->typeface = r.Text();
    }
    for (int i = 0; i < count && r.ok; ++i) {
        // Strings and creation data have varying lengths, so each item is aligned afresh before
        // its first field.
        r.Align(base);
        ItemTemplate item;
        if (extended) {
            r.Dword();  // help id
            item.exStyle = r.Dword();
            item.style = r.Dword();
        } else {
            item.style = r.Dword();
            item.exStyle = r.Dword();
        }
        item.x = short(r.Word()), item.y = short(r.Word());
        item.cx = short(r.Word()), item.cy = short(r.Word());
        // The older form holds the id in 16 bits, so -1 is read as 0xFFFF (65535). The extended
        // form has 32 bits, and its -1 comes back as -1 after the cast to int.
        item.id = extended ? r.Dword() : r.Word();
        item.className = r.NameOrOrdinal(&ordinal);
        if (ordinal)
            item.className = ClassOfAtom(ordinal);
        item.title = r.NameOrOrdinal(&ordinal);
        WORD extra = r.Word();
        if (extra) {
            item.data = r.p;
            r.p += extra;
        }
        out->items.push_back(item);
    }
    // False once a read has run short. The items gathered so far stay in *out, and the last may be
    // filled with zeros, so callers must drop the result.
    return r.ok;
}

// --- Dialog state -------------------------------------------------------------------

struct Dialog {
    HWND window = nullptr;
    DLGPROC proc = nullptr;
    bool modal = false;
    // Set by EndDialog while the window still exists; destroyed is set by ForgetDialog. RunModal
    // takes either as a closed dialog.
    bool ended = false;
    bool destroyed = false;
    // Stays 0 when a dialog is destroyed without EndDialog, and RunModal then returns that 0.
    INT_PTR result = 0;
    int baseX = 0, baseY = 0;
    // The id that Enter presses. It stays IDOK unless the template has a BS_DEFPUSHBUTTON or
    // DM_SETDEFID changes it.
    int defaultId = IDOK;
    HFONT font = nullptr;
    // Also the order in which Tab moves. Handles of destroyed controls are not removed, so users
    // of the list test IsWindow where that matters.
    std::vector<HWND> controls;  // in template order
    HWND focus = nullptr;        // the control that has or gets the focus
    LONG_PTR msgResult = 0;
};

// Built on first use, like the tables below, so that code running during static initialization can
// reach it.
std::map<HWND, std::shared_ptr<Dialog>> &Dialogs()
{
    static std::map<HWND, std::shared_ptr<Dialog>> dialogs;
    return dialogs;
}
std::map<HWND, int> &ControlIds()
{
    static std::map<HWND, int> ids;
    return ids;
}
// Holds check states by window. A button without an entry reads as 0, BST_UNCHECKED, because
// operator[] inserts that; WM_NCDESTROY removes the entry again.
std::map<HWND, int> &ButtonChecks()
{
    static std::map<HWND, int> checks;
    return checks;
}
// Running modal dialogs, the innermost at the back.
std::vector<HWND> &ModalStack()
{
    static std::vector<HWND> stack;
    return stack;
}
std::shared_ptr<Dialog> pendingDialog;  // bound by the dialog's first message

std::function<void(HWND)> &Responder()
{
    static std::function<void(HWND)> responder;
    return responder;
}

// Empties all the dialog state in one step, the responder included. A table or global added above
// needs a line here, or its entries outlive the reset.
const ResetStep resetDialogs([] {
    Dialogs().clear();
    ControlIds().clear();
    ButtonChecks().clear();
    ModalStack().clear();
    pendingDialog = nullptr;
    Responder() = nullptr;
});

// The pointer is good only until ForgetDialog erases the entry. Code that sends messages while
// using the record should take HoldDialog instead.
Dialog *DialogOf(HWND window)
{
    auto it = Dialogs().find(window);
    return it == Dialogs().end() ? nullptr : it->second.get();
}

// Kept alive across a call that may destroy the dialog.
std::shared_ptr<Dialog> HoldDialog(HWND window)
{
    auto it = Dialogs().find(window);
    return it == Dialogs().end() ? nullptr : it->second;
}

// Null when the parent is an ordinary window, so the control then keeps its keys to itself.
HWND ParentDialog(HWND control)
{
    HWND parent = GetParent(control);
    return DialogOf(parent) ? parent : nullptr;
}

bool Usable(HWND control)
{
    return IsWindowVisible(control) && IsWindowEnabled(control);
}

// --- Base units ---------------------------------------------------------------------
// Measured under Wine: "MS Sans Serif" 8 pt gives 7 x 13, and the system font
// of a dialog without DS_SETFONT 9 x 16, which GetDialogBaseUnits reports.
const int kSystemBaseX = 9, kSystemBaseY = 16;
const int kSansBaseX = 7, kSansBaseY = 13;

// MulDiv rounds to the nearest integer: 10 points give 7 * 10 / 8 = 8.75, so 9, and 13 * 10 / 8 =
// 16.25, so 16. The typeface plays no part.
void BaseUnitsFor(const DialogTemplate &t, int *x, int *y)
{
    if (!(t.style & DS_SETFONT) || t.pointSize <= 0) {
        *x = kSystemBaseX, *y = kSystemBaseY;
        return;
    }
    // Other faces and sizes: the 8-point measurement scaled by the size.
    *x = MulDiv(kSansBaseX, t.pointSize, 8);
    *y = MulDiv(kSansBaseY, t.pointSize, 8);
    // A tiny point size could round to 0, which would collapse all the dialog's coordinates.
    if (*x < 1)
        *x = 1;
    if (*y < 1)
        *y = 1;
}

// --- Controls ---------------------------------------------------------------------------

int ButtonType(HWND button)
{
    return int(GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK);
}

// The class is checked first, since the low style bits mean something else in other classes.
bool IsPushButton(HWND control)
{
    char name[16] = "";
    GetClassNameA(control, name, sizeof name);
    if (!SameTextNoCase(name, "Button"))
        return false;
    int type = ButtonType(control);
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// Enter, Escape and Tab in a control are the dialog's keys.
bool ForwardDialogKey(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_KEYDOWN || (wParam != VK_RETURN && wParam != VK_ESCAPE && wParam != VK_TAB))
        return false;
    HWND dialog = ParentDialog(control);
    if (!dialog)
        return false;
    // Sent to the dialog's window procedure, so the program's procedure sees the key before
    // DefDlgProcA acts on it. The control treats the key as used whatever the dialog made of it.
    SendMessageA(dialog, WM_KEYDOWN, wParam, lParam);
    return true;
}

// The id goes in the low word and the code in the high word. BN_CLICKED is 0, so a click on id 2
// arrives with wParam 2.
void NotifyParent(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (parent)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), LPARAM(control));
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ForwardDialogKey(window, message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_LBUTTONDOWN:
        // Mouse input never reaches a disabled window in Win32; guard anyway.
        if (ButtonType(window) != BS_GROUPBOX && IsWindowEnabled(window))
            SetFocus(window);
        return 0;
    case WM_LBUTTONUP:
        if (ButtonType(window) != BS_GROUPBOX && IsWindowEnabled(window))
            SendMessageA(window, BM_CLICK, 0, 0);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && ButtonType(window) != BS_GROUPBOX)
            SendMessageA(window, BM_CLICK, 0, 0);
        return 0;
    // Mouse, Space and ClickButton all end up here, so the test for a disabled button or a group
    // box covers them all.
    case BM_CLICK: {
        int type = ButtonType(window);
        if (type == BS_GROUPBOX || !IsWindowEnabled(window))
            return 0;
        // The state changes before the parent is told, so a handler of BN_CLICKED that asks
        // BM_GETCHECK gets the new value. Any nonzero state turns to 0, and 0 turns to 1.
        // BS_CHECKBOX is left for the program to set itself.
        if (type == BS_AUTOCHECKBOX)
            ButtonChecks()[window] = !ButtonChecks()[window];
        if (type == BS_AUTORADIOBUTTON)
            ButtonChecks()[window] = BST_CHECKED;
        NotifyParent(window, BN_CLICKED);
        return 0;
    }
    case BM_GETCHECK:
        return ButtonChecks()[window];
    case BM_SETCHECK:
        ButtonChecks()[window] = int(wParam);
        return 0;
    case BM_SETSTYLE:
        // Replaces the low 16 bits, where the button styles live, and keeps the WS_ bits above
        // them.
        SetWindowLongA(window, GWL_STYLE,
                       LONG((GetWindowLongA(window, GWL_STYLE) & ~0xFFFF) | (wParam & 0xFFFF)));
        return 0;
    case WM_GETDLGCODE:
        return ButtonType(window) == BS_DEFPUSHBUTTON ? (DLGC_BUTTON | DLGC_DEFPUSHBUTTON)
               : ButtonType(window) == BS_PUSHBUTTON  ? (DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON)
               : ButtonType(window) == BS_GROUPBOX    ? DLGC_STATIC
                                                      : DLGC_BUTTON;
    case WM_NCDESTROY:
        ButtonChecks().erase(window);
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Without SS_NOTIFY the hit test passes the mouse on to the window beneath; with it the control
// takes the mouse itself.
LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE)
        return DLGC_STATIC;
    if (message == WM_NCHITTEST && !(GetWindowLongA(window, GWL_STYLE) & SS_NOTIFY))
        return HTTRANSPARENT;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Typing edits the text at its end; enough for a control the program only shows.
LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD style = DWORD(GetWindowLongA(window, GWL_STYLE));
    // With ES_WANTRETURN, Enter stays in the control, and its WM_CHAR can then add a line. Escape
    // and Tab still go to the dialog.
    if (!(style & ES_WANTRETURN) || wParam != VK_RETURN)
        if (ForwardDialogKey(window, message, wParam, lParam))
            return 0;
    switch (message) {
    case WM_LBUTTONDOWN:
        if (IsWindowEnabled(window))
            SetFocus(window);
        return 0;
    case WM_CHAR: {
        if (style & ES_READONLY || !IsWindowEnabled(window))
            return 0;
        int length = GetWindowTextLengthA(window);
        // One byte more than the text, because GetWindowTextA also writes a terminating zero; the
        // resize below cuts it off again.
        std::string text(size_t(length) + 1, '\0');
        GetWindowTextA(window, &text[0], length + 1);
        text.resize(size_t(length));
        if (wParam == '\b') {
            if (!text.empty())
                text.pop_back();
        } else if (wParam == '\r') {
            // A single-line edit ignores the character and sends no EN_CHANGE, since nothing
            // changed.
            if (!(style & ES_MULTILINE))
                return 0;
            text += "\r\n";
        } else if (wParam >= ' ') {
            text += char(wParam);
        } else {
            return 0;
        }
        SetWindowTextA(window, text.c_str());
        NotifyParent(window, EN_CHANGE);
        return 0;
    }
    case EM_SETREADONLY:
        SetWindowLongA(window, GWL_STYLE,
                       LONG(wParam ? (style | ES_READONLY) : (style & ~DWORD(ES_READONLY))));
        return TRUE;
    case WM_GETDLGCODE:
        return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS |
               ((style & ES_MULTILINE) ? DLGC_WANTALLKEYS : 0);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK PlainControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (ForwardDialogKey(window, message, wParam, lParam))
        return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

// --- The dialog window ------------------------------------------------------------------

HWND NextTabItem(Dialog *d, HWND from, bool previous)
{
    int count = int(d->controls.size());
    if (!count)
        return nullptr;
    int start = -1;
    for (int i = 0; i < count; ++i)
        if (d->controls[i] == from)
            start = i;
    for (int step = 1; step <= count; ++step) {
        // Adding count before the last % keeps the index positive. With 4 controls and start 0,
        // one step back gives (-1 + 4) % 4 = 3. The last step lands on the start itself, so a lone
        // tab stop finds itself.
        int i = start < 0 ? (previous ? count - step : step - 1)
                          : ((start + (previous ? -step : step)) % count + count) % count;
        HWND c = d->controls[i];
        if ((GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP) && Usable(c))
            return c;
    }
    return nullptr;
}

// Sends the command directly, without BM_CLICK, so the lParam is the button, or null when only the
// id exists. A default id other than IDOK that names no control does nothing.
void PressDefault(HWND dialog, Dialog *d)
{
    HWND button = GetDlgItem(dialog, d->defaultId);
    // A disabled default button takes no Enter; without one, IDOK is sent.
    if (button ? IsWindowEnabled(button) : d->defaultId == IDOK)
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(d->defaultId, BN_CLICKED), LPARAM(button));
}

// Prefers the remembered control if it can still take the focus, then the first tab stop. The
// dialog itself gets the focus only if there is neither a target nor any current focus.
void RestoreFocus(HWND dialog, Dialog *d)
{
    HWND target = d->focus && IsWindow(d->focus) && Usable(d->focus)
                      ? d->focus
                      : NextTabItem(d, nullptr, false);
    if (target && GetFocus() != target)
        SetFocus(target);
    else if (!target && !GetFocus())
        SetFocus(dialog);
}

// Messages whose result is the procedure's return value itself, not DWLP_MSGRESULT.
bool ReturnsDirectly(UINT message)
{
    return message == WM_INITDIALOG || message == WM_CTLCOLORMSGBOX || message == WM_CTLCOLOREDIT ||
           message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLORBTN ||
           message == WM_CTLCOLORDLG || message == WM_CTLCOLORSCROLLBAR ||
           message == WM_CTLCOLORSTATIC || message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
           message == WM_CHARTOITEM || message == WM_QUERYDRAGICON;
}

// A zero return from the program's procedure passes the message on to DefDlgProcA; a nonzero one
// ends it here. The record is held locally because that procedure may destroy the dialog.
LRESULT CALLBACK DialogWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<Dialog> d = HoldDialog(window);
    // The window sends messages before CreateWindowExA has returned its handle, so the first one
    // ties the waiting record to the window.
    if (!d && pendingDialog) {
        pendingDialog->window = window;
        Dialogs()[window] = pendingDialog;
        d = pendingDialog;
        pendingDialog = nullptr;
    }
    if (d && d->proc) {
        d->msgResult = 0;
        INT_PTR handled = d->proc(window, message, wParam, lParam);
        if (handled)
            return ReturnsDirectly(message) ? LRESULT(handled) : d->msgResult;
    }
    return DefDlgProcA(window, message, wParam, lParam);
}

// A name that is already registered is left alone, so RegisterDialogClasses can run again for each
// dialog.
void RegisterOne(const char *name, WNDPROC proc, HBRUSH background, HCURSOR cursor)
{
    WNDCLASSA wc = {};
    if (GetClassInfoA(nullptr, name, &wc))
        return;
    wc = WNDCLASSA{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = 30;  // DLGWINDOWEXTRA
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}

// Creates the dialog window and its controls and sends WM_INITDIALOG.
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate &t, HWND owner, DLGPROC proc,
                        LPARAM param, bool modal, std::shared_ptr<Dialog> *out)
{
    // Must come first: the window and its standard controls are created by class name.
    RegisterDialogClasses();
    auto d = std::make_shared<Dialog>();
    d->modal = modal;
    BaseUnitsFor(t, &d->baseX, &d->baseY);

    // The template gives the client area, in dialog units, relative to the
    // owner's client area unless DS_ABSALIGN (measured under Wine).
    DWORD style = (t.style & ~DWORD(WS_VISIBLE)) | ((t.style & WS_CHILD) ? 0 : WS_CLIPSIBLINGS);
    DWORD exStyle = t.exStyle | WS_EX_CONTROLPARENT;
    if (t.style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    if ((t.style & WS_DLGFRAME) || (t.style & DS_MODALFRAME))
        exStyle |= WS_EX_WINDOWEDGE;
    // Dialog units are quarters of the base width and eighths of the base height. With a 7 x 13
    // base, 200 x 80 units become 350 x 130 pixels. The adjustment then grows the rectangle by the
    // frame, so left and top can be negative.
    RECT rect = {0, 0, MulDiv(t.cx, d->baseX, 4), MulDiv(t.cy, d->baseY, 8)};
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    POINT at = {MulDiv(t.x, d->baseX, 4), MulDiv(t.y, d->baseY, 8)};
    if (t.style & DS_CENTER) {
        // Subtracting rect.left undoes the addition made at creation, so the outer window is
        // centred. With a 1024-pixel screen and a frame from -3 to 353, at.x is 334 + 3 = 337 and
        // the window starts at 334.
        at.x = (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2 - rect.left;
        at.y = (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2 - rect.top;
    } else if (owner && !(t.style & (DS_ABSALIGN | WS_CHILD))) {
        ClientToScreen(owner, &at);
    }
    std::string className = t.className.empty() ? kDialogClass : t.className;
    pendingDialog = d;
    HWND window = CreateWindowExA(exStyle, className.c_str(), t.title.c_str(), style,
                                  at.x + rect.left, at.y + rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, owner, nullptr, instance, nullptr);
    // Cleared even when nobody claimed it; otherwise the next unbound dialog window would take
    // this record.
    pendingDialog = nullptr;
    if (!window)
        return nullptr;
    if (!DialogOf(window)) {
        // A class of the template's own that is not the dialog class.
        d->window = window;
        Dialogs()[window] = d;
    }
    // Set only after the window exists, so messages sent during its creation go to DefDlgProcA and
    // not to the program's procedure.
    d->proc = proc;
    // Handed out before the controls and WM_INITDIALOG, so that RunModal can still read a result
    // if the dialog is gone when this function returns null.
    if (out)
        *out = d;
    if (t.style & DS_SETFONT) {
        d->font = HFONT(GetStockObject(DEFAULT_GUI_FONT));
        SendMessageA(window, WM_SETFONT, WPARAM(d->font), 0);
    }

    bool haveDefault = false;
    for (const ItemTemplate &item : t.items) {
        DWORD itemStyle = item.style | WS_CHILD;
        DWORD itemEx = item.exStyle | WS_EX_NOPARENTNOTIFY;
        // A bordered edit control gets the sunken client edge instead (as under Wine).
        if (SameTextNoCase(item.className, "Edit") && (itemStyle & WS_BORDER))
            itemStyle &= ~DWORD(WS_BORDER), itemEx |= WS_EX_CLIENTEDGE;
        HWND control = CreateWindowExA(
            itemEx, item.className.c_str(), item.title.c_str(), itemStyle,
            MulDiv(item.x, d->baseX, 4), MulDiv(item.y, d->baseY, 8), MulDiv(item.cx, d->baseX, 4),
            MulDiv(item.cy, d->baseY, 8), window, reinterpret_cast<HMENU>(uintptr_t(item.id)),
            instance, const_cast<void *>(item.data));
        // One failed control fails the whole dialog unless DS_NOFAILCREATE is set; then the
        // control is left out and the rest are still created.
        if (!control) {
            if (t.style & DS_NOFAILCREATE)
                continue;
            DestroyWindow(window);
            return nullptr;
        }
        ControlIds()[control] = int(item.id);
        d->controls.push_back(control);
        if (d->font)
            SendMessageA(control, WM_SETFONT, WPARAM(d->font), 0);
        // The first default push button in template order wins; later ones leave defaultId as it
        // is.
        if (!haveDefault && IsPushButton(control) && ButtonType(control) == BS_DEFPUSHBUTTON) {
            d->defaultId = int(item.id);
            haveDefault = true;
        }
    }

    HWND first = NextTabItem(d.get(), nullptr, false);
    // The procedure receives the first tab stop and returns nonzero to have the focus set for it.
    // It may also destroy the window, hence the IsWindow tests here and below.
    if (SendMessageA(window, WM_INITDIALOG, WPARAM(first), param) && IsWindow(window)) {
        // Looked up again, since the procedure may have changed the controls.
        first = NextTabItem(d.get(), nullptr, false);
        d->focus = first;
        if (first)
            SetFocus(first);
    }
    if (!IsWindow(window))
        return nullptr;
    // WS_VISIBLE was taken out of the creation style, so the window appears only after
    // WM_INITDIALOG, and not at all if that already ended the dialog.
    if ((t.style & WS_VISIBLE) && !d->ended)
        ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

// A null instance stands for the program itself; any other must be a program module. A missing
// resource and a template cut short both give false.
bool LoadTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate *t)
{
    if (instance && !IsProgramModule(instance))
        return false;
    ResourceData data = FindProgramResource(MAKEINTRESOURCEA(5), name);  // RT_DIALOG
    return data.data && ParseTemplate(data.data, data.size, t);
}

// RunModal has no loop that waits for later input, so nothing could close the dialog after this
// point.
[[noreturn]] void FailOpenDialog(HWND dialog)
{
    char title[128] = "";
    GetWindowTextA(dialog, title, sizeof title);
    std::fprintf(stderr,
                 "simwin: the dialog \"%s\" is still open after its responder returned; "
                 "a responder must close the dialog (ClickButton, keys, EndDialog)\n",
                 title);
    std::fflush(stderr);
    std::abort();
}

// The user: dispatches what is already waiting (a procedure may close the
// dialog by itself), then presses the default button.
void DefaultResponder(HWND dialog)
{
    Pump();
    // Looked up only after the first Pump, which may have closed or destroyed the dialog.
    std::shared_ptr<Dialog> d = HoldDialog(dialog);
    if (!d || d->ended)
        return;
    PressDefault(dialog, d.get());
    Pump();
}

INT_PTR RunModal(HINSTANCE instance, const DialogTemplate &t, HWND owner, DLGPROC proc,
                 LPARAM param)
{
    // The owner is disabled for as long as the dialog is up, from before
    // WM_INITDIALOG (measured under Wine).
    bool reenable = owner && IsWindowEnabled(owner);
    if (reenable)
        EnableWindow(owner, FALSE);
    std::shared_ptr<Dialog> d;
    HWND dialog = CreateFromTemplate(instance, t, owner, proc, param, true, &d);
    if (!dialog) {
        if (reenable)
            EnableWindow(owner, TRUE);
        // d is null if the dialog window was never created. If the procedure ended the dialog and
        // its window is gone too, its result still counts; otherwise the caller gets -1.
        return d && d->ended ? d->result : -1;
    }
    // EndDialog within WM_INITDIALOG skips the responder altogether.
    if (!d->ended) {
        if (!IsWindowVisible(dialog))
            ShowWindow(dialog, SW_SHOWNORMAL);
        ModalStack().push_back(dialog);
        if (Responder())
            Responder()(dialog);
        else
            DefaultResponder(dialog);
        // A responder may close the box by a posted message, as WM_CLOSE does with IDCANCEL, so
        // the queue gets one more turn before the dialog counts as still open.
        if (!d->ended && !d->destroyed)
            Pump();
        ModalStack().pop_back();
        if (!d->ended && !d->destroyed)
            FailOpenDialog(dialog);
    }
    // The owner is enabled before the dialog is destroyed, because Win32 does not hand the
    // activation back to a disabled owner.
    if (reenable && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return d->result;
}

}  // namespace

void RegisterDialogClasses()
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    RegisterOne(kDialogClass, DialogWndProc, GetSysColorBrush(COLOR_BTNFACE), arrow);
    RegisterOne("Button", ButtonProc, GetSysColorBrush(COLOR_BTNFACE), arrow);
    RegisterOne("Static", StaticProc, GetSysColorBrush(COLOR_BTNFACE), arrow);
    RegisterOne("Edit", EditProc, GetSysColorBrush(COLOR_WINDOW), LoadCursorA(nullptr, IDC_IBEAM));
    RegisterOne("ListBox", PlainControlProc, GetSysColorBrush(COLOR_WINDOW), arrow);
    RegisterOne("ComboBox", PlainControlProc, GetSysColorBrush(COLOR_WINDOW), arrow);
    RegisterOne("ScrollBar", PlainControlProc, GetSysColorBrush(COLOR_BTNFACE), arrow);
}

// Marks the record before erasing it, so a RunModal that still holds it sees that the window is
// gone. For a window that is not a dialog, only its stored control id is dropped.
void ForgetDialog(HWND window)
{
    ControlIds().erase(window);
    auto it = Dialogs().find(window);
    if (it == Dialogs().end())
        return;
    it->second->destroyed = true;
    for (HWND control : it->second->controls)
        ControlIds().erase(control);
    Dialogs().erase(it);
}

void SetDialogResponder(std::function<void(HWND dialog)> responder)
{
    Responder() = std::move(responder);
}

// Lists the live controls in template order, with rectangles relative to the dialog's client area:
// a control at screen x 110 in a client area starting at 100 has left 10.
std::vector<ControlInfo> DialogControls(HWND dialog)
{
    std::vector<ControlInfo> out;
    Dialog *d = DialogOf(dialog);
    if (!d)
        return out;
    POINT origin = {0, 0};
    ClientToScreen(dialog, &origin);
    for (HWND control : d->controls) {
        if (!IsWindow(control))
            continue;
        ControlInfo info;
        info.id = GetDlgCtrlID(control);
        // A 16-bit template id of -1 is stored as 65535; it is reported here as -1 again.
        if (info.id == 0xFFFF)
            info.id = -1;
        char buffer[1024] = "";
        GetClassNameA(control, buffer, sizeof buffer);
        info.className = buffer;
        int length = GetWindowTextLengthA(control);
        std::string text(size_t(length) + 1, '\0');
        GetWindowTextA(control, &text[0], length + 1);
        text.resize(size_t(length));
        info.text = text;
        info.style = DWORD(GetWindowLongA(control, GWL_STYLE));
        info.exStyle = DWORD(GetWindowLongA(control, GWL_EXSTYLE));
        RECT r;
        GetWindowRect(control, &r);
        info.rect =
            RECT{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
        out.push_back(info);
    }
    return out;
}

// Like a mouse click: a disabled button, or a group box, does nothing.
void ClickButton(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    if (button && IsWindowVisible(button))
        SendMessageA(button, BM_CLICK, 0, 0);
}

// Without WS_SYSMENU there is no close box, so nothing is sent.
void CloseBox(HWND dialog)
{
    if (IsWindow(dialog) && (GetWindowLongA(dialog, GWL_STYLE) & WS_SYSMENU))
        SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Searches from the innermost dialog outwards and passes over ended ones, which stay on the stack
// until their responder returns.
HWND OpenDialog()
{
    for (auto it = ModalStack().rbegin(); it != ModalStack().rend(); ++it) {
        Dialog *d = DialogOf(*it);
        if (d && !d->ended)
            return *it;
    }
    return nullptr;
}

}  // namespace simwin

using namespace simwin;

// --- Win32 -------------------------------------------------------------------------------

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Held for the whole call, since the messages sent below may destroy the dialog while d is
    // still in use.
    std::shared_ptr<Dialog> hold = HoldDialog(dialog);
    Dialog *d = hold.get();
    if (!d)
        return DefWindowProcA(dialog, message, wParam, lParam);
    switch (message) {
    case WM_CLOSE: {
        // Posted, not sent: it arrives after the WM_SYSCOMMAND that made the
        // WM_CLOSE has returned (measured under Wine).
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(cancel));
        return 0;
    }
    case WM_KEYDOWN:
        // What IsDialogMessage does with the keys of the dialog and its controls.
        if (wParam == VK_RETURN) {
            PressDefault(dialog, d);
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(cancel));
            return 0;
        }
        if (wParam == VK_TAB) {
            HWND next = NextTabItem(d, GetFocus(), false);
            if (next)
                d->focus = next, SetFocus(next);
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // The focus leaves with the activation and comes back to the same control.
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Remembers only a focus inside this dialog; a focus elsewhere leaves the earlier
            // choice in place for RestoreFocus.
            HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus))
                d->focus = focus;
            return 0;
        }
        RestoreFocus(dialog, d);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(dialog, d);
        return 0;
    case WM_NEXTDLGCTL: {
        // A nonzero lParam means wParam is the control's handle. Otherwise wParam gives the
        // direction: 0 for the next tab stop, anything else for the previous one.
        HWND next = lParam ? HWND(wParam) : NextTabItem(d, GetFocus(), wParam != 0);
        if (next && Usable(next))
            d->focus = next, SetFocus(next);
        return 0;
    }
    case DM_GETDEFID:
        // Without a default push button the default is IDOK (measured under Wine).
        return MAKELONG(d->defaultId, DC_HASDEFID);
    case DM_SETDEFID:
        d->defaultId = int(wParam);
        return TRUE;
    case WM_SETFONT:
        d->font = HFONT(wParam);
        return 0;
    case WM_GETFONT:
        return LRESULT(d->font);
    case WM_GETDLGCODE:
        return 0;
    }
    return DefWindowProcA(dialog, message, wParam, lParam);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                               DLGPROC dialogProc, LPARAM initParam)
{
    DialogTemplate t;
    if (ShouldFail(Op::DialogBoxParamA) || !LoadTemplate(instance, templateName, &t))
        return -1;
    return RunModal(instance, t, owner, dialogProc, initParam);
}

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate,
                                       HWND owner, DLGPROC dialogProc, LPARAM initParam)
{
    DialogTemplate t;
    if (!dialogTemplate || !ParseTemplate(dialogTemplate, 0x10000, &t))
        return nullptr;
    // Modeless: the owner stays enabled, no responder runs and the window is returned at once.
    return CreateFromTemplate(instance, t, owner, dialogProc, initParam, false, nullptr);
}

// The dialog closes once its procedure has returned; a modeless one is hidden.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result)
{
    Dialog *d = DialogOf(dialog);
    if (!d)
        return FALSE;
    // Only recorded, so the program's procedure can go on using the window and its controls after
    // this call.
    d->ended = true;
    d->result = result;
    if (!d->modal)
        ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

HWND WINAPI GetDlgItem(HWND dialog, int id)
{
    Dialog *d = DialogOf(dialog);
    if (!d)
        return nullptr;
    // Ids compare as stored: a template's -1 is 0xFFFF, which GetDlgItem(-1)
    // does not find (measured under Wine).
    for (HWND control : d->controls)
        if (IsWindow(control) && GetDlgCtrlID(control) == id)
            return control;
    return nullptr;
}

// Ids of template controls come from the table; other windows fall back to GWL_ID, and a dead
// handle gives 0.
int WINAPI GetDlgCtrlID(HWND control)
{
    auto it = ControlIds().find(control);
    if (it != ControlIds().end())
        return it->second;
    return IsWindow(control) ? int(GetWindowLongA(control, GWL_ID)) : 0;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // A missing control leaves an empty string in the buffer, so the caller does not read old
        // contents.
        if (text && maxCount > 0)
            text[0] = 0;
        return 0;
    }
    return UINT(GetWindowTextA(control, text, maxCount));
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextA(control, text ? text : "") : FALSE;
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect)
{
    Dialog *d = DialogOf(dialog);
    if (!d || !rect)
        return FALSE;
    // Uses the same scaling as the controls at creation: with a 7 x 13 base, right 40 becomes 70
    // and bottom 16 becomes 26.
    rect->left = MulDiv(rect->left, d->baseX, 4);
    rect->right = MulDiv(rect->right, d->baseX, 4);
    rect->top = MulDiv(rect->top, d->baseY, 8);
    rect->bottom = MulDiv(rect->bottom, d->baseY, 8);
    return TRUE;
}

LONG WINAPI GetDialogBaseUnits(void)
{
    // Width in the low word and height in the high word, 0x00100009. These are the system font's
    // units, not those of a dialog with its own font.
    return MAKELONG(kSystemBaseX, kSystemBaseY);
}

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    Dialog *d = DialogOf(dialog);
    return d ? NextTabItem(d, control, previous != 0) : nullptr;
}
