// Dialogs from templates: dialog units to pixels, the dialog's frame and
// client area, control rectangles and ids, the default focus, and what Enter,
// Escape and the close box send to the dialog procedure.
#include <windows.h>

#include "check.h"

// A template built in memory, DWORD-aligned as the dialog manager wants it.
struct TemplateBuilder {
    // The array starts on a DWORD boundary, so an even count means the next word is DWORD-aligned
    // too. Align relies on this. Callers must keep the whole template within 1024 words.
    alignas(4) WORD words[1024];
    int count = 0;
    void Word(WORD w) { words[count++] = w; }
    // Low word first, which is how a DWORD lies in little-endian memory.
    void Dword(DWORD d) { Word(LOWORD(d)), Word(HIWORD(d)); }
    // Widens each char to one WORD and writes the terminator as well, so "OK" takes three words.
    // This gives correct UTF-16 for plain ASCII text.
    void Text(const char *s)
    {
        while (*s)
            Word(WORD(*s++));
        Word(0);
    }
    // Pads with one zero word when count is odd: 49 becomes 50, while 34 stays as it is.
    void Align()
    {
        if (count % 2)
            Word(0);
    }
    // Points into this builder, which must stay alive until the dialog has been created from it.
    const DLGTEMPLATE *Get() const { return reinterpret_cast<const DLGTEMPLATE *>(words); }
};

struct ItemSpec {
    DWORD style;
    // In dialog units, relative to the dialog's client area.
    short x, y, cx, cy;
    WORD id;
    WORD atom;  // 0x80 Button, 0x81 Edit, 0x82 Static
    const char *text;
};

// Shared by both tests that build a template. The small odd numbers exercise rounding: x = 1 is 1
// * 7 / 4 = 1.75, so 2 pixels, while cx = 3 is 5.25, so 5.
static const ItemSpec Items[] = {
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 16, 144, 132, 14, IDOK, 0x80, "OK"},
    {WS_CHILD | WS_VISIBLE | SS_CENTER, 24, 13, 115, 11, 0xFFFF, 0x82, "Static text"},
    {WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_BORDER | WS_DISABLED, 9, 18, 55, 103, 106, 0x81,
     "Panel"},
    {WS_CHILD | WS_VISIBLE | SS_LEFT, 1, 1, 3, 5, 201, 0x82, "a"},
    {WS_CHILD | WS_VISIBLE | SS_LEFT, 7, 9, 13, 15, 202, 0x82, "b"},
    {WS_CHILD | WS_VISIBLE | SS_LEFT, 321, 13, 17, 232, 203, 0x82, "c"},
};
static const int ItemCount = sizeof(Items) / sizeof(Items[0]);

// Writes the header and then the items in the order the dialog manager reads them, so no call here
// can be moved. The font size and face are written unconditionally, so style must contain
// DS_SETFONT; without it they would be read as the start of the first item. The header comes to 34
// words and needs no padding; the OK button adds 15, which makes 49, so the second item starts at
// word 50.
static void BuildTemplate(TemplateBuilder *b, DWORD style, short x, short y, short cx, short cy)
{
    b->Dword(style);
    b->Dword(0);
    b->Word(WORD(ItemCount));
    b->Word(WORD(x)), b->Word(WORD(y)), b->Word(WORD(cx)), b->Word(WORD(cy));
    b->Word(0);  // no menu
    b->Word(0);  // the standard dialog class
    b->Text("Measure");
    b->Word(8);
    b->Text("MS Sans Serif");
    for (const ItemSpec &item : Items) {
        // Each item header must start on a DWORD boundary, and the texts before it can leave an
        // odd count.
        b->Align();
        b->Dword(item.style);
        b->Dword(0);
        b->Word(WORD(item.x)), b->Word(WORD(item.y)), b->Word(WORD(item.cx)),
            b->Word(WORD(item.cy));
        b->Word(item.id);
        // 0xFFFF says that the next word is a predefined class atom and not the first letter of a
        // class name.
        b->Word(0xFFFF), b->Word(item.atom);
        b->Text(item.text);
        b->Word(0);  // no creation data
    }
}

// TRUE for WM_INITDIALOG lets the dialog manager set the default focus; FALSE leaves the other
// messages to its default handling.
static INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Base units measured under Wine for "MS Sans Serif" 8 pt at 96 dpi.
static const int BaseX = 7, BaseY = 13;

