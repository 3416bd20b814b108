// USER of the simulated layer: window classes and windows, the message queue,
// painting, timers, input, system metrics and colours, message boxes, and
// (last section) menus, dialogs, icons and cursors. Names, signatures and
// constant values are Win32's.
#pragma once

#include <windef.h>

#include <stdarg.h>

// --- Callbacks -------------------------------------------------------------------------
typedef LRESULT(CALLBACK *WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// A dialog procedure returns TRUE or FALSE for "handled", not the message's result. For most
// messages the result proper is stored with SetWindowLongA at DWL_MSGRESULT before returning TRUE.
typedef INT_PTR(CALLBACK *DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK *TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
// Returning FALSE stops the enumeration, and returning TRUE asks for the next window.
typedef BOOL(CALLBACK *WNDENUMPROC)(HWND, LPARAM);
// The third argument is the value given as data to SendMessageCallbackA, and the fourth is what
// the window procedure returned.
typedef void(CALLBACK *SENDASYNCPROC)(HWND, UINT, ULONG_PTR, LRESULT);

// --- Resource names ----------------------------------------------------------------------
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
// The number travels in the pointer itself, so such a name must not be read as a string; test it
// with IS_INTRESOURCE first. The WORD cast keeps the low 16 bits: 32512 stays 32512, while 65537
// becomes 1.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define MAKEINTATOM(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))

// The cast to DWORD stops sign extension when the result is 64 bits wide. MAKELONG(0, 0x8000) is a
// negative LONG, but through DWORD it becomes 0x80000000 and not 0xFFFFFFFF80000000.
#define MAKEWPARAM(low, high) ((WPARAM)(DWORD)MAKELONG(low, high))
#define MAKELPARAM(low, high) ((LPARAM)(DWORD)MAKELONG(low, high))
#define MAKELRESULT(low, high) ((LRESULT)(DWORD)MAKELONG(low, high))

// --- Messages -----------------------------------------------------------------------------
#define WM_NULL 0x0000
// lParam points to a CREATESTRUCTA. Returning -1 here, or FALSE from WM_NCCREATE, which comes
// earlier, makes CreateWindowExA fail and return null.
#define WM_CREATE 0x0001
// The window's children still exist at this point. WM_NCDESTROY comes after they are gone and is
// the last message the window gets, so per-window data is best released there.
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
// This message stands for a non-empty update region rather than a stored queue entry. Until the
// region is validated, normally by BeginPaint, it keeps coming back.
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
// It makes GetMessageA return 0 and so ends the message loop. It is not tied to a window and does
// not reach a window procedure through DispatchMessageA.
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
// A nonzero reply says the background has been erased. After a zero reply, BeginPaint reports the
// work as still to do in PAINTSTRUCT's fErase.
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_WININICHANGE 0x001A
#define WM_SETTINGCHANGE WM_WININICHANGE
#define WM_DEVMODECHANGE 0x001B
#define WM_ACTIVATEAPP 0x001C
#define WM_FONTCHANGE 0x001D
#define WM_TIMECHANGE 0x001E
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_QUEUESYNC 0x0023
#define WM_GETMINMAXINFO 0x0024
#define WM_PAINTICON 0x0026
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_SPOOLERSTATUS 0x002A
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_SETHOTKEY 0x0032
#define WM_GETHOTKEY 0x0033
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
#define WM_COMPACTING 0x0041
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_POWER 0x0048
// The receiver may read the data only while it handles the message, so this has to be sent and not
// posted.
#define WM_COPYDATA 0x004A
#define WM_CANCELJOURNAL 0x004B
#define WM_NOTIFY 0x004E
#define WM_INPUTLANGCHANGEREQUEST 0x0050
#define WM_INPUTLANGCHANGE 0x0051
#define WM_TCARD 0x0052
#define WM_HELP 0x0053
#define WM_USERCHANGED 0x0054
#define WM_NOTIFYFORMAT 0x0055
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_DISPLAYCHANGE 0x007E
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
// The FIRST and LAST names are bounds for the filter arguments of GetMessageA and PeekMessageA.
// Here they span 0x0100 to 0x0108; the mouse pair further down works alike.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
// Returning TRUE lets the dialog manager focus the control passed in wParam. A procedure that has
// called SetFocus itself returns FALSE, or its choice is overridden.
#define WM_INITDIALOG 0x0110
// The low word of wParam is the item or control id and the high word the notification code.
// Controls pass their handle in lParam, while a menu choice passes 0 there.
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
// Timer messages have low priority and do not pile up: several elapsed periods can arrive as one
// message. Measure time with a clock rather than by counting them.
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_UNINITMENUPOPUP 0x0125
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WHEEL_DELTA 120
// The cast to short gives the distance its sign. A high word of 0xFF88 becomes -120, one notch
// toward the user, where the plain word would read 65416.
#define GET_WHEEL_DELTA_WPARAM(wParam) ((short)HIWORD(wParam))
#define WM_MOUSELAST 0x020A
#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_SIZING 0x0214
#define WM_CAPTURECHANGED 0x0215
#define WM_MOVING 0x0216
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_HOTKEY 0x0312
#define WM_PRINT 0x0317
#define WM_PRINTCLIENT 0x0318
// Numbers from here to 0x7FFF belong to the window class that defines them. Dialogs already use
// the first two, as DM_GETDEFID and DM_SETDEFID, so a dialog's own messages should start higher.
#define WM_USER 0x0400
// Numbers from 0x8000 to 0xBFFF are for the application's own use and do not collide with the
// messages of the standard controls.
#define WM_APP 0x8000

// WM_SIZE wParam
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define SIZE_MAXSHOW 3
#define SIZE_MAXHIDE 4

// WM_SHOWWINDOW lParam
#define SW_PARENTCLOSING 1
// These four share the SW_ prefix with the ShowWindow commands but are a separate set: 2 is
// SW_OTHERZOOM here and SW_SHOWMINIMIZED there.
#define SW_OTHERZOOM 2
#define SW_PARENTOPENING 3
#define SW_OTHERUNZOOM 4

// WM_ACTIVATE wParam
#define WA_INACTIVE 0
// The state is in the low word of wParam. The high word tells whether the window is minimized, so
// compare LOWORD(wParam) and not the whole value.
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_ENDSESSION lParam
#define ENDSESSION_CLOSEMESSAGE 0x00000001
// These are bits that may be combined, so test them with & and not with ==.
#define ENDSESSION_CRITICAL 0x40000000
#define ENDSESSION_LOGOFF 0x80000000

// WM_SYSCOMMAND wParam
#define SC_SIZE 0xF000
// The system uses the low four bits of wParam itself, so mask them off before comparing. 0xF012 &
// 0xFFF0 gives 0xF010, which is SC_MOVE.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_ARRANGE 0xF110
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_SCREENSAVE 0xF140
#define SC_HOTKEY 0xF150
#define SC_DEFAULT 0xF160
#define SC_MONITORPOWER 0xF170
#define SC_CONTEXTHELP 0xF180
#define SC_ICON SC_MINIMIZE
#define SC_ZOOM SC_MAXIMIZE

// WM_NCHITTEST results
#define HTERROR (-2)
// Returning this passes the hit test on to windows of the same thread that lie underneath.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
// A window without a title bar can return this for points in its client area, and the system then
// drags the window as if by its caption.
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTGROWBOX 4
#define HTSIZE HTGROWBOX
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTREDUCE HTMINBUTTON
#define HTZOOM HTMAXBUTTON
#define HTCLOSE 20
#define HTHELP 21

// Mouse message wParam
#define MK_LBUTTON 0x0001
// These bits are not the virtual key codes: the middle button is 0x0010 here, while VK_MBUTTON is
// 0x04.
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// PeekMessage
#define PM_NOREMOVE 0x0000
// Even with this flag a WM_PAINT normally stays pending until the update region is validated, so a
// loop that drains the queue without dispatching may not end.
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// --- Window styles ---------------------------------------------------------------------------
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
// For a child window the menu argument of CreateWindowExA is the control's id, the one GetDlgItem
// looks up. WS_CHILD is not to be combined with WS_POPUP.
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// This is two bits, WS_BORDER and WS_DLGFRAME. A window with only a border passes (style &
// WS_CAPTION) != 0, so test for a caption with (style & WS_CAPTION) == WS_CAPTION.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// This and WS_MAXIMIZEBOX reuse the bits of WS_GROUP and WS_TABSTOP. On a control the bits steer
// keyboard navigation; on a framed window they add the caption buttons.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
// The sum is 0x00CF0000. WS_OVERLAPPED is 0 and adds no bit, so an overlapped window is recognized
// by the absence of WS_POPUP and WS_CHILD.
#define WS_OVERLAPPEDWINDOW                                                                        \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
// On an existing window, SetWindowPos with HWND_TOPMOST or HWND_NOTOPMOST changes this state;
// setting the bit with SetWindowLongA does not move the window in the Z order.
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_MDICHILD 0x00000040L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_RIGHT 0x00001000L
// The zero-valued styles name defaults and cannot be tested with &. Left alignment, for instance,
// shows as WS_EX_RIGHT being clear.
#define WS_EX_LEFT 0x00000000L
#define WS_EX_RTLREADING 0x00002000L
#define WS_EX_LTRREADING 0x00000000L
#define WS_EX_LEFTSCROLLBAR 0x00004000L
#define WS_EX_RIGHTSCROLLBAR 0x00000000L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_LAYERED 0x00080000L
#define WS_EX_NOACTIVATE 0x08000000L
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)
#define WS_EX_PALETTEWINDOW (WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST)

// Class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
// Without this style the second click of a pair arrives as another WM_LBUTTONDOWN, and the DBLCLK
// messages are not sent.
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000
#define CS_DROPSHADOW 0x00020000

// The cast makes this the smallest int, which no sensible coordinate uses. It works for overlapped
// windows: given as x it also lets the system choose y, and given as width it also covers the
// height.
#define CW_USEDEFAULT ((int)0x80000000)

// --- ShowWindow --------------------------------------------------------------------------------
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11
#define SW_MAX 11

// --- SetWindowPos --------------------------------------------------------------------------------
#define SWP_NOSIZE 0x0001
// Most of these flags switch an action off, so flags of 0 moves, resizes, reorders and activates
// at once. To change the Z order alone, pass SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE, which is
// 0x0013.
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
// This makes the window recompute its frame through WM_NCCALCSIZE even if its size stays the same.
// It is needed after SetWindowLongA has changed the frame styles, as the old frame otherwise
// remains.
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define SWP_DEFERERASE 0x2000
#define SWP_ASYNCWINDOWPOS 0x4000

// HWND_TOP, HWND_DESKTOP and a null handle are the same value; the parameter decides the meaning.
// As insertAfter it is the top of the Z order, in coordinate calls it is the screen.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define HWND_MESSAGE ((HWND)-3)
#define HWND_DESKTOP ((HWND)0)
// As the target of a posted or sent message this means the top-level windows, not the children
// inside them.
#define HWND_BROADCAST ((HWND)0xffff)

// --- Window and class longs ----------------------------------------------------------------------
#define GWL_WNDPROC (-4)
// Negative indexes name the window's own fields. Indexes from 0 up are byte offsets into the
// cbWndExtra bytes that its class asked for.
#define GWL_HINSTANCE (-6)
// For a top-level window this is the owner, not a parent.
#define GWL_HWNDPARENT (-8)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)

// As a non-negative index this is an offset into the extra bytes of a dialog window, so it has a
// meaning only for windows that have the dialog manager's bytes.
#define DWL_MSGRESULT 0
#define DWLP_MSGRESULT 0

#define GCL_MENUNAME (-8)
#define GCL_HBRBACKGROUND (-10)
#define GCL_HCURSOR (-12)
#define GCL_HICON (-14)
#define GCL_HMODULE (-16)
// A new value affects windows created afterwards; existing ones keep the extra bytes they were
// made with.
#define GCL_CBWNDEXTRA (-18)
#define GCL_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCW_ATOM (-32)
#define GCL_HICONSM (-34)
#define GCLP_MENUNAME (-8)
#define GCLP_HBRBACKGROUND (-10)
#define GCLP_HCURSOR (-12)
#define GCLP_HICON (-14)
#define GCLP_HMODULE (-16)
#define GCLP_WNDPROC (-24)
#define GCLP_HICONSM (-34)

// GetWindow
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
// Owner and parent are different relations. A child window has no owner, so this yields null for
// it.
#define GW_OWNER 4
#define GW_CHILD 5
#define GW_ENABLEDPOPUP 6

// --- System metrics
// --------------------------------------------------------------------------------
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
// This pair is the client area of a maximized window on the primary screen, so it is smaller than
// SM_CXSCREEN by SM_CYSCREEN.
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_MENUDROPALIGNMENT 40
#define SM_CMOUSEBUTTONS 43
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME
#define SM_SECURE 44
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXMINSPACING 47
#define SM_CYMINSPACING 48
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYSMCAPTION 51
#define SM_CXSMSIZE 52
#define SM_CYSMSIZE 53
#define SM_CXMENUSIZE 54
#define SM_CYMENUSIZE 55
#define SM_ARRANGE 56
#define SM_CXMINIMIZED 57
#define SM_CYMINIMIZED 58
#define SM_CXMAXTRACK 59
#define SM_CYMAXTRACK 60
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_NETWORK 63
#define SM_CLEANBOOT 67
#define SM_CXDRAG 68
#define SM_CYDRAG 69
#define SM_SHOWSOUNDS 70
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72
#define SM_SLOWMACHINE 73
#define SM_MIDEASTENABLED 74
#define SM_MOUSEWHEELPRESENT 75
// The origin of the virtual screen can be negative when a monitor lies left of or above the
// primary one. Code that takes 0,0 as the smallest position misplaces windows there.
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80

// SystemParametersInfoA
#define SPI_GETSCREENSAVEACTIVE 0x0010
// The result is written to a RECT through pvParam, in screen coordinates and without the area
// taken by the taskbar.
#define SPI_GETWORKAREA 0x0030
#define SPI_GETSCREENSAVERRUNNING 0x0072

// --- System colours
// ----------------------------------------------------------------------------------
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
// As a class background a colour is given as (HBRUSH)(COLOR_WINDOW + 1), which is 6. The added 1
// keeps COLOR_SCROLLBAR, whose index is 0, apart from a null brush.
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT

// --- Standard cursors and icons
// --------------------------------------------------------------------
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZE MAKEINTRESOURCEA(32640)
#define IDC_ICON MAKEINTRESOURCEA(32641)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEA(32650)
#define IDC_HELP MAKEINTRESOURCEA(32651)

// The icon numbers overlap the cursor numbers: 32512 is IDC_ARROW for LoadCursorA and the
// application icon for LoadIconA. Both kinds are loaded with a null instance.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// --- Virtual keys
// -----------------------------------------------------------------------------------
#define VK_LBUTTON 0x01
// The digit and letter keys have no names here because their codes are the ASCII codes of '0' to
// '9' and 'A' to 'Z'.
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
// The digit is the code minus VK_NUMPAD0. Key codes must not be compared with WM_CHAR characters:
// 0x61 is VK_NUMPAD1 as a key but 'a' as a character.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
// Keyboard messages carry the plain VK_SHIFT, VK_CONTROL or VK_MENU in wParam for either side, so
// a handler that waits for the sided codes does not see them there.
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5

// --- Message boxes
// ----------------------------------------------------------------------------------
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
// The icon values are numbers in a field, not separate bits: 0x30 contains both 0x10 and 0x20.
// Mask with MB_ICONMASK and then compare.
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
// Each mask cuts one field out of the type. MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 is 0x134,
// which splits into 0x4, 0x30 and 0x100.
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L
#define MB_MODEMASK 0x00003000L

#define IDOK 1
// The dialog manager also sends this id in a WM_COMMAND when Escape is pressed, even if the dialog
// has no such button.
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9

// --- Painting
// -----------------------------------------------------------------------------------------
#define RDW_INVALIDATE 0x0001
// The flags pair a request with its opposite, such as RDW_INVALIDATE with RDW_VALIDATE and
// RDW_ERASE with RDW_NOERASE.
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// --- Records
// ---------------------------------------------------------------------------------------------
typedef struct tagMSG {
    // Null for a message posted to the thread itself. DispatchMessageA has no window procedure for
    // such a message, so the loop has to handle it.
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Milliseconds in 32 bits, which wrap after about 49.7 days. Compare two times by unsigned
    // subtraction rather than by size.
    DWORD time;
    // The cursor is given in screen coordinates, whereas lParam of most client mouse messages
    // holds client coordinates.
    POINT pt;
} MSG, *PMSG, *LPMSG;

// Clear the structure before filling it, as every field is read at registration and stray values
// would become styles, handles or extra byte counts.
typedef struct tagWNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // With null here nothing erases the background, and the window has to paint its whole client
    // area itself.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASSA, *PWNDCLASSA, *LPWNDCLASSA;

typedef struct tagWNDCLASSEXA {
    // Must be sizeof(WNDCLASSEXA), which is how the structure is told apart by version. The other
    // fields match WNDCLASSA, with hIconSm added at the end.
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
} WNDCLASSEXA, *PWNDCLASSEXA, *LPWNDCLASSEXA;

// The fields run in the reverse order of CreateWindowExA's parameters, so cy stands before cx and
// y before x. Take care with positional initializers.
typedef struct tagCREATESTRUCTA {
    // This is the param argument of CreateWindowExA unchanged. It is the usual way to hand an
    // object to the window procedure, which can store it under GWLP_USERDATA.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    // Nonzero means the background is still unerased and the painting code has to fill it.
    BOOL fErase;
    // The bounding box of the update region in client coordinates; output outside the region is
    // clipped.
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

#define WPF_SETMINPOSITION 0x0001
#define WPF_RESTORETOMAXIMIZED 0x0002
#define WPF_ASYNCWINDOWPLACEMENT 0x0004

typedef struct tagWINDOWPLACEMENT {
    // Set this to sizeof(WINDOWPLACEMENT) before calling either placement function.
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    // For windows without WS_EX_TOOLWINDOW these are workspace coordinates, which differ from
    // screen coordinates when a taskbar sits at the top or left. Use them with the placement
    // functions and not with SetWindowPos.
    RECT rcNormalPosition;
} WINDOWPLACEMENT, *PWINDOWPLACEMENT, *LPWINDOWPLACEMENT;

// During WM_WINDOWPOSCHANGING the handler may edit these fields to alter the move. flags tells
// which ones count: with SWP_NOSIZE set, cx and cy are to be ignored.
typedef struct tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
} WINDOWPOS, *PWINDOWPOS, *LPWINDOWPOS;

// lParam of WM_GETMINMAXINFO points to this, already filled with defaults, so a handler changes
// just the limits it cares about. The size fields use a POINT's x as width and y as height.
typedef struct tagMINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
} MINMAXINFO, *PMINMAXINFO, *LPMINMAXINFO;

