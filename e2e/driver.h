// Helpers shared by the checks of the end-to-end driver: reporting, the
// program under test, staged windows, the pager, the screen, the registry,
// and the cursor and mouse.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "res/resource.h"
#include "wintest.h"
#define MAIN_CLASS "Ostrel Virtual Window Manager"
#define PAGER_CLASS "ostrelVOVClass"
#define TOOLTIP_CLASS "TTWindowClass"
#define STAGE_CLASS "OvDriverStage"
#define TTY_CLASS "tty"
#define SETTINGS_KEY "SOFTWARE\\Ostrel Inc.\\Ostrel Virtual Window Manager"

static const UINT TrayMessage = 1526;
static const UINT TrayId = 666;

// --- Reporting ---------------------------------------------------------------

static int Failures = 0;
static int ShotCount = 0;
static const char *CheckName = "";

static void SaveScreenshot(const char *why);

static void Report(bool ok, const char *name, const char *expected, const char *format, ...)
{
    char saw[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(saw, sizeof saw, format, args);
    va_end(args);
    std::printf("%s %s.%s: expected %s; saw %s\n", ok ? "PASS" : "FAIL", CheckName, name, expected,
                saw);
    std::fflush(stdout);
    if (!ok) {
        ++Failures;
        SaveScreenshot(name);
    }
}

[[maybe_unused]] static void Skip(const char *name, const char *why)
{
    std::printf("SKIP %s.%s: %s\n", CheckName, name, why);
    std::fflush(stdout);
}

static const char *WhichWindow(HWND window, HWND a, const char *aName, HWND b, const char *bName)
{
    return window == a ? aName : window == b ? bName : window ? "another" : "none";
}

// --- The program under test --------------------------------------------------

static PROCESS_INFORMATION Program = {};
static bool ProgramRunning = false;

static DWORD ProgramPid()
{
    return ProgramRunning ? Program.dwProcessId : 0;
}

// A top-level window of the program by class name.
static HWND ProgramWindow(const char *className)
{
    if (!ProgramRunning)
        return nullptr;
    return FindClassOf(className, Program.dwProcessId);
}

static HWND MainWindow()
{
    return ProgramWindow(MAIN_CLASS);
}
static HWND PagerWindow()
{
    return ProgramWindow(PAGER_CLASS);
}

static bool ProgramEnded(DWORD waitMs)
{
    return WaitFor(waitMs,
                   [] { return WaitForSingleObject(Program.hProcess, 0) == WAIT_OBJECT_0; });
}

// Starts ostrelVOV.exe and waits until its main window exists and its pager
// (when one is expected) has had time for its first ticks.
static bool StartProgram()
{
    const char *path = std::getenv("OV_PROGRAM");
    if (!path || !*path) {
        Report(false, "start", "OV_PROGRAM set", "it is not set");
        return false;
    }
    char commandLine[MAX_PATH + 4];
    std::snprintf(commandLine, sizeof commandLine, "\"%s\"", path);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &Program)) {
        Report(false, "start", "the program starts", "CreateProcess error %lu for %s",
               GetLastError(), path);
        return false;
    }
    ProgramRunning = true;
    if (!WaitFor(10000, [] { return MainWindow() != nullptr; })) {
        Report(false, "start", "a window of class \"" MAIN_CLASS "\" within 10 s", "none");
        return false;
    }
    // A few ticks, so the first scans have run.
    Pump(700);
    return true;
}

struct DialogArgs {
    DWORD pid;
    std::string found;
};

static BOOL CALLBACK CollectDialog(HWND window, LPARAM param)
{
    DialogArgs *args = (DialogArgs *)param;
    char cls[16] = "", text[128] = "";
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    GetClassNameA(window, cls, sizeof cls);
    if (pid == args->pid && std::strcmp(cls, "#32770") == 0 && IsWindowVisible(window)) {
        GetWindowTextA(window, text, sizeof text);
        args->found += std::string(args->found.empty() ? "\"" : ", \"") + text + "\"";
    }
    return TRUE;
}