// Compares a control's rectangle with its template entry scaled by the base units. MulDiv rounds
// to the nearest pixel, as the dialog manager is expected to: the panel's 9, 18, 55, 103 become
// (16,29) and 96x167. The caller passes file and line so that a failure is reported at its own
// place.
static void CheckControlRect(const char *file, int line, HWND dialog, const ItemSpec &item)
{
    HWND control = GetDlgItem(dialog, item.id);
    CheckAt(file, line, control != nullptr, "control %d missing", item.id);
    if (!control)
        return;
    RECT r;
    GetWindowRect(control, &r);
    // GetWindowRect answers in screen coordinates, so the client area's origin on the screen is
    // subtracted to get the position inside the dialog.
    POINT origin = {0, 0};
    ClientToScreen(dialog, &origin);
    int left = r.left - origin.x, top = r.top - origin.y;
    int width = r.right - r.left, height = r.bottom - r.top;
    CheckAt(file, line,
            left == MulDiv(item.x, BaseX, 4) && top == MulDiv(item.y, BaseY, 8) &&
                width == MulDiv(item.cx, BaseX, 4) && height == MulDiv(item.cy, BaseY, 8),
            "control %d at (%d,%d) %dx%d, expected (%d,%d) %dx%d", item.id, left, top, width,
            height, MulDiv(item.x, BaseX, 4), MulDiv(item.y, BaseY, 8), MulDiv(item.cx, BaseX, 4),
            MulDiv(item.cy, BaseY, 8));
}

static void TestUnitsAndFrame()
{
    TemplateBuilder b;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
    BuildTemplate(&b, style, 10, 20, 162, 166);
    HWND dialog =
        CreateDialogIndirectParamA(GetModuleHandleA(nullptr), b.Get(), nullptr, QuietProc, 0);
    CHECK(dialog != nullptr, "CreateDialogIndirectParamA failed");
    if (!dialog)
        return;

    // Multiples of 4 and 8 convert without rounding and give 7000 and 13000, so even a small error
    // in the base units would show.
    RECT units = {0, 0, 4000, 8000};
    MapDialogRect(dialog, &units);
    CHECK_EQ(BaseX * 1000, units.right);
    CHECK_EQ(BaseY * 1000, units.bottom);
    // Here rounding matters: 1 unit across is 1.75 pixels and must give 2, where truncation would
    // give 1. 5 units down are 8.125 and give 8.
    RECT odd = {1, 1, 3, 5};
    MapDialogRect(dialog, &odd);
    CHECK_EQ(MulDiv(1, BaseX, 4), odd.left);
    CHECK_EQ(MulDiv(5, BaseY, 8), odd.bottom);

    // A top-level window clips its siblings, whatever the template says.
    CHECK_EQ(style | WS_CLIPSIBLINGS, (DWORD)GetWindowLongA(dialog, GWL_STYLE));
    // The template asks for no extended style, so these bits are all added when the dialog is
    // created.
    CHECK_EQ(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT,
             GetWindowLongA(dialog, GWL_EXSTYLE));

    RECT client;
    GetClientRect(dialog, &client);
    // 162 units are 283.5 pixels and round up to 284; 166 units are 269.75 and give 270. The
    // template's size is that of the client area, without frame and caption.
    CHECK_EQ(MulDiv(162, BaseX, 4), client.right);
    CHECK_EQ(MulDiv(166, BaseY, 8), client.bottom);

    // The template's position is the client area's, without an owner on the screen.
    POINT origin = {0, 0};
    ClientToScreen(dialog, &origin);
    CHECK_EQ(MulDiv(10, BaseX, 4), origin.x);
    CHECK_EQ(MulDiv(20, BaseY, 8), origin.y);
    RECT frame;
    GetWindowRect(dialog, &frame);
    CHECK_EQ(origin.x - GetSystemMetrics(SM_CXDLGFRAME), frame.left);
    CHECK_EQ(origin.y - GetSystemMetrics(SM_CYDLGFRAME) - GetSystemMetrics(SM_CYCAPTION),
             frame.top);

    for (int i = 0; i < ItemCount; ++i)
        CheckControlRect(__FILE__, __LINE__, dialog, Items[i]);
    // A template's id -1 is the WORD 0xFFFF, and stays that.
    HWND label = GetDlgItem(dialog, 0xFFFF);
    CHECK(label != nullptr, "the static of id -1");
    CHECK_EQ(0xFFFF, GetDlgCtrlID(label));
    // The id is compared as a full int: 0xFFFF is 65535 and not -1.
    CHECK(GetDlgItem(dialog, -1) == nullptr, "GetDlgItem(-1) does not find id 0xFFFF");
    CHECK_EQ(IDOK, GetDlgCtrlID(GetDlgItem(dialog, IDOK)));
    // The low word is the default button's id, which comes from BS_DEFPUSHBUTTON on the OK item.
    CHECK_EQ(MAKELONG(IDOK, DC_HASDEFID), SendMessageA(dialog, DM_GETDEFID, 0, 0));

    // Moved as the program centres its dialogs: the outer size rebuilt from
    // the client size and the frame metrics keeps the client size.
    int cw = client.right, ch = client.bottom;
    MoveWindow(dialog, 100, 50, cw + 2 * GetSystemMetrics(SM_CXDLGFRAME),
               ch + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME), FALSE);
    GetClientRect(dialog, &client);
    CHECK_EQ(cw, client.right);
    CHECK_EQ(ch, client.bottom);
    // ClientToScreen converts the point in place, so it must be set back to the client origin
    // before it is used again.
    origin.x = origin.y = 0;
    ClientToScreen(dialog, &origin);
    CHECK_EQ(100 + GetSystemMetrics(SM_CXDLGFRAME), origin.x);
    CHECK_EQ(50 + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYDLGFRAME), origin.y);

    // A bordered edit control is drawn with a sunken client edge instead.
    HWND panel = GetDlgItem(dialog, 106);
    CHECK_EQ(0, (DWORD)GetWindowLongA(panel, GWL_STYLE) & WS_BORDER);
    CHECK_EQ(WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, (DWORD)GetWindowLongA(panel, GWL_EXSTYLE));
    CHECK_EQ(WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_DISABLED,
             (DWORD)GetWindowLongA(panel, GWL_STYLE));

    char text[32];
    CHECK_EQ(5, GetDlgItemTextA(dialog, 106, text, sizeof text));
    CHECK_STR("Panel", text);
    // A buffer of 3 holds two characters and the terminator, and the returned count leaves the
    // terminator out.
    CHECK_EQ(2, GetDlgItemTextA(dialog, 106, text, 3));
    CHECK_STR("Pa", text);
    CHECK(SetDlgItemTextA(dialog, 106, "Changed"), "SetDlgItemTextA failed");
    GetDlgItemTextA(dialog, 106, text, sizeof text);
    CHECK_STR("Changed", text);
    CHECK(GetDlgItem(dialog, 4242) == nullptr, "GetDlgItem of a missing id");

    DestroyWindow(dialog);
    CHECK(!IsWindow(dialog), "dialog destroyed");
    CHECK(GetDlgItem(dialog, IDOK) == nullptr, "no controls after destruction");
}

static LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// With an owner, the template's position counts from the owner's client area.
static void TestOwnedPosition()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ShellDialogOwner";
    RegisterClassA(&wc);
    HWND owner = CreateWindowExA(0, "ShellDialogOwner", "owner", WS_OVERLAPPEDWINDOW, 100, 80, 300,
                                 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    TemplateBuilder b;
    BuildTemplate(&b, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 10, 20, 100, 50);
    HWND dialog =
        CreateDialogIndirectParamA(GetModuleHandleA(nullptr), b.Get(), owner, QuietProc, 0);
    // Both origins are taken from the screen, so the check holds wherever the owner's frame puts
    // its client area. The dialog must lie 18 pixels right of it and 33 below.
    POINT ownerOrigin = {0, 0}, origin = {0, 0};
    ClientToScreen(owner, &ownerOrigin);
    ClientToScreen(dialog, &origin);
    CHECK_EQ(ownerOrigin.x + MulDiv(10, BaseX, 4), origin.x);
    CHECK_EQ(ownerOrigin.y + MulDiv(20, BaseY, 8), origin.y);
    CHECK(GetWindow(dialog, GW_OWNER) == owner, "the dialog is owned");
    // The dialog goes first, because destroying an owner also destroys the windows it owns.
    DestroyWindow(dialog);
    DestroyWindow(owner);
}

// --- The program's own templates, run modal --------------------------------------

struct Measured {
    int clientW, clientH;
    int movedW, movedH;  // client size after the program's centring move
    // The client area's origin in screen coordinates after that move.
    POINT movedOrigin;
    bool okFocused;
    bool panelDisabled;
    HWND firstTab;
    HWND okButton;
};
// Filled by MeasureProc while the modal dialog runs, and read by TestProgramTemplates once
// DialogBoxParamA has returned. It is cleared before each case so that no result carries over.
static Measured Seen;