// --- Window classes
// ----------------------------------------------------------------------------------------
ATOM WINAPI RegisterClassA(const WNDCLASSA *windowClass);
// Fails while a window of the class still exists, so destroy the windows first.
BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance);
BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA windowClass);
// Handles fit in 32 bits in this layer, so the LONG forms carry them as on
// 32-bit Windows: write (LONG)(LONG_PTR)handle.
DWORD WINAPI SetClassLongA(HWND window, int index, LONG value);
DWORD WINAPI GetClassLongA(HWND window, int index);
int WINAPI GetClassNameA(HWND window, LPSTR className, int maxCount);

// --- Windows
// ---------------------------------------------------------------------------------------------------
HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param);
#define CreateWindowA(className, windowName, style, x, y, width, height, parent, menu, instance,   \
                      param)                                                                       \
    CreateWindowExA(0L, className, windowName, style, x, y, width, height, parent, menu, instance, \
                    param)
// Must be called on the thread that created the window. WM_DESTROY and WM_NCDESTROY are handled
// before it returns, so the handle is dead afterwards.
BOOL WINAPI DestroyWindow(HWND window);
// The result tells whether the window was visible before the call, not whether the call succeeded.
BOOL WINAPI ShowWindow(HWND window, int command);
BOOL WINAPI IsWindow(HWND window);
// True requires WS_VISIBLE on the window and on all its parents. A window wholly covered by others
// still counts as visible.
BOOL WINAPI IsWindowVisible(HWND window);
BOOL WINAPI IsIconic(HWND window);
BOOL WINAPI IsZoomed(HWND window);
BOOL WINAPI IsWindowEnabled(HWND window);
// The result is nonzero if the window was disabled before, not if the call succeeded.
BOOL WINAPI EnableWindow(HWND window, BOOL enable);
BOOL WINAPI IsChild(HWND parent, HWND window);

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
// left and top are 0, so right and bottom are the width and height. GetWindowRect gives screen
// coordinates instead, and there the size is right - left by bottom - top.
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
BOOL WINAPI ClientToScreen(HWND window, LPPOINT point);
BOOL WINAPI ScreenToClient(HWND window, LPPOINT point);
// Turns a wanted client rectangle into the window rectangle around it. Starting at 0,0 the left
// and top usually become negative, so take the size as right - left and bottom - top. The menu
// flag allows for a single row.
BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                         UINT flags);
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL WINAPI BringWindowToTop(HWND window);
BOOL WINAPI GetWindowPlacement(HWND window, WINDOWPLACEMENT *placement);
// The normal rectangle (the restore position of a minimized or maximized
// window, else the window's own), then ShowWindow with showCmd. Another
// thread's window is waited for, WPF_ASYNCWINDOWPLACEMENT or not, as Wine does.
BOOL WINAPI SetWindowPlacement(HWND window, const WINDOWPLACEMENT *placement);
// The thread that made the window; the process, when processId is not null.
// 0 for a window that does not exist.
DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId);