// The program has ended: its exit code, and its handles go.
static long EndedProgramsCode()
{
    DWORD code = 0;
    GetExitCodeProcess(Program.hProcess, &code);
    CloseHandle(Program.hProcess);
    CloseHandle(Program.hThread);
    ProgramRunning = false;
    return (long)code;
}

// Posts WM_CLOSE to the main window; returns the exit code, or -1 when the
// process did not end within waitMs. A message box or dialog still open at
// that point was not asked for by the check: an error the program reported.
static long CloseProgram(DWORD waitMs)
{
    if (!ProgramRunning)
        return -1;
    DialogArgs dialogs = {Program.dwProcessId, ""};
    EnumWindows(CollectDialog, (LPARAM)&dialogs);
    if (!dialogs.found.empty())
        Report(false, "no-dialog", "no dialog or message box open", "%s", dialogs.found.c_str());
    HWND main = MainWindow();
    if (main)
        PostMessageA(main, WM_CLOSE, 0, 0);
    if (!ProgramEnded(waitMs))
        return -1;
    return EndedProgramsCode();
}

// Whatever happened in a check, the next one starts without the program.
static void KillProgram()
{
    if (!ProgramRunning)
        return;
    if (WaitForSingleObject(Program.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(Program.hProcess, 99);
        WaitForSingleObject(Program.hProcess, 5000);
    }
    CloseHandle(Program.hProcess);
    CloseHandle(Program.hThread);
    ProgramRunning = false;
}

static void PostCommand(int id)
{
    PostMessageA(MainWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

static void PostTray(UINT mouseMessage)
{
    PostMessageA(MainWindow(), TrayMessage, TrayId, mouseMessage);
}

// --- Staged windows ----------------------------------------------------------

// The driver's own windows for the program to manage, destroyed when the
// check ends.
static std::vector<HWND> Staged;

static HWND StageWindowOfClass(const char *className, const char *caption, int x, int y, int w,
                               int h, bool activate)
{
    HWND window = CreateOwnWindow(className, caption, x, y, w, h);
    if (!window)
        return nullptr;
    ShowOwnWindow(window, x, y, activate);
    Staged.push_back(window);
    return window;
}

static void RegisterStageClass()
{
    RegisterOwnClass(STAGE_CLASS, DefWindowProcA, WHITE_BRUSH);
}

// A plain overlapped window at (x, y). Windows outside quadrant (0,0) are
// shown without activation, so the foreground window stays where the
// program starts.
static HWND StageWindow(const char *caption, int x, int y, int w, int h, bool activate)
{
    RegisterStageClass();
    return StageWindowOfClass(STAGE_CLASS, caption, x, y, w, h, activate);
}

// A window of class "tty", the way console windows of that era were made.
static HWND StageTtyWindow(const char *caption, int x, int y, int w, int h)
{
    RegisterOwnClass(TTY_CLASS, DefWindowProcA, WHITE_BRUSH);
    return StageWindowOfClass(TTY_CLASS, caption, x, y, w, h, false);
}

static void DestroyStaged()
{
    for (HWND window : Staged)
        DestroyWindow(window);
    Staged.clear();
    Pump(50);
}

static bool IsMaximizedWindow(HWND window)
{
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    return GetWindowPlacement(window, &wp) && wp.showCmd == SW_SHOWMAXIMIZED;
}

// Maximizes a staged window and waits until the system says it is.
static void MaximizeStaged(HWND window)
{
    ShowWindow(window, SW_MAXIMIZE);
    WaitFor(2000, [&] { return IsMaximizedWindow(window); });
}

static POINT WindowAt(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    return POINT{r.left, r.top};
}

static bool WindowIsAt(HWND window, int x, int y)
{
    POINT p = WindowAt(window);
    return p.x == x && p.y == y;
}

// Waits until the window stands at (x, y), then reports.
static void ExpectWindowAt(const char *name, HWND window, int x, int y, DWORD waitMs)
{
    WaitFor(waitMs, [&] { return WindowIsAt(window, x, y); });
    POINT p = WindowAt(window);
    char expected[64];
    std::snprintf(expected, sizeof expected, "window at (%d, %d)", x, y);
    Report(p.x == x && p.y == y, name, expected, "(%ld, %ld)", p.x, p.y);
}

// --- The pager ---------------------------------------------------------------

static RECT WindowRectOf(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

// A right press and release on cell (column, row) of a grid of the given size.
static void RightClickCell(int column, int row, int columns, int rows)
{
    HWND pager = PagerWindow();
    RECT client = {};
    GetClientRect(pager, &client);
    int x = (2 * column + 1) * client.right / (2 * columns);
    int y = (2 * row + 1) * client.bottom / (2 * rows);
    PostMessageA(pager, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
    PostMessageA(pager, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
}

// --- The screen --------------------------------------------------------------

struct Shot {
    int w = 0, h = 0;
    std::vector<DWORD> pixels;  // 0x00RRGGBB, top-down
    DWORD At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return 0xFF000000;
        return pixels[(size_t)y * w + x];
    }
};

static DWORD Rgb(int r, int g, int b)
{
    return ((DWORD)r << 16) | ((DWORD)g << 8) | (DWORD)b;
}

static bool CaptureArea(HDC source, int x, int y, int w, int h, Shot &shot)
{
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, w, h, source, x, y, SRCCOPY) != 0;
        GdiFlush();
        shot.w = w;
        shot.h = h;
        shot.pixels.assign((DWORD *)bits, (DWORD *)bits + (size_t)w * h);
        for (DWORD &p : shot.pixels)
            p &= 0x00FFFFFF;
        SelectObject(memory, old);
    }
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(memory);
    return ok;
}

static Shot CaptureScreen()
{
    Shot shot;
    HDC screen = GetDC(nullptr);
    CaptureArea(screen, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), shot);
    ReleaseDC(nullptr, screen);
    return shot;
}

static bool WriteBmp(const Shot &shot, const char *path)
{
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return false;
    DWORD imageSize = (DWORD)shot.w * shot.h * 4;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + imageSize;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = shot.w;
    info.biHeight = -shot.h;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    std::fwrite(&file, sizeof file, 1, f);
    std::fwrite(&info, sizeof info, 1, f);
    std::fwrite(shot.pixels.data(), 4, shot.pixels.size(), f);
    std::fclose(f);
    return true;
}

static void SaveScreenshot(const char *why)
{
    const char *dir = std::getenv("OV_SHOTS");
    if (!dir || !*dir)
        return;
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%s\\%s-%s-%d.bmp", dir, CheckName, why, ++ShotCount);
    if (WriteBmp(CaptureScreen(), path))
        std::printf("  screenshot: %s\n", path);
}

static void ExpectPixel(const char *name, const Shot &shot, int x, int y, DWORD rgb)
{
    DWORD seen = shot.At(x, y);
    char expected[64];
    std::snprintf(expected, sizeof expected, "RGB (%lu, %lu, %lu) at (%d, %d)", rgb >> 16,
                  (rgb >> 8) & 255, rgb & 255, x, y);
    Report(seen == rgb, name, expected, "RGB (%lu, %lu, %lu)", seen >> 16, (seen >> 8) & 255,
           seen & 255);
}

// The icon with the given id from the program's resources, drawn 16 x 16.
// Pixels that differ between a black and a white background are transparent.
struct IconPicture {
    bool loaded = false;
    DWORD pixels[16][16];
    bool opaque[16][16];
};

static IconPicture LoadProgramIcon(int id)
{
    IconPicture picture;
    HMODULE module = LoadLibraryExA(std::getenv("OV_PROGRAM"), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return picture;
    HICON icon = (HICON)LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, 0);
    if (icon) {
        Shot onBlack, onWhite;
        HDC screen = GetDC(nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            HDC memory = CreateCompatibleDC(screen);
            HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
            HGDIOBJ old = SelectObject(memory, bitmap);
            RECT all = {0, 0, 16, 16};
            FillRect(memory, &all, (HBRUSH)GetStockObject(pass ? WHITE_BRUSH : BLACK_BRUSH));
            DrawIconEx(memory, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
            CaptureArea(memory, 0, 0, 16, 16, pass ? onWhite : onBlack);
            SelectObject(memory, old);
            DeleteObject(bitmap);
            DeleteDC(memory);
        }
        ReleaseDC(nullptr, screen);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                picture.pixels[y][x] = onBlack.At(x, y);
                picture.opaque[y][x] = onBlack.At(x, y) == onWhite.At(x, y);
            }
        picture.loaded = true;
        DestroyIcon(icon);
    }
    FreeLibrary(module);
    return picture;
}

// The tray picture of a quadrant: each layout's pictures count down from the
// id of its cell (0,0), in row-major order.
static int GridIconId(int rows, int columns, int column, int row)
{
    static const int firstIds[3][3] = {
        {IDI_TURNED_OFF, 18, 24}, {16, 28, 14}, {21, 8, IDI_GRID_LAST}};
    int first = firstIds[rows - 1][columns - 1];
    return first == IDI_TURNED_OFF ? first : first - (row * columns + column);
}

static bool PictureAt(const Shot &shot, const IconPicture &picture, int x0, int y0)
{
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (picture.opaque[y][x] && shot.At(x0 + x, y0 + y) != picture.pixels[y][x])
                return false;
    return true;
}

// Looks for the icon's picture in the taskbar; returns its place or (-1, -1).
static POINT FindInTaskbar(const IconPicture &picture)
{
    POINT none = {-1, -1};
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (!taskbar || !picture.loaded)
        return none;
    RECT bar = WindowRectOf(taskbar);
    Shot shot = CaptureScreen();
    for (int y = bar.top; y <= bar.bottom - 16; ++y)
        for (int x = bar.left; x <= bar.right - 16; ++x)
            if (PictureAt(shot, picture, x, y))
                return POINT{x, y};
    return none;
}

// --- The registry ------------------------------------------------------------

static void DeleteKeyTree(HKEY root, const char *path)
{
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        char name[256];
        for (;;) {
            DWORD length = sizeof name;
            if (RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            std::string child = std::string(path) + "\\" + name;
            DeleteKeyTree(root, child.c_str());
        }
        RegCloseKey(key);
    }
    RegDeleteKeyA(root, path);
}

static void ResetSettings()
{
    DeleteKeyTree(HKEY_CURRENT_USER, SETTINGS_KEY);
}

static bool ReadDword(const char *name, DWORD *value, DWORD *type)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = sizeof *value;
    LONG rc = RegQueryValueExA(key, name, nullptr, type, (BYTE *)value, &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && size == 4;
}

static void WriteDword(const char *name, DWORD value)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(key, name, 0, REG_DWORD, (const BYTE *)&value, 4);
        RegCloseKey(key);
    }
}