// Works in two steps. WM_INITDIALOG measures and moves the dialog, then posts WM_APP; the default
// focus is set only after WM_INITDIALOG has returned TRUE, so the focus and tab order are looked
// at in the later message, which also ends the dialog.
static INT_PTR CALLBACK MeasureProc(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // The last argument of DialogBoxParamA arrives as lParam.
        CHECK_EQ(0x1234, lParam);
        RECT client;
        GetClientRect(dialog, &client);
        Seen.clientW = client.right;
        Seen.clientH = client.bottom;
        // Centred as the program does it: the client size rebuilt into the outer size.
        MoveWindow(dialog, 640 / 2 - client.right / 2, 480 / 2 - client.bottom / 2,
                   client.right + 2 * GetSystemMetrics(SM_CXDLGFRAME),
                   client.bottom + GetSystemMetrics(SM_CYCAPTION) +
                       2 * GetSystemMetrics(SM_CYDLGFRAME),
                   FALSE);
        GetClientRect(dialog, &client);
        Seen.movedW = client.right;
        Seen.movedH = client.bottom;
        Seen.movedOrigin = POINT{0, 0};
        ClientToScreen(dialog, &Seen.movedOrigin);
        PostMessageA(dialog, WM_APP, 0, 0);
        return TRUE;
    }
    case WM_APP:
        Seen.okButton = GetDlgItem(dialog, IDOK);
        Seen.okFocused = GetFocus() == Seen.okButton;
        // With no control to start from, this gives the dialog's first tab stop.
        Seen.firstTab = GetNextDlgTabItem(dialog, nullptr, FALSE);
        // Also false when the dialog has no control 106, as expected for template 700.
        Seen.panelDisabled = GetDlgItem(dialog, 106) && !IsWindowEnabled(GetDlgItem(dialog, 106));
        if (Seen.panelDisabled) {
            // A disabled control refuses the focus.
            CHECK(SetFocus(GetDlgItem(dialog, 106)) == nullptr,
                  "SetFocus on a disabled control fails");
            CHECK(GetFocus() == Seen.okButton, "the focus stays on OK");
        }
        EndDialog(dialog, 42);
        return TRUE;
    }
    return FALSE;
}

static void TestProgramTemplates()
{
    struct Case {
        int id;
        int cx, cy;  // template size in dialog units
        bool hasPanel;
    };
    // The sizes to expect are 284x270 pixels for dialog 700 and 607x421 for dialog 705.
    static const Case cases[] = {{700, 162, 166, false}, {705, 347, 259, true}};
    for (const Case &c : cases) {
        Seen = Measured{};
        INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.id), nullptr,
                                         MeasureProc, 0x1234);
        CHECK(result == 42, "dialog %d returned %d", c.id, (int)result);
        CHECK(Seen.clientW == MulDiv(c.cx, BaseX, 4) && Seen.clientH == MulDiv(c.cy, BaseY, 8),
              "dialog %d client %dx%d", c.id, Seen.clientW, Seen.clientH);
        CHECK(Seen.movedW == Seen.clientW && Seen.movedH == Seen.clientH,
              "dialog %d moved: client %dx%d", c.id, Seen.movedW, Seen.movedH);
        // MoveWindow placed the outer corner, so the client origin lies a frame further right, and
        // a caption and a frame further down. For dialog 700 the outer corner is at 320 - 142 =
        // 178 and 240 - 135 = 105.
        CHECK(Seen.movedOrigin.x == 320 - Seen.clientW / 2 + GetSystemMetrics(SM_CXDLGFRAME) &&
                  Seen.movedOrigin.y == 240 - Seen.clientH / 2 + GetSystemMetrics(SM_CYCAPTION) +
                                            GetSystemMetrics(SM_CYDLGFRAME),
              "dialog %d moved: client origin (%d,%d)", c.id, (int)Seen.movedOrigin.x,
              (int)Seen.movedOrigin.y);
        CHECK(Seen.okFocused, "dialog %d: OK has the focus", c.id);
        CHECK(Seen.firstTab == Seen.okButton, "dialog %d: OK is the first tab stop", c.id);
        CHECK(Seen.panelDisabled == c.hasPanel, "dialog %d: disabled panel", c.id);
    }
    // A template that does not exist gives -1, unlike the 42 that MeasureProc passes to EndDialog.
    CHECK_EQ(-1, DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(999), nullptr,
                                 MeasureProc, 0));
}