LONG WINAPI GetWindowLongA(HWND window, int index);
// Returns the previous value, and 0 may be either that value or a failure. To tell them apart, set
// the last error to 0 before the call and read it afterwards.
LONG WINAPI SetWindowLongA(HWND window, int index, LONG value);
LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index);
// Use this form for pointers, since a LONG would cut a 64-bit address to 32 bits.
LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value);

// For a popup window this returns the owner instead of a parent, so a non-null result does not
// prove that the window is a child.
HWND WINAPI GetParent(HWND window);
HWND WINAPI GetWindow(HWND window, UINT relation);
HWND WINAPI GetTopWindow(HWND window);
HWND WINAPI GetDesktopWindow(void);
BOOL WINAPI EnumWindows(WNDENUMPROC callback, LPARAM lParam);
// A null className or windowName matches any, so with both null the first top-level window is
// returned.
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName);
HWND WINAPI WindowFromPoint(POINT point);

int WINAPI GetWindowTextA(HWND window, LPSTR text, int maxCount);
// The length excludes the terminating null, so the buffer for GetWindowTextA needs one character
// more, and maxCount there includes it.
int WINAPI GetWindowTextLengthA(HWND window);
BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text);
// The caption in UTF-16: at most maxCount - 1 units, cut anywhere (a surrogate
// pair too). A stub that fails on Windows 95 (simwin::SetWindows95).
int WINAPI GetWindowTextW(HWND window, LPWSTR text, int maxCount);
BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text);