static const char *const SettingNames[] = {
    "xLeftRelativePosition",
    "xRightRelativePosition",
    "yTopRelativePosition",
    "yBottomRelativePosition",
    "BackgroundColor",
    "GridColor",
    "BoxColor",
    "OutlineColor",
    "AQBackColor",
    "AQLineColor",
    "AQLineType",
    "CustomColor0",
    "CustomColor1",
    "CustomColor2",
    "CustomColor3",
    "CustomColor4",
    "CustomColor5",
    "CustomColor6",
    "CustomColor7",
    "CustomColor8",
    "CustomColor9",
    "CustomColor10",
    "CustomColor11",
    "CustomColor12",
    "CustomColor13",
    "CustomColor14",
    "CustomColor15",
    "Version",
    "AQSSensitivity",
    "AQSOn",
    "ToolTipsOn",
    "ToolTipDelay",
    "Rows",
    "Columns",
    "StartSeen",
    "SwitchToActive",
    "AlwaysOnTop",
    "Wrapping",
    "HotkeysOn",
};

// --- The program's dialogs and menus -----------------------------------------

struct ChildTexts {
    std::vector<std::string> texts;
};

static BOOL CALLBACK CollectText(HWND child, LPARAM param)
{
    char text[256] = "";
    GetWindowTextA(child, text, sizeof text);
    ((ChildTexts *)param)->texts.push_back(text);
    return TRUE;
}