// --- Keys and the close box -----------------------------------------------------------

static MessageLog KeyLog;
// Slot 0 is the dialog, which the zeros in the expected sequence refer to.
static HWND KeyWindows[8];
// Two slots for each WM_COMMAND, wParam and then lParam, so there is room for four commands.
static LPARAM CommandSources[8];
// Counts the slots used, not the commands.
static int CommandCount;

enum { StepReturn = WM_APP + 1, StepEscape, StepClose, StepEnd };

// Runs as a chain of posted steps. Each key step posts its key first and the next step after it,
// so the command the key causes is logged before that next step. The modal loop turns Enter and
// Escape into WM_COMMAND, which is why no case handles WM_KEYDOWN.
static INT_PTR CALLBACK KeyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        KeyWindows[0] = dialog;
        PostMessageA(dialog, StepReturn, 0, 0);
        return TRUE;
    case WM_COMMAND:
        LogMessage(&KeyLog, dialog, WM_COMMAND);
        if (CommandCount < 8)
            CommandSources[CommandCount++] = LPARAM(wParam);
        if (CommandCount < 8)
            CommandSources[CommandCount++] = lParam;
        return TRUE;  // handled, but the dialog stays open
    case WM_CLOSE:
    case WM_SYSCOMMAND:
        LogMessage(&KeyLog, dialog, message);
        // FALSE lets default handling go on: SC_CLOSE leads to WM_CLOSE, and that to an IDCANCEL
        // command. Returning TRUE would break this chain.
        return FALSE;
    case StepReturn:
        LogMessage(&KeyLog, dialog, message);
        PostMessageA(dialog, WM_KEYDOWN, VK_RETURN, 0);
        PostMessageA(dialog, StepEscape, 0, 0);
        return TRUE;
    case StepEscape:
        LogMessage(&KeyLog, dialog, message);
        PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageA(dialog, StepClose, 0, 0);
        return TRUE;
    case StepClose:
        LogMessage(&KeyLog, dialog, message);
        // Sent and not posted, so WM_SYSCOMMAND and WM_CLOSE are both logged before the WM_NULL
        // marker.
        SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        LogMessage(&KeyLog, dialog, WM_NULL);  // marks the return of the send
        PostMessageA(dialog, StepEnd, 0, 0);
        return TRUE;
    case StepEnd:
        LogMessage(&KeyLog, dialog, message);
        EndDialog(dialog, 7);
        return TRUE;
    }
    return FALSE;
}

static void TestKeysAndCloseBox()
{
    INT_PTR result =
        DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(700), nullptr, KeyProc, 0);
    CHECK_EQ(7, result);
    // The last WM_COMMAND stands after WM_NULL: the close box's command is posted, not sent, and
    // arrives once the send has returned. StepEnd is posted later still and so comes last.
    static const ExpectedMessage expected[] = {
        {0, StepReturn},    {0, WM_COMMAND}, {0, StepEscape}, {0, WM_COMMAND}, {0, StepClose},
        {0, WM_SYSCOMMAND}, {0, WM_CLOSE},   {0, WM_NULL},    {0, WM_COMMAND}, {0, StepEnd},
    };
    CHECK_SEQUENCE("keys and close box", &KeyLog, expected, KeyWindows);
    // Three commands, from Enter, Escape and the close box, with two slots each.
    CHECK_EQ(6, CommandCount);
    // Enter: the default button's id with BN_CLICKED, from the button.
    CHECK_EQ(MAKEWPARAM(IDOK, BN_CLICKED), CommandSources[0]);
    CHECK(CommandSources[1] != 0, "Enter's command comes from the OK button");
    // Escape and the close box: IDCANCEL, from no control (the dialog has none).
    CHECK_EQ(MAKEWPARAM(IDCANCEL, BN_CLICKED), CommandSources[2]);
    CHECK_EQ(0, CommandSources[3]);
    CHECK_EQ(MAKEWPARAM(IDCANCEL, BN_CLICKED), CommandSources[4]);
    CHECK_EQ(0, CommandSources[5]);
}

int main()
{
    TestUnitsAndFrame();
    TestOwnedPosition();
    TestProgramTemplates();
    TestKeysAndCloseBox();
    // The system font's units, those of a dialog without DS_SETFONT.
    CHECK_EQ(MAKELONG(9, 16), GetDialogBaseUnits());
    return CheckSummary("shell_dialogs");
}