// --- Activation, focus, capture
// ---------------------------------------------------------------------------------
HWND WINAPI GetForegroundWindow(void);
BOOL WINAPI SetForegroundWindow(HWND window);
HWND WINAPI GetActiveWindow(void);
HWND WINAPI SetActiveWindow(HWND window);
HWND WINAPI GetFocus(void);
// Returns the window that had the focus, which is null if there was none. The focus belongs to the
// calling thread's queue, and WM_KILLFOCUS and WM_SETFOCUS are sent on the way.
HWND WINAPI SetFocus(HWND window);
HWND WINAPI GetCapture(void);
// While captured, mouse input goes to this window even outside its area, with client coordinates
// that may be negative. WM_CAPTURECHANGED tells it when the capture is lost.
HWND WINAPI SetCapture(HWND window);
BOOL WINAPI ReleaseCapture(void);

// --- Messages
// -----------------------------------------------------------------------------------------------------
BOOL WINAPI GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
// Returns whether a message was found and does not wait. Unlike GetMessageA it reports WM_QUIT
// with a true result, so the loop has to check msg->message for it.
BOOL WINAPI PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Returns before the message is handled, so pointers in the parameters must outlive the call.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// For a window of the same thread this is a direct call of its window procedure, ahead of messages
// still in the queue. For another thread's window the caller blocks until that thread answers.
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The callback runs on the sending thread, when that thread next looks for messages, so without a
// message loop it is not called.
BOOL WINAPI SendMessageCallbackA(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                 SENDASYNCPROC callback, ULONG_PTR data);
#define SMTO_NORMAL 0x0000
#define SMTO_BLOCK 0x0001
#define SMTO_ABORTIFHUNG 0x0002
#define SMTO_NOTIMEOUTIFNOTHUNG 0x0008
// Waits for another thread's window at most `timeout` ms: 0 (ERROR_TIMEOUT)
// when it has not answered by then, at once with SMTO_ABORTIFHUNG when its
// thread has not run for 5 s (the system's rule for a hung window).
LRESULT WINAPI SendMessageTimeoutA(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT flags, UINT timeout, PDWORD_PTR result);
LRESULT WINAPI DispatchMessageA(const MSG *msg);
// Posts a WM_CHAR for a key message that yields a character and leaves msg as it was. Call it
// before DispatchMessageA, or text input is missing.
BOOL WINAPI TranslateMessage(const MSG *msg);
// Returns at once; the loop ends when it retrieves the WM_QUIT, whose wParam is exitCode. It is
// usually called while handling WM_DESTROY of the main window.
void WINAPI PostQuitMessage(int exitCode);
// Supplies the default handling, which includes destroying the window on WM_CLOSE. A window
// procedure passes on whatever it does not handle and returns this result.
LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The same name gives the same number, from 0xC000 to 0xFFFF. As it is known only at run time,
// compare it with if and not as a case label.
UINT WINAPI RegisterWindowMessageA(LPCSTR name);