struct TitleArgs {
    const char *title;
    DWORD pid;
    HWND found;
};

static BOOL CALLBACK FindByTitle(HWND window, LPARAM param)
{
    TitleArgs *args = (TitleArgs *)param;
    char text[256] = "";
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    GetWindowTextA(window, text, sizeof text);
    if (pid == args->pid && std::strcmp(text, args->title) == 0 && IsWindowVisible(window)) {
        args->found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible top-level window of the program by its caption.
static HWND FindProgramWindowByTitle(const char *title)
{
    TitleArgs args = {title, ProgramPid(), nullptr};
    EnumWindows(FindByTitle, (LPARAM)&args);
    return args.found;
}

static BOOL CALLBACK FindVisibleMenu(HWND window, LPARAM param)
{
    char cls[16] = "";
    GetClassNameA(window, cls, sizeof cls);
    if (std::strcmp(cls, "#32768") == 0 && IsWindowVisible(window)) {
        *(HWND *)param = window;
        return FALSE;
    }
    return TRUE;
}

// The popup menu open at the moment, if any.
static HWND OpenMenu()
{
    HWND menu = nullptr;
    EnumWindows(FindVisibleMenu, (LPARAM)&menu);
    return menu;
}

// --- The pager's place -------------------------------------------------------

// The pager's client area in screen coordinates.
static RECT PagerClientOnScreen()
{
    HWND pager = PagerWindow();
    RECT client = {};
    GetClientRect(pager, &client);
    POINT origin = {0, 0};
    ClientToScreen(pager, &origin);
    OffsetRect(&client, origin.x, origin.y);
    return client;
}

// Starts once to have the whole key written, then puts the pager at the
// given outer rectangle for the next start, large enough to read patterns.
static void StoreLargePager()
{
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    WriteDword("xLeftRelativePosition", (DWORD)(100 * 2048 / sw));
    WriteDword("xRightRelativePosition", (DWORD)(420 * 2048 / sw));
    WriteDword("yTopRelativePosition", (DWORD)(60 * 2048 / sh));
    WriteDword("yBottomRelativePosition", (DWORD)(300 * 2048 / sh));
}

// --- The cursor and the mouse ------------------------------------------------

// Wine's desktop process hands each X pointer warp back as mouse input a
// moment later, so GetCursorPos can give an earlier warp's place for a while;
// the last warp's comes in last. Puts the cursor at (x, y) and waits until it
// reads back there, before and after a round trip to the desktop's process
// (which then has handed back what it had).
static bool PutCursor(int x, int y, DWORD waitMs = 2000)
{
    auto there = [&] {
        POINT p = {};
        GetCursorPos(&p);
        return p.x == x && p.y == y;
    };
    SetCursorPos(x, y);
    WaitFor(waitMs, there);
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(GetDesktopWindow(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer);
    return WaitFor(waitMs, there);
}

// Slides the cursor along a screen edge, one pixel per step, until pred
// holds or ms have passed. x stays fixed; y walks from y0.
template <class Pred> static bool SlideAlongEdge(int x, int y0, DWORD ms, Pred pred)
{
    DWORD start = GetTickCount();
    int y = y0;
    while (GetTickCount() - start < ms) {
        SetCursorPos(x, y++);
        if (WaitFor(40, pred))
            return true;
    }
    return WaitFor(300, pred);
}

// Holds the cursor still at (x, y) for ms, or until pred holds.
template <class Pred> static bool HoldAt(int x, int y, DWORD ms, Pred pred)
{
    SetCursorPos(x, y);
    return WaitFor(ms, pred);
}

// Real mouse input at (x, y) in screen pixels, as the user would make it:
// the position goes with each event, since Wine may not yet know of the
// latest SetCursorPos when a button event without one comes.
static void MouseInput(int x, int y, DWORD buttonFlags)
{
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttonFlags;
    input.mi.dx = (LONG)(((long long)x * 65535 + (sw - 1) / 2) / (sw - 1));
    input.mi.dy = (LONG)(((long long)y * 65535 + (sh - 1) / 2) / (sh - 1));
    SendInput(1, &input, sizeof input);
    Pump(80);
}

static void MouseTo(int x, int y)
{
    MouseInput(x, y, 0);
}

static void ClickAt(int x, int y)
{
    PutCursor(x, y);
    MouseInput(x, y, MOUSEEVENTF_LEFTDOWN);
    MouseInput(x, y, MOUSEEVENTF_LEFTUP);
}
