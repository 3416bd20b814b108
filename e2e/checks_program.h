// End-to-end checks of the program as a whole: the harness, the executable,
// start-up, Quit, the end of the session, a screen-size change and a screen
// saver.
#pragma once

#include "driver.h"

static std::string ReadProgramFile()
{
    std::string bytes;
    FILE *f = std::fopen(std::getenv("OV_PROGRAM") ? std::getenv("OV_PROGRAM") : "", "rb");
    if (!f)
        return bytes;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// A 32-bit GUI executable that imports only DLLs of the system.
static void CheckExecutable()
{
    std::string file = ReadProgramFile();
    if (file.size() < sizeof(IMAGE_DOS_HEADER)) {
        Report(false, "read", "the executable", "%u bytes", (unsigned)file.size());
        return;
    }
    const IMAGE_DOS_HEADER *dos = (const IMAGE_DOS_HEADER *)file.data();
    size_t peAt = (size_t)dos->e_lfanew;
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || peAt + sizeof(IMAGE_NT_HEADERS32) > file.size() ||
        std::memcmp(file.data() + peAt, "PE\0\0", 4) != 0) {
        Report(false, "pe", "a PE image", "no PE signature");
        return;
    }
    const IMAGE_NT_HEADERS32 *nt = (const IMAGE_NT_HEADERS32 *)(file.data() + peAt);
    Report(nt->FileHeader.Machine == 0x14c, "machine", "0x14c (i386)", "0x%x",
           nt->FileHeader.Machine);
    Report(nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC, "pe32",
           "optional header 0x10b", "0x%x", nt->OptionalHeader.Magic);
    Report(nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI, "subsystem",
           "2 (Windows GUI)", "%u", nt->OptionalHeader.Subsystem);

    const IMAGE_SECTION_HEADER *sections =
        (const IMAGE_SECTION_HEADER *)((const char *)&nt->OptionalHeader +
                                       nt->FileHeader.SizeOfOptionalHeader);
    auto offsetOf = [&](DWORD rva) -> size_t {
        for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER &s = sections[i];
            DWORD size =
                s.Misc.VirtualSize > s.SizeOfRawData ? s.Misc.VirtualSize : s.SizeOfRawData;
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + size)
                return (size_t)(rva - s.VirtualAddress + s.PointerToRawData);
        }
        return (size_t)-1;
    };
    static const char *const systemDlls[] = {"kernel32.dll", "user32.dll",   "gdi32.dll",
                                             "shell32.dll",  "comdlg32.dll", "advapi32.dll",
                                             "msvcrt.dll",   "comctl32.dll", "ntdll.dll"};
    DWORD importRva = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    size_t at = offsetOf(importRva);
    std::string all, foreign;
    while (at != (size_t)-1 && at + sizeof(IMAGE_IMPORT_DESCRIPTOR) <= file.size()) {
        const IMAGE_IMPORT_DESCRIPTOR *d = (const IMAGE_IMPORT_DESCRIPTOR *)(file.data() + at);
        if (d->Name == 0)
            break;
        size_t nameAt = offsetOf(d->Name);
        if (nameAt >= file.size())
            break;
        std::string name(file.data() + nameAt, strnlen(file.data() + nameAt, file.size() - nameAt));
        all += (all.empty() ? "" : " ") + name;
        bool known = false;
        for (const char *dll : systemDlls)
            known = known || lstrcmpiA(dll, name.c_str()) == 0;
        if (!known)
            foreign += (foreign.empty() ? "" : " ") + name;
        at += sizeof(IMAGE_IMPORT_DESCRIPTOR);
    }
    Report(!all.empty() && foreign.empty(), "imports", "only system DLLs", "%s%s%s", all.c_str(),
           foreign.empty() ? "" : "; not of the system: ", foreign.c_str());
}