// --- Timers
// --------------------------------------------------------------------------------------------------------
UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
// WM_TIMER messages already posted are not removed, so a handler may still see this id once more.
BOOL WINAPI KillTimer(HWND window, UINT_PTR id);

// --- Painting
// --------------------------------------------------------------------------------------------------------
BOOL WINAPI InvalidateRect(HWND window, const RECT *rect, BOOL erase);
BOOL WINAPI ValidateRect(HWND window, const RECT *rect);
// Sends WM_PAINT straight to the window procedure, bypassing the queue, and does nothing if the
// update region is empty.
BOOL WINAPI UpdateWindow(HWND window);
BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
// Validates the update region, which stops WM_PAINT from repeating. Each call must be matched by
// EndPaint with the same structure, and both belong in WM_PAINT handling.
HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT *paint);
// Device contexts and rectangle fills belong to the GDI part of the layer.
HDC WINAPI GetDC(HWND window);
// Pairs with GetDC. A context from BeginPaint is given back by EndPaint instead.
int WINAPI ReleaseDC(HWND window, HDC dc);
int WINAPI FillRect(HDC dc, const RECT *rect, HBRUSH brush);
int WINAPI FrameRect(HDC dc, const RECT *rect, HBRUSH brush);

// --- Rectangles
// -------------------------------------------------------------------------------------------------------
BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy);
// Returns FALSE and an empty rectangle if the two do not overlap. {0,0,10,10} and {10,0,20,10}
// only share an edge, which counts as no overlap.
BOOL WINAPI IntersectRect(LPRECT dest, const RECT *a, const RECT *b);
// An empty rectangle is ignored, so its position does not stretch the result.
BOOL WINAPI UnionRect(LPRECT dest, const RECT *a, const RECT *b);
BOOL WINAPI EqualRect(const RECT *a, const RECT *b);
BOOL WINAPI IsRectEmpty(const RECT *rect);
// left and top are inside, right and bottom outside: {0,0,10,10} contains (0,0) but not (10,5).
// Rectangles laid edge to edge thus do not claim a point twice.
BOOL WINAPI PtInRect(const RECT *rect, POINT point);

// --- System metrics, colours, parameters
// -------------------------------------------------------------------------------
int WINAPI GetSystemMetrics(int index);
// 0 is also the value of black, so the result does not reveal a bad index.
DWORD WINAPI GetSysColor(int index);
// The brush belongs to the system and must not be deleted by the caller.
HBRUSH WINAPI GetSysColorBrush(int index);
BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);
UINT WINAPI GetDoubleClickTime(void);

// --- Cursor and keyboard
// -------------------------------------------------------------------------------------------------
BOOL WINAPI GetCursorPos(LPPOINT point);
BOOL WINAPI SetCursorPos(int x, int y);
// Returns the previous cursor. The choice lasts until the next WM_SETCURSOR, where the default
// handling puts the class cursor back, so a lasting change is made in that handler.
HCURSOR WINAPI SetCursor(HCURSOR cursor);
HCURSOR WINAPI GetCursor(void);

// --- Registered hotkeys and synthesized input
// ---------------------------------------------------------------------------
#define MOD_ALT 0x0001
#define MOD_CONTROL 0x0002
#define MOD_SHIFT 0x0004
#define MOD_WIN 0x0008
#define MOD_NOREPEAT 0x4000

#define INPUT_MOUSE 0
#define INPUT_KEYBOARD 1
#define INPUT_HARDWARE 2
#define KEYEVENTF_EXTENDEDKEY 0x0001
#define KEYEVENTF_KEYUP 0x0002
// With this flag wScan holds a UTF-16 unit and wVk must be 0. A character outside the basic plane
// takes two units, each sent as its own input.
#define KEYEVENTF_UNICODE 0x0004
#define KEYEVENTF_SCANCODE 0x0008

typedef struct tagMOUSEINPUT {
    LONG dx;
    LONG dy;
    // For wheel input this is a signed distance kept in a DWORD, so one notch toward the user is
    // (DWORD)-120.
    DWORD mouseData;
    DWORD dwFlags;
    DWORD time;
    ULONG_PTR dwExtraInfo;
} MOUSEINPUT;

typedef struct tagKEYBDINPUT {
    WORD wVk;
    WORD wScan;
    DWORD dwFlags;
    DWORD time;
    ULONG_PTR dwExtraInfo;
} KEYBDINPUT;

typedef struct tagHARDWAREINPUT {
    DWORD uMsg;
    WORD wParamL;
    WORD wParamH;
} HARDWAREINPUT;

typedef struct tagINPUT {
    DWORD type;
    // type selects the member that is read: mi for INPUT_MOUSE, ki for INPUT_KEYBOARD, hi for
    // INPUT_HARDWARE. They share storage, so fill just the matching one.
    union {
        MOUSEINPUT mi;
        KEYBDINPUT ki;
        HARDWAREINPUT hi;
    };
} INPUT, *PINPUT, *LPINPUT;

// With a null window WM_HOTKEY is posted to the calling thread, whose loop must pick it out
// itself. The id comes back in wParam.
BOOL WINAPI RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey);
BOOL WINAPI UnregisterHotKey(HWND window, int id);
// size is sizeof(INPUT). The result is the number of inputs inserted, so anything below count
// means that some were refused.
UINT WINAPI SendInput(UINT count, LPINPUT inputs, int size);