// Start-up and Quit: the hidden main window exists, WM_CLOSE ends the
// process with exit code 0.
static void CheckSpine()
{
    ResetSettings();
    if (!StartProgram())
        return;
    HWND main = MainWindow();
    Report(main != nullptr, "main-window", "a window of class \"" MAIN_CLASS "\"",
           main ? "one" : "none");
    char title[128] = "";
    GetWindowTextA(main, title, sizeof title);
    Report(std::strcmp(title, MAIN_CLASS) == 0, "main-title", "\"" MAIN_CLASS "\"", "\"%s\"",
           title);
    Report(!IsWindowVisible(main), "main-hidden", "not visible",
           IsWindowVisible(main) ? "visible" : "hidden");
    DWORD start = GetTickCount();
    long code = CloseProgram(5000);
    Report(code == 0, "close", "exit code 0 within 5 s after WM_CLOSE",
           code < 0 ? "still running" : "exit code %ld after %lu ms", code, GetTickCount() - start);
}

// Quit gathers every window onto the visible screen, each keeping its place
// inside its own quadrant.
static void CheckGatherOnQuit()
{
    ResetSettings();
    HWND right = StageWindow("Right quadrant", 700, 100, 200, 150, false);
    HWND below = StageWindow("Lower quadrant", 150, 600, 200, 100, false);
    HWND home = StageWindow("Home quadrant", 100, 120, 200, 150, true);
    if (!StartProgram())
        return;
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    ExpectWindowAt("right", right, 60, 100, 3000);
    ExpectWindowAt("below", below, 150, 120, 3000);
    ExpectWindowAt("home", home, 100, 120, 3000);
}

// The Quit command ends the program with exit code 0.
static void CheckQuitCommand()
{
    ResetSettings();
    HWND right = StageWindow("Right quadrant", 700, 100, 200, 150, false);
    if (!StartProgram())
        return;
    PostCommand(CMD_QUIT);
    DWORD start = GetTickCount();
    bool ended = ProgramEnded(5000);
    DWORD code = 99;
    if (ended)
        GetExitCodeProcess(Program.hProcess, &code);
    Report(ended && code == 0, "ends", "exit code 0 within 5 s",
           ended ? "exit code %lu after %lu ms" : "still running", code, GetTickCount() - start);
    ExpectWindowAt("gathered", right, 60, 100, 3000);
}

// The end of the Windows session gathers the windows and saves the
// settings; when the session goes on after all, only Quit is left to do.
static void CheckSessionEnd()
{
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    RightClickCell(1, 1, 2, 2);
    ExpectWindowAt("switched", probe, -540, -380, 2000);
    WriteDword("Rows", 7);  // overwritten by the save at the end of the session
    DWORD_PTR answer = 0;
    LRESULT sent =
        SendMessageTimeoutA(MainWindow(), WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 5000, &answer);
    Report(sent && answer != 0, "may-end", "TRUE: the session may end", sent ? "%lu" : "no answer",
           (unsigned long)answer);
    ExpectWindowAt("gathered", probe, 100, 100, 3000);
    DWORD rows = 0, type = 0;
    ReadDword("Rows", &rows, &type);
    Report(rows == 2, "saved", "Rows = 2 saved", "%lu", rows);
    HWND pager = PagerWindow();
    Report(!pager || !IsWindowVisible(pager), "no-pager", "no pager left",
           pager ? "a pager" : "none");
    PostCommand(CMD_QUIT);
    bool ended = ProgramEnded(5000);
    DWORD code = 99;
    if (ended)
        GetExitCodeProcess(Program.hProcess, &code);
    Report(ended && code == 0, "quit", "Quit still ends it with exit code 0",
           ended ? "exit code %lu" : "still running", code);
}

// --- A cancelled end of the session --------------------------------------------------

// Sends WM_QUERYENDSESSION, then WM_ENDSESSION with FALSE: another program
// cancelled the end of the session.
static void QueryAndCancelSession(const char *name)
{
    DWORD_PTR answer = 0;
    LRESULT sent =
        SendMessageTimeoutA(MainWindow(), WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 5000, &answer);
    Report(sent && answer != 0, name, "TRUE: the session may end", sent ? "%lu" : "no answer",
           (unsigned long)answer);
    SendMessageTimeoutA(MainWindow(), WM_ENDSESSION, FALSE, 0, SMTO_NORMAL, 5000, &answer);
}