// --- Message boxes and text
// -----------------------------------------------------------------------------------------------
int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// There is no size parameter, so the caller must provide room for the whole result; Win32 writes
// at most 1024 characters. Floating-point formats are not supported. WINAPIV is used because a
// variadic function needs the caller to clean the stack.
int WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...);
int WINAPI wvsprintfA(LPSTR buffer, LPCSTR format, va_list args);

// ANSI names, as in a build without UNICODE.
#define WNDCLASS WNDCLASSA
#define WNDCLASSEX WNDCLASSEXA
#define CREATESTRUCT CREATESTRUCTA
#define LPCREATESTRUCT LPCREATESTRUCTA
#define RegisterClass RegisterClassA
#define UnregisterClass UnregisterClassA
#define GetClassInfo GetClassInfoA
#define SetClassLong SetClassLongA
#define GetClassLong GetClassLongA
#define GetClassName GetClassNameA
#define CreateWindowEx CreateWindowExA
#define CreateWindow CreateWindowA
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define FindWindow FindWindowA
#define GetWindowText GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA
#define SetWindowText SetWindowTextA
// These macros replace the bare word wherever it appears, so a class method called GetMessage or
// SendMessage is renamed too in files that include this header.
#define GetMessage GetMessageA
#define PeekMessage PeekMessageA
#define PostMessage PostMessageA
#define SendMessage SendMessageA
#define DispatchMessage DispatchMessageA
#define DefWindowProc DefWindowProcA
#define RegisterWindowMessage RegisterWindowMessageA
#define SystemParametersInfo SystemParametersInfoA
#define MessageBox MessageBoxA
#define wsprintf wsprintfA
#define wvsprintf wvsprintfA

// =============================================================================================
// Menus, dialogs, icons and cursors (implemented by the shell part)
// =============================================================================================

// Menu flags
#define MF_INSERT 0x00000000L
// The first group of flags belongs to an old combined call and shares bits with item flags:
// MF_CHANGE equals MF_HILITE and MF_APPEND equals MF_OWNERDRAW. The call decides which meaning
// applies.
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
// Without this flag an item argument is read as a command id, since MF_BYCOMMAND is 0. Positions
// count from 0 and include separators.
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
// With this flag idNewItem carries the submenu's handle instead of a command id.
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L

#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
// With this flag TrackPopupMenu returns the chosen id in its BOOL result, and 0 if nothing was
// chosen, so ids of such menus should start at 1.
#define TPM_RETURNCMD 0x0100L
#define TPM_RECURSE 0x0001L
#define TPM_NOANIMATION 0x4000L

// Dialog styles
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_3DLOOK 0x04L
#define DS_FIXEDSYS 0x08L
#define DS_NOFAILCREATE 0x10L
#define DS_LOCALEDIT 0x20L
// Says that a font size and face name follow the title in the template. A reader that ignores this
// bit would look for the first control in the wrong place.
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// Button styles, notifications, messages
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
// The button types are numbers, not bits: 3 is also BS_DEFPUSHBUTTON | BS_CHECKBOX. Compare (style
// & BS_TYPEMASK) with a type instead of testing its bits.
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_USERBUTTON 0x00000008L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_OWNERDRAW 0x0000000BL
#define BS_TYPEMASK 0x0000000FL
#define BS_LEFTTEXT 0x00000020L
#define BS_TEXT 0x00000000L
#define BS_ICON 0x00000040L
#define BS_BITMAP 0x00000080L
#define BS_LEFT 0x00000100L
#define BS_RIGHT 0x00000200L
// Centre is left and right together, just as BS_VCENTER is top and bottom, so BS_LEFT alone must
// be tested within the two-bit field.
#define BS_CENTER 0x00000300L
#define BS_TOP 0x00000400L
#define BS_BOTTOM 0x00000800L
#define BS_VCENTER 0x00000C00L
#define BS_PUSHLIKE 0x00001000L
#define BS_MULTILINE 0x00002000L
#define BS_NOTIFY 0x00004000L
#define BS_FLAT 0x00008000L

// The code is 0, as is the high word for a menu choice, so a button and a menu item with the same
// id can share one WM_COMMAND case.
#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5

#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002

// Static control styles
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BLACKRECT 0x00000004L
#define SS_GRAYRECT 0x00000005L
#define SS_WHITERECT 0x00000006L
#define SS_BLACKFRAME 0x00000007L
#define SS_GRAYFRAME 0x00000008L
#define SS_WHITEFRAME 0x00000009L
#define SS_USERITEM 0x0000000AL
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_OWNERDRAW 0x0000000DL
#define SS_BITMAP 0x0000000EL
#define SS_ENHMETAFILE 0x0000000FL
#define SS_ETCHEDHORZ 0x00000010L
#define SS_ETCHEDVERT 0x00000011L
#define SS_ETCHEDFRAME 0x00000012L
// Static types need five bits, up to 0x1F, where buttons need four. SS_ETCHEDHORZ (0x10) would
// vanish under BS_TYPEMASK.
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_CENTERIMAGE 0x00000200L
#define SS_RIGHTJUST 0x00000400L
#define SS_REALSIZEIMAGE 0x00000800L
#define SS_SUNKEN 0x00001000L
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171

// Edit control styles and messages
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
// Lets Enter insert a new line in a multiline edit control in a dialog; without it Enter presses
// the default button.
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L
#define EM_GETSEL 0x00B0
// wParam is the start and lParam the end of the selection, with the end itself excluded. 0 and -1
// select the whole text.
#define EM_SETSEL 0x00B1
#define EM_LIMITTEXT 0x00C5
#define EM_SETREADONLY 0x00CF

// WM_GETDLGCODE results
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Edit control notifications
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
// Comes after the altered text has been displayed, while EN_UPDATE comes before. Setting the text
// from inside this handler can raise it again, so guard against recursion.
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400

// A class of its own whose windows use DefDlgProcA must set cbWndExtra to at least this. Private
// data then starts at offset 30, behind the dialog manager's bytes.
#define DLGWINDOWEXTRA 30

// Dialog manager messages
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// DM_GETDEFID returns this in the high word and the id in the low word, or 0 if there is no
// default button. The marker separates that case from a button whose id is 0.
#define DC_HASDEFID 0x534B

// LoadImageA
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_CREATEDIBSECTION 0x00002000
// A shared image belongs to the system and must not be destroyed by the caller. Repeated loads
// give the same handle.
#define LR_SHARED 0x00008000

// Dialog templates are packed to 2 bytes, as in a resource file.
#pragma pack(push, 2)
typedef struct {
    // The fields add up to 18 bytes: 4 + 4 + 2 + 4 * 2. Natural alignment would pad this to 20 and
    // shift what follows, namely the menu, class and title, then the controls.
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    // Position and size are in dialog units, which depend on the dialog's font, and not in pixels.
    // MapDialogRect converts them.
    short x;
    short y;
    short cx;
    short cy;
} DLGTEMPLATE;
typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    // The control's class, text and creation data follow this field. The next item then starts on
    // a 4-byte boundary, so sizeof alone does not lead to it.
    WORD id;
} DLGITEMTEMPLATE;
#pragma pack(pop)
typedef DLGTEMPLATE *LPDLGTEMPLATEA;
typedef const DLGTEMPLATE *LPCDLGTEMPLATEA;
typedef DLGITEMTEMPLATE *PDLGITEMTEMPLATEA;
typedef DLGITEMTEMPLATE *LPDLGITEMTEMPLATEA;

// Menus
HMENU WINAPI CreatePopupMenu(void);
// Submenus are destroyed with the menu, so their handles must not be destroyed again. A menu
// attached to no window has to be freed this way.
BOOL WINAPI DestroyMenu(HMENU menu);
BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
BOOL WINAPI ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem);
// Returns the previous check state, or (DWORD)-1 if there is no such item.
DWORD WINAPI CheckMenuItem(HMENU menu, UINT idCheckItem, UINT check);
BOOL WINAPI EnableMenuItem(HMENU menu, UINT idEnableItem, UINT enable);
int WINAPI GetMenuItemCount(HMENU menu);
// Returns (UINT)-1 for an item that opens a submenu, so test for that before using the result as a
// command.
UINT WINAPI GetMenuItemID(HMENU menu, int position);
int WINAPI GetMenuStringA(HMENU menu, UINT idItem, LPSTR text, int maxCount, UINT flags);
UINT WINAPI GetMenuState(HMENU menu, UINT id, UINT flags);
HMENU WINAPI GetSubMenu(HMENU menu, int position);
// The owner should be the foreground window, or a click elsewhere may fail to close the menu.
// Without TPM_RETURNCMD the choice arrives at the owner as WM_COMMAND.
BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                           const RECT *rect);
BOOL WINAPI EndMenu(void);
BOOL WINAPI IsMenu(HMENU menu);

// Dialogs
INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner,
                               DLGPROC dialogProc, LPARAM initParam);
#define DialogBoxA(instance, templateName, owner, dialogProc)                                      \
    DialogBoxParamA(instance, templateName, owner, dialogProc, 0L)
// Creates a modeless dialog and returns at once, taking the template from memory. Close it with
// DestroyWindow; EndDialog is for the modal kind.
HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate,
                                       HWND owner, DLGPROC dialogProc, LPARAM initParam);
LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Marks the dialog as finished and returns, so the rest of the handler still runs. result then
// becomes the return value of DialogBoxParamA.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result);
HWND WINAPI GetDlgItem(HWND dialog, int id);
UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount);
BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
int WINAPI GetDlgCtrlID(HWND control);
// Scales x by a quarter of the font's average width and y by an eighth of its height. With an 8 by
// 16 font, 40 by 14 units become 80 by 28 pixels.
BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect);
// The low word is the horizontal and the high word the vertical base unit. They describe the
// system font, so for a dialog with its own font MapDialogRect is the right call.
LONG WINAPI GetDialogBaseUnits(void);

// Icons and cursors
HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
// type decides what the returned HANDLE is, so cast it to HBITMAP, HICON or HCURSOR to match. With
// LR_LOADFROMFILE, name is a file path.
HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height,
                         UINT flags);

#define AppendMenu AppendMenuA
#define ModifyMenu ModifyMenuA
#define GetMenuString GetMenuStringA
#define DialogBoxParam DialogBoxParamA
#define DialogBox DialogBoxA
#define CreateDialogIndirectParam CreateDialogIndirectParamA
#define DefDlgProc DefDlgProcA
#define GetDlgItemText GetDlgItemTextA
#define SetDlgItemText SetDlgItemTextA
#define LoadIcon LoadIconA
#define LoadCursor LoadCursorA
#define LoadImage LoadImageA