// The pager shown, its active cell and background painted with the
// configured colours (drawing objects made again).
static void ExpectPagerBack(const char *name)
{
    bool shown = WaitFor(3000, [] {
        HWND p = PagerWindow();
        return p && IsWindowVisible(p);
    });
    char what[64];
    std::snprintf(what, sizeof what, "%s-pager", name);
    Report(shown, what, "the pager shown again", shown ? "shown" : "none");
    if (!shown)
        return;
    RECT c = PagerClientOnScreen();
    int x0 = c.left + (c.right - c.left) / 4, y0 = c.top + (c.bottom - c.top) / 4;
    int x1 = c.left + 3 * (c.right - c.left) / 4, y1 = c.top + 3 * (c.bottom - c.top) / 4;
    const DWORD active = Rgb(192, 192, 192), background = Rgb(115, 215, 245);
    Shot shot;
    WaitFor(3000, [&] {
        shot = CaptureScreen();
        return shot.At(x0, y0) == active && shot.At(x1, y1) == background;
    });
    std::snprintf(what, sizeof what, "%s-active-cell", name);
    ExpectPixel(what, shot, x0, y0, active);
    std::snprintf(what, sizeof what, "%s-background", name);
    ExpectPixel(what, shot, x1, y1, background);
}

// The end of the session asked for and cancelled: the manager runs again in
// quadrant (0,0), where the windows were gathered, a switch works and Quit
// gathers. Turned off before, it stays off until Turn On.
static void CheckSessionCancelled()
{
    ResetSettings();
    HWND right = StageWindow("Right quadrant", 700, 100, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    IconPicture cell00 = LoadProgramIcon(GridIconId(2, 2, 0, 0)),
                off = LoadProgramIcon(IDI_TURNED_OFF);
    RightClickCell(1, 1, 2, 2);
    ExpectWindowAt("switched", probe, -540, -380, 2000);

    QueryAndCancelSession("may-end");
    ExpectWindowAt("gathered", probe, 100, 100, 3000);
    ExpectWindowAt("gathered-right", right, 60, 100, 3000);
    ExpectPagerBack("on");
    POINT at = {-1, -1};
    WaitFor(2000, [&] { return (at = FindInTaskbar(cell00)).x >= 0; });
    Report(at.x >= 0, "tray-0-0", "picture 28 in the taskbar",
           at.x >= 0 ? "at (%ld, %ld)" : "not found", at.x, at.y);
    RightClickCell(1, 0, 2, 2);
    ExpectWindowAt("switch", probe, -540, 100, 2000);

    // Turned off, then the session asked for and cancelled: still off.
    PostCommand(CMD_TURN_ON_OFF);
    ExpectWindowAt("off-gathered", probe, 100, 100, 3000);
    QueryAndCancelSession("off-may-end");
    Pump(1000);
    HWND pager = PagerWindow();
    Report(!pager || !IsWindowVisible(pager), "off-no-pager", "no pager shown",
           pager ? "a visible pager" : "none");
    WaitFor(2000, [&] { return (at = FindInTaskbar(off)).x >= 0; });
    Report(at.x >= 0, "off-icon", "picture 301 in the taskbar",
           at.x >= 0 ? "at (%ld, %ld)" : "not found", at.x, at.y);
    PostCommand(CMD_TURN_ON_OFF);
    ExpectPagerBack("turned-on");
    RightClickCell(1, 1, 2, 2);
    ExpectWindowAt("turned-on-switch", probe, -540, -380, 2000);

    long code = CloseProgram(5000);
    Report(code == 0, "quit", "exit code 0", "%ld", code);
    ExpectWindowAt("quit-probe", probe, 100, 100, 3000);
    ExpectWindowAt("quit-right", right, 60, 100, 3000);
}

// A change of the screen size rebuilds the pager at the same relative place,
// shown even when it was hidden, after gathering with the old size. The X
// screen under the Wine desktop is no larger than the desktop, so the new
// mode is a smaller one.
static void CheckResolutionChange()
{
    ResetSettings();
    HWND right = StageWindow("Right quadrant", 700, 100, 200, 150, false);
    StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    PostTray(WM_LBUTTONDOWN);
    WaitFor(3000, [] { return !IsWindowVisible(PagerWindow()); });
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = 512;
    mode.dmPelsHeight = 384;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    LONG rc = ChangeDisplaySettingsA(&mode, 0);
    Report(rc == DISP_CHANGE_SUCCESSFUL, "change", "the screen changed to 512x384",
           "result %ld, %dx%d", rc, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    HWND pager = nullptr;
    WaitFor(3000, [&] {
        pager = PagerWindow();
        return pager && IsWindowVisible(pager) && WindowRectOf(pager).left != 583;
    });
    RECT r = pager ? WindowRectOf(pager) : RECT{};
    Report(pager && IsWindowVisible(pager), "shown", "the pager shown",
           pager && IsWindowVisible(pager) ? "shown" : "not shown");
    // (583, 12)-(633, 52) times 0.8, to the nearest pixel.
    Report(r.left == 466 && r.top == 10 && r.right == 506 && r.bottom == 42, "rect",
           "(466, 10)-(506, 42)", "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
    ExpectWindowAt("gathered", right, 60, 100, 3000);
    mode.dmPelsWidth = 640;
    mode.dmPelsHeight = 480;
    ChangeDisplaySettingsA(&mode, 0);
    Pump(700);
    CloseProgram(5000);
}

// --- A screen saver ---------------------------------------------------------------

// While a shown window titled "Screen Saver" exists, neither a new foreground
// window nor the edge switches; once it is gone, both do. The title is
// noticed by the next periodic scan, within 500 ms.
static void CheckScreenSaverPause()
{
    ResetSettings();
    HWND distant = StageWindow("Far window", 800, 150, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow())
        return;
    RegisterStageClass();
    HWND saver = CreateWindowExA(0, STAGE_CLASS, "Screen Saver", WS_POPUP, 0, 0, 10, 10, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(saver, SW_SHOWNOACTIVATE);
    Pump(800);
    bool moved = SlideAlongEdge(0, 150, 1200, [&] { return !WindowIsAt(probe, 100, 100); });
    Report(!moved, "edge-paused", "no switch at the edge", "window at (%ld, %ld)",
           WindowAt(probe).x, WindowAt(probe).y);
    SetCursorPos(320, 240);
    SetWindowPos(distant, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    moved = WaitFor(1200, [&] { return !WindowIsAt(distant, 800, 150); });
    Report(GetForegroundWindow() == distant && !moved, "follow-paused",
           "the far window foreground and not followed", "%s, window at (%ld, %ld)",
           GetForegroundWindow() == distant ? "foreground" : "not foreground", WindowAt(distant).x,
           WindowAt(distant).y);
    DestroyWindow(saver);
    ExpectWindowAt("follow-resumed", distant, 160, 150, 2000);
    bool back = SlideAlongEdge(0, 150, 2000, [&] { return WindowIsAt(probe, 100, 100); });
    Report(back, "edge-resumed", "the left edge of (1,0) leads back to (0,0)",
           "window at (%ld, %ld)", WindowAt(probe).x, WindowAt(probe).y);
    SetCursorPos(320, 240);
    CloseProgram(5000);
}

// The harness itself: the desktop has the size asked for and a taskbar.
static void CheckSession(int argc, char **argv)
{
    int w = argc > 0 ? std::atoi(argv[0]) : 640;
    int h = argc > 1 ? std::atoi(argv[1]) : 480;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    char expected[64];
    std::snprintf(expected, sizeof expected, "screen %dx%d", w, h);
    Report(sw == w && sh == h, "screen", expected, "screen %dx%d", sw, sh);
    HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
    Report(tray != nullptr, "taskbar", "a Shell_TrayWnd window", "%s", tray ? "one" : "none");
    // The checks move the real cursor and change the foreground window.
    PutCursor(10, 20);
    POINT cursor = {};
    GetCursorPos(&cursor);
    Report(cursor.x == 10 && cursor.y == 20, "cursor", "cursor at (10, 20) after SetCursorPos",
           "(%ld, %ld)", cursor.x, cursor.y);
    HWND first = StageWindow("First", 50, 50, 100, 100, true);
    HWND second = StageWindow("Second", 200, 50, 100, 100, false);
    Pump(100);
    SetForegroundWindow(second);
    Pump(100);
    Report(GetForegroundWindow() == second, "foreground", "the second window in the foreground",
           GetForegroundWindow() == second  ? "the second"
           : GetForegroundWindow() == first ? "the first"
                                            : "another");
    DestroyStaged();
}
