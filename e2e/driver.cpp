// ovdriver.exe: the end-to-end driver. Each subcommand is one check of the
// running program, made only through what any other program could see: its
// window classes, messages posted to its windows, the cursor, the registry
// and the screen's pixels. The driver stages its own top-level windows and
// starts ostrelVOV.exe itself, so one process sees the whole story.
//
// Prints "PASS name: expected ...; saw ..." / "FAIL ..." / "SKIP name: why"
// lines and exits 1 when a check failed. Environment:
//   OV_PROGRAM  Windows path of ostrelVOV.exe
//   OV_SHOTS    folder for the screenshots of failed checks (optional)
#include <windows.h>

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
#define SETTINGS_KEY "SOFTWARE\\Ostrel Inc.\\Ostrel Virtual Window Manager"

static const UINT TrayMessage = 1526;
static const UINT TrayId = 666;

// --- Reporting ---------------------------------------------------------------

static int Failures = 0;
static int ShotCount = 0;
static const char *CheckName = "";

static void SaveScreenshot(const char *why);

static void Report(bool ok, const char *name, const char *expected, const char *format, ...) {
    char saw[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(saw, sizeof saw, format, args);
    va_end(args);
    std::printf("%s %s.%s: expected %s; saw %s\n", ok ? "PASS" : "FAIL", CheckName, name, expected, saw);
    std::fflush(stdout);
    if (!ok) {
        ++Failures;
        SaveScreenshot(name);
    }
}

[[maybe_unused]] static void Skip(const char *name, const char *why) {
    std::printf("SKIP %s.%s: %s\n", CheckName, name, why);
    std::fflush(stdout);
}

// --- The program under test --------------------------------------------------

static PROCESS_INFORMATION Program = {};
static bool ProgramRunning = false;

static DWORD ProgramPid() { return ProgramRunning ? Program.dwProcessId : 0; }

// A top-level window of the program by class name.
static HWND ProgramWindow(const char *className) {
    if (!ProgramRunning) return nullptr;
    return FindClassOf(className, Program.dwProcessId);
}

static HWND MainWindow() { return ProgramWindow(MAIN_CLASS); }
static HWND PagerWindow() { return ProgramWindow(PAGER_CLASS); }

static bool ProgramEnded(DWORD waitMs) {
    return WaitFor(waitMs, [] { return WaitForSingleObject(Program.hProcess, 0) == WAIT_OBJECT_0; });
}

// Starts ostrelVOV.exe and waits until its main window exists and its pager
// (when one is expected) has had time for its first ticks.
static bool StartProgram() {
    const char *path = std::getenv("OV_PROGRAM");
    if (!path || !*path) {
        Report(false, "start", "OV_PROGRAM set", "it is not set");
        return false;
    }
    char commandLine[MAX_PATH + 4];
    std::snprintf(commandLine, sizeof commandLine, "\"%s\"", path);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &Program)) {
        Report(false, "start", "the program starts", "CreateProcess error %lu for %s", GetLastError(), path);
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

static BOOL CALLBACK CollectDialog(HWND window, LPARAM param) {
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

// Posts WM_CLOSE to the main window; returns the exit code, or -1 when the
// process did not end within waitMs. A message box or dialog still open at
// that point was not asked for by the check: an error the program reported.
static long CloseProgram(DWORD waitMs) {
    if (!ProgramRunning) return -1;
    DialogArgs dialogs = {Program.dwProcessId, ""};
    EnumWindows(CollectDialog, (LPARAM)&dialogs);
    if (!dialogs.found.empty())
        Report(false, "no-dialog", "no dialog or message box open", "%s", dialogs.found.c_str());
    HWND main = MainWindow();
    if (main) PostMessageA(main, WM_CLOSE, 0, 0);
    if (!ProgramEnded(waitMs)) return -1;
    DWORD code = 0;
    GetExitCodeProcess(Program.hProcess, &code);
    CloseHandle(Program.hProcess);
    CloseHandle(Program.hThread);
    ProgramRunning = false;
    return (long)code;
}

// Whatever happened in a check, the next one starts without the program.
static void KillProgram() {
    if (!ProgramRunning) return;
    if (WaitForSingleObject(Program.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(Program.hProcess, 99);
        WaitForSingleObject(Program.hProcess, 5000);
    }
    CloseHandle(Program.hProcess);
    CloseHandle(Program.hThread);
    ProgramRunning = false;
}

static void PostCommand(int id) { PostMessageA(MainWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

static void PostTray(UINT mouseMessage) { PostMessageA(MainWindow(), TrayMessage, TrayId, mouseMessage); }

// --- Staged windows ----------------------------------------------------------

static std::vector<HWND> Staged;

static void RegisterStageClass() {
    static bool done = false;
    if (done) return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = STAGE_CLASS;
    RegisterClassA(&wc);
    done = true;
}

// A plain overlapped window at (x, y). Windows outside quadrant (0,0) are
// shown without activation, so the foreground window stays where the
// program starts.
static HWND StageWindow(const char *caption, int x, int y, int w, int h, bool activate) {
    RegisterStageClass();
    HWND window = CreateWindowExA(0, STAGE_CLASS, caption, WS_OVERLAPPEDWINDOW, x, y, w, h, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) return nullptr;
    ShowWindow(window, activate ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE);
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateWindow(window);
    Staged.push_back(window);
    return window;
}

static void DestroyStaged() {
    for (HWND window : Staged) DestroyWindow(window);
    Staged.clear();
    Pump(50);
}

static POINT WindowAt(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return POINT{r.left, r.top};
}

static bool WindowIsAt(HWND window, int x, int y) {
    POINT p = WindowAt(window);
    return p.x == x && p.y == y;
}

// Waits until the window stands at (x, y), then reports.
static void ExpectWindowAt(const char *name, HWND window, int x, int y, DWORD waitMs) {
    WaitFor(waitMs, [&] { return WindowIsAt(window, x, y); });
    POINT p = WindowAt(window);
    char expected[64];
    std::snprintf(expected, sizeof expected, "window at (%d, %d)", x, y);
    Report(p.x == x && p.y == y, name, expected, "(%ld, %ld)", p.x, p.y);
}

// --- The pager ---------------------------------------------------------------

static RECT WindowRectOf(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

// A right press and release on cell (column, row) of a grid of the given size.
static void RightClickCell(int column, int row, int columns, int rows) {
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
    DWORD At(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0xFF000000;
        return pixels[(size_t)y * w + x];
    }
};

static DWORD Rgb(int r, int g, int b) { return ((DWORD)r << 16) | ((DWORD)g << 8) | (DWORD)b; }

static bool CaptureArea(HDC source, int x, int y, int w, int h, Shot &shot) {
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
        for (DWORD &p : shot.pixels) p &= 0x00FFFFFF;
        SelectObject(memory, old);
    }
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memory);
    return ok;
}

static Shot CaptureScreen() {
    Shot shot;
    HDC screen = GetDC(nullptr);
    CaptureArea(screen, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), shot);
    ReleaseDC(nullptr, screen);
    return shot;
}

static bool WriteBmp(const Shot &shot, const char *path) {
    FILE *f = std::fopen(path, "wb");
    if (!f) return false;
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

static void SaveScreenshot(const char *why) {
    const char *dir = std::getenv("OV_SHOTS");
    if (!dir || !*dir) return;
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%s\\%s-%s-%d.bmp", dir, CheckName, why, ++ShotCount);
    if (WriteBmp(CaptureScreen(), path)) std::printf("  screenshot: %s\n", path);
}

static void ExpectPixel(const char *name, const Shot &shot, int x, int y, DWORD rgb) {
    DWORD seen = shot.At(x, y);
    char expected[64];
    std::snprintf(expected, sizeof expected, "RGB (%lu, %lu, %lu) at (%d, %d)", rgb >> 16, (rgb >> 8) & 255,
                  rgb & 255, x, y);
    Report(seen == rgb, name, expected, "RGB (%lu, %lu, %lu)", seen >> 16, (seen >> 8) & 255, seen & 255);
}

// The icon with the given id from the program's resources, drawn 16 x 16.
// Pixels that differ between a black and a white background are transparent.
struct IconPicture {
    bool loaded = false;
    DWORD pixels[16][16];
    bool opaque[16][16];
};

static IconPicture LoadProgramIcon(int id) {
    IconPicture picture;
    HMODULE module = LoadLibraryExA(std::getenv("OV_PROGRAM"), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return picture;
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
static int GridIconId(int rows, int columns, int column, int row) {
    static const int firstIds[3][3] = {{IDI_TURNED_OFF, 18, 24}, {16, 28, 14}, {21, 8, IDI_GRID_LAST}};
    int first = firstIds[rows - 1][columns - 1];
    return first == IDI_TURNED_OFF ? first : first - (row * columns + column);
}

static bool PictureAt(const Shot &shot, const IconPicture &picture, int x0, int y0) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (picture.opaque[y][x] && shot.At(x0 + x, y0 + y) != picture.pixels[y][x]) return false;
    return true;
}

// Looks for the icon's picture in the taskbar; returns its place or (-1, -1).
static POINT FindInTaskbar(const IconPicture &picture) {
    POINT none = {-1, -1};
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (!taskbar || !picture.loaded) return none;
    RECT bar = WindowRectOf(taskbar);
    Shot shot = CaptureScreen();
    for (int y = bar.top; y <= bar.bottom - 16; ++y)
        for (int x = bar.left; x <= bar.right - 16; ++x)
            if (PictureAt(shot, picture, x, y)) return POINT{x, y};
    return none;
}

// --- The registry ------------------------------------------------------------

static void DeleteKeyTree(HKEY root, const char *path) {
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        char name[256];
        for (;;) {
            DWORD length = sizeof name;
            if (RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            std::string child = std::string(path) + "\\" + name;
            DeleteKeyTree(root, child.c_str());
        }
        RegCloseKey(key);
    }
    RegDeleteKeyA(root, path);
}

static void ResetSettings() { DeleteKeyTree(HKEY_CURRENT_USER, SETTINGS_KEY); }

static bool ReadDword(const char *name, DWORD *value, DWORD *type) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD size = sizeof *value;
    LONG rc = RegQueryValueExA(key, name, nullptr, type, (BYTE *)value, &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && size == 4;
}

static void WriteDword(const char *name, DWORD value) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        RegSetValueExA(key, name, 0, REG_DWORD, (const BYTE *)&value, 4);
        RegCloseKey(key);
    }
}

static const char *const SettingNames[] = {
    "xLeftRelativePosition", "xRightRelativePosition", "yTopRelativePosition", "yBottomRelativePosition",
    "BackgroundColor", "GridColor", "BoxColor", "OutlineColor", "AQBackColor", "AQLineColor", "AQLineType",
    "CustomColor0", "CustomColor1", "CustomColor2", "CustomColor3", "CustomColor4", "CustomColor5",
    "CustomColor6", "CustomColor7", "CustomColor8", "CustomColor9", "CustomColor10", "CustomColor11",
    "CustomColor12", "CustomColor13", "CustomColor14", "CustomColor15", "Version", "AQSSensitivity", "AQSOn",
    "ToolTipsOn", "ToolTipDelay", "Rows", "Columns", "StartSeen", "SwitchToActive", "AlwaysOnTop", "Wrapping",
    "HotkeysOn",
};

// --- Checks ------------------------------------------------------------------

static std::string ReadProgramFile() {
    std::string bytes;
    FILE *f = std::fopen(std::getenv("OV_PROGRAM") ? std::getenv("OV_PROGRAM") : "", "rb");
    if (!f) return bytes;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// A 32-bit GUI executable that imports only DLLs of the system.
static void CheckExecutable() {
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
    Report(nt->FileHeader.Machine == 0x14c, "machine", "0x14c (i386)", "0x%x", nt->FileHeader.Machine);
    Report(nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC, "pe32", "optional header 0x10b", "0x%x",
           nt->OptionalHeader.Magic);
    Report(nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI, "subsystem", "2 (Windows GUI)", "%u",
           nt->OptionalHeader.Subsystem);

    const IMAGE_SECTION_HEADER *sections =
        (const IMAGE_SECTION_HEADER *)((const char *)&nt->OptionalHeader + nt->FileHeader.SizeOfOptionalHeader);
    auto offsetOf = [&](DWORD rva) -> size_t {
        for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER &s = sections[i];
            DWORD size = s.Misc.VirtualSize > s.SizeOfRawData ? s.Misc.VirtualSize : s.SizeOfRawData;
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + size)
                return (size_t)(rva - s.VirtualAddress + s.PointerToRawData);
        }
        return (size_t)-1;
    };
    static const char *const systemDlls[] = {"kernel32.dll", "user32.dll", "gdi32.dll",  "shell32.dll",
                                             "comdlg32.dll", "advapi32.dll", "msvcrt.dll", "comctl32.dll",
                                             "ntdll.dll"};
    DWORD importRva = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    size_t at = offsetOf(importRva);
    std::string all, foreign;
    while (at != (size_t)-1 && at + sizeof(IMAGE_IMPORT_DESCRIPTOR) <= file.size()) {
        const IMAGE_IMPORT_DESCRIPTOR *d = (const IMAGE_IMPORT_DESCRIPTOR *)(file.data() + at);
        if (d->Name == 0) break;
        size_t nameAt = offsetOf(d->Name);
        if (nameAt >= file.size()) break;
        std::string name(file.data() + nameAt, strnlen(file.data() + nameAt, file.size() - nameAt));
        all += (all.empty() ? "" : " ") + name;
        bool known = false;
        for (const char *dll : systemDlls) known = known || lstrcmpiA(dll, name.c_str()) == 0;
        if (!known) foreign += (foreign.empty() ? "" : " ") + name;
        at += sizeof(IMAGE_IMPORT_DESCRIPTOR);
    }
    Report(!all.empty() && foreign.empty(), "imports", "only system DLLs", "%s%s%s", all.c_str(),
           foreign.empty() ? "" : "; not of the system: ", foreign.c_str());
}

// Start-up and Quit: the hidden main window exists, WM_CLOSE ends the
// process with exit code 0.
static void CheckSpine() {
    ResetSettings();
    if (!StartProgram()) return;
    HWND main = MainWindow();
    Report(main != nullptr, "main-window", "a window of class \"" MAIN_CLASS "\"", main ? "one" : "none");
    char title[128] = "";
    GetWindowTextA(main, title, sizeof title);
    Report(std::strcmp(title, MAIN_CLASS) == 0, "main-title", "\"" MAIN_CLASS "\"", "\"%s\"", title);
    Report(!IsWindowVisible(main), "main-hidden", "not visible", IsWindowVisible(main) ? "visible" : "hidden");
    DWORD start = GetTickCount();
    long code = CloseProgram(5000);
    Report(code == 0, "close", "exit code 0 within 5 s after WM_CLOSE", code < 0 ? "still running" : "exit code %ld after %lu ms",
           code, GetTickCount() - start);
}

// Quit gathers every window onto the visible screen, each keeping its place
// inside its own quadrant.
static void CheckGatherOnQuit() {
    ResetSettings();
    HWND right = StageWindow("Right quadrant", 700, 100, 200, 150, false);
    HWND below = StageWindow("Lower quadrant", 150, 600, 200, 100, false);
    HWND home = StageWindow("Home quadrant", 100, 120, 200, 150, true);
    if (!StartProgram()) return;
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    ExpectWindowAt("right", right, 60, 100, 3000);
    ExpectWindowAt("below", below, 150, 120, 3000);
    ExpectWindowAt("home", home, 100, 120, 3000);
}

// Default pager: visible, topmost, at its default place for 640 x 480.
static void CheckPagerDefaults() {
    ResetSettings();
    if (!StartProgram()) return;
    HWND pager = PagerWindow();
    Report(pager != nullptr, "exists", "a window of class \"" PAGER_CLASS "\"", pager ? "one" : "none");
    if (!pager) return;
    Report(IsWindowVisible(pager) != 0, "visible", "visible", IsWindowVisible(pager) ? "visible" : "hidden");
    LONG ex = GetWindowLongA(pager, GWL_EXSTYLE);
    Report((ex & WS_EX_TOPMOST) != 0, "topmost", "WS_EX_TOPMOST", "extended style 0x%lx", ex);
    RECT r = WindowRectOf(pager);
    Report(r.left == 583 && r.top == 12 && r.right == 633 && r.bottom == 52, "rect", "(583, 12)-(633, 52)",
           "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
    HWND owner = GetWindow(pager, GW_OWNER);
    Report(owner == MainWindow(), "owner", "owned by the main window", owner == MainWindow() ? "it is" : "it is not");
    CloseProgram(5000);
}

// A right click on a cell of the pager switches there: every window moves by
// the quadrant difference times the screen size.
static void CheckPagerSwitch() {
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    RightClickCell(1, 1, 2, 2);
    ExpectWindowAt("to-1-1", probe, -540, -380, 2000);
    RightClickCell(0, 1, 2, 2);
    ExpectWindowAt("to-0-1", probe, 100, -380, 2000);
    RightClickCell(0, 0, 2, 2);
    ExpectWindowAt("to-0-0", probe, 100, 100, 2000);
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
}

// The pager's pixels: background colour, the active cell in grey.
static void CheckPagerPaint() {
    ResetSettings();
    if (!StartProgram() || !PagerWindow()) return;
    HWND pager = PagerWindow();
    RECT client = {};
    GetClientRect(pager, &client);
    POINT origin = {0, 0};
    ClientToScreen(pager, &origin);
    // Cell centres, well away from the grid lines and the active outline.
    int cx0 = origin.x + client.right / 4, cy0 = origin.y + client.bottom / 4;
    int cx1 = origin.x + 3 * client.right / 4, cy1 = origin.y + 3 * client.bottom / 4;
    const DWORD active = Rgb(192, 192, 192), background = Rgb(115, 215, 245);
    // The paint comes in the program's own time: the screen is read until it
    // shows the expected picture, or for 3 s.
    Shot shot;
    WaitFor(3000, [&] {
        shot = CaptureScreen();
        return shot.At(cx0, cy0) == active && shot.At(cx1, cy0) == background && shot.At(cx1, cy1) == background;
    });
    ExpectPixel("active-cell", shot, cx0, cy0, active);
    ExpectPixel("background-1-0", shot, cx1, cy0, background);
    ExpectPixel("background-1-1", shot, cx1, cy1, background);
    RightClickCell(1, 1, 2, 2);
    WaitFor(3000, [&] {
        shot = CaptureScreen();
        return shot.At(cx1, cy1) == active && shot.At(cx0, cy0) == background;
    });
    ExpectPixel("active-after-switch", shot, cx1, cy1, active);
    ExpectPixel("background-after-switch", shot, cx0, cy0, background);
    CloseProgram(5000);
}

// Wine's desktop process hands each X pointer warp back as mouse input a
// moment later, so GetCursorPos can give an earlier warp's place for a while;
// the last warp's comes in last. Puts the cursor at (x, y) and waits until it
// reads back there, before and after a round trip to the desktop's process
// (which then has handed back what it had).
static bool PutCursor(int x, int y, DWORD waitMs = 2000) {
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

// The cursor slid along the left edge of quadrant (1,0) switches to (0,0);
// a switch at the edge lands the cursor just inside the opposite edge.
static void CheckEdgeSwitch() {
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    PutCursor(320, 240);
    RightClickCell(1, 0, 2, 2);
    ExpectWindowAt("to-1-0", probe, -540, 100, 2000);
    // The default dwell is three 100 ms ticks with the cursor moving; a
    // loaded machine delays WM_TIMER, so the bound here only catches a switch
    // that does not come. The tick counts are checked on the host.
    DWORD start = GetTickCount();
    bool back = false;
    int y = 200;
    while (GetTickCount() - start < 5000) {
        SetCursorPos(0, y++);
        Pump(30);
        if (WindowIsAt(probe, 100, 100)) {
            back = true;
            break;
        }
    }
    DWORD took = GetTickCount() - start;
    Report(back, "switch", "back in (0,0) while sliding along the left edge", back ? "after %lu ms" : "no switch in %lu ms",
           took);

    // Where the switch put the cursor is read after a single warp: while
    // sliding, our next warp may come after the program's. Speedy switches
    // on the first tick at the edge; without wrapping a late read of our own
    // warp at the left edge of (0,0) leads nowhere.
    PostCommand(CMD_SENSITIVITY_SPEEDY);
    PostCommand(CMD_WRAPPING);
    PutCursor(320, 240);
    RightClickCell(1, 0, 2, 2);
    ExpectWindowAt("speedy-to-1-0", probe, -540, 100, 2000);
    PutCursor(0, 300);
    back = WaitFor(5000, [&] { return WindowIsAt(probe, 100, 100); });
    Report(back, "speedy-switch", "back in (0,0) with the cursor resting at the left edge", back ? "yes" : "no");
    POINT cursor = {};
    WaitFor(2000, [&] { GetCursorPos(&cursor); return cursor.x == 638 && cursor.y == 300; });
    Report(back && cursor.x == 638 && cursor.y == 300, "cursor", "cursor put at (638, 300)", "(%ld, %ld)", cursor.x,
           cursor.y);
    PutCursor(320, 240);
    CloseProgram(5000);
}

// A window of another quadrant made foreground brings its quadrant in.
static void CheckFollowForeground() {
    ResetSettings();
    HWND distant = StageWindow("Far window", 800, 150, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    // The program follows when a tick sees a new foreground window, to the
    // quadrant of the window then on top. Raised first without activation,
    // the far window is on top before the foreground changes, so whichever
    // tick sees the change sees both. (Under Wine's desktop activation alone
    // does not raise a window, as a click would.)
    SetWindowPos(distant, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetForegroundWindow(distant);
    bool followed = WaitFor(5000, [&] { return WindowIsAt(distant, 160, 150); });
    Report(GetForegroundWindow() == distant, "foreground", "the far window in the foreground",
           GetForegroundWindow() == probe ? "the probe" : GetForegroundWindow() == distant ? "it" : "another");
    POINT p = WindowAt(distant);
    Report(followed, "far", "window at (160, 150)", "(%ld, %ld)", p.x, p.y);
    ExpectWindowAt("probe", probe, -540, 100, 3000);
    CloseProgram(5000);
}

// The tray picture: the 2 x 2 grid with the active cell marked, following a
// switch.
static void CheckTrayIcon() {
    ResetSettings();
    if (!StartProgram() || !PagerWindow()) return;
    IconPicture cell00 = LoadProgramIcon(GridIconId(2, 2, 0, 0));
    IconPicture cell11 = LoadProgramIcon(GridIconId(2, 2, 1, 1));
    Report(cell00.loaded && cell11.loaded, "icons", "icons 28 and 25 in the executable",
           cell00.loaded && cell11.loaded ? "both" : "missing");
    POINT at = {-1, -1};
    WaitFor(2000, [&] { return (at = FindInTaskbar(cell00)).x >= 0; });
    Report(at.x >= 0, "cell-0-0", "picture 28 in the taskbar", at.x >= 0 ? "at (%ld, %ld)" : "not found", at.x, at.y);
    RightClickCell(1, 1, 2, 2);
    WaitFor(2000, [&] { return (at = FindInTaskbar(cell11)).x >= 0; });
    Report(at.x >= 0, "cell-1-1", "picture 25 after switching to (1,1)", at.x >= 0 ? "at (%ld, %ld)" : "not found", at.x,
           at.y);
    POINT old = FindInTaskbar(cell00);
    Report(old.x < 0, "cell-0-0-gone", "picture 28 no longer shown", old.x < 0 ? "gone" : "still at (%ld, %ld)", old.x,
           old.y);
    CloseProgram(5000);
}

// A left click on the tray icon hides the pager, the next one shows it.
static void CheckTrayToggle() {
    ResetSettings();
    if (!StartProgram() || !PagerWindow()) return;
    HWND pager = PagerWindow();
    PostTray(WM_LBUTTONDOWN);
    WaitFor(3000, [&] { return !IsWindowVisible(pager); });
    Report(!IsWindowVisible(pager), "hide", "pager hidden", IsWindowVisible(pager) ? "visible" : "hidden");
    PostTray(WM_LBUTTONUP);
    PostTray(WM_LBUTTONDOWN);
    WaitFor(3000, [&] { return IsWindowVisible(pager) != 0; });
    Report(IsWindowVisible(pager) != 0, "show", "pager visible again", IsWindowVisible(pager) ? "visible" : "hidden");
    CloseProgram(5000);
}

// Turn Off gathers the windows and takes the pager away; Turn On brings it
// back.
static void CheckTurnOffOn() {
    ResetSettings();
    HWND right = StageWindow("Right quadrant", 700, 100, 200, 150, false);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    RightClickCell(1, 1, 2, 2);
    ExpectWindowAt("switched", probe, -540, -380, 2000);
    PostCommand(CMD_TURN_ON_OFF);
    WaitFor(2000, [] { HWND p = PagerWindow(); return !p || !IsWindowVisible(p); });
    HWND pager = PagerWindow();
    Report(!pager || !IsWindowVisible(pager), "off-pager", "no pager shown", pager ? "a visible pager" : "none");
    ExpectWindowAt("off-probe", probe, 100, 100, 2000);
    ExpectWindowAt("off-right", right, 60, 100, 3000);
    IconPicture off = LoadProgramIcon(IDI_TURNED_OFF);
    POINT at = {-1, -1};
    WaitFor(2000, [&] { return (at = FindInTaskbar(off)).x >= 0; });
    Report(at.x >= 0, "off-icon", "picture 301 in the taskbar", at.x >= 0 ? "at (%ld, %ld)" : "not found", at.x, at.y);
    PostCommand(CMD_TURN_ON_OFF);
    WaitFor(2000, [] { HWND p = PagerWindow(); return p && IsWindowVisible(p); });
    pager = PagerWindow();
    Report(pager && IsWindowVisible(pager), "on-pager", "the pager shown again", pager ? "exists" : "none");
    RightClickCell(1, 0, 2, 2);
    ExpectWindowAt("on-switch", probe, -540, 100, 2000);
    CloseProgram(5000);
}

struct ChildTexts {
    std::vector<std::string> texts;
};

static BOOL CALLBACK CollectText(HWND child, LPARAM param) {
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

static BOOL CALLBACK FindByTitle(HWND window, LPARAM param) {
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
static HWND FindProgramWindowByTitle(const char *title) {
    TitleArgs args = {title, ProgramPid(), nullptr};
    EnumWindows(FindByTitle, (LPARAM)&args);
    return args.found;
}

// "About..." opens centred on the screen with its texts; OK closes it.
static void CheckAbout() {
    ResetSettings();
    if (!StartProgram()) return;
    PostCommand(CMD_ABOUT);
    HWND dialog = nullptr;
    WaitFor(3000, [&] { return (dialog = FindProgramWindowByTitle("About...")) != nullptr; });
    Report(dialog != nullptr, "opens", "a visible window \"About...\"", dialog ? "one" : "none");
    if (!dialog) return;
    Pump(200);
    RECT client = {}, outer = WindowRectOf(dialog);
    GetClientRect(dialog, &client);
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int left = sw / 2 - client.right / 2, top = sh / 2 - client.bottom / 2;
    char expected[64];
    std::snprintf(expected, sizeof expected, "top-left (%d, %d)", left, top);
    Report(outer.left == left && outer.top == top, "centred", expected, "(%ld, %ld), client %ldx%ld", outer.left,
           outer.top, client.right, client.bottom);
    ChildTexts children;
    EnumChildWindows(dialog, CollectText, (LPARAM)&children);
    auto has = [&](const char *text) {
        for (const std::string &t : children.texts)
            if (t == text) return true;
        return false;
    };
    std::string all;
    for (const std::string &t : children.texts) all += "\"" + t + "\" ";
    Report(has("The Ostrel Virtual Window Manager"), "name", "\"The Ostrel Virtual Window Manager\"", "%s",
           all.c_str());
    Report(has("Version 2.21"), "version", "\"Version 2.21\"", "%s", all.c_str());
    Report(has("OK"), "ok-button", "\"OK\"", "%s", all.c_str());
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    Pump(300);
    Report(IsWindow(dialog) && IsWindowVisible(dialog), "cancel", "still open after IDCANCEL",
           IsWindow(dialog) ? "open" : "closed");
    HWND ok = GetDlgItem(dialog, IDOK);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)ok);
    bool closed = WaitFor(2000, [&] { return !IsWindow(dialog); });
    Report(closed, "closes", "closed by OK", closed ? "closed" : "still open");
    Report(WaitForSingleObject(Program.hProcess, 0) == WAIT_TIMEOUT, "still-running", "the program runs on",
           "%s", WaitForSingleObject(Program.hProcess, 0) == WAIT_TIMEOUT ? "running" : "ended");
    CloseProgram(5000);
}

// The Quit command ends the program with exit code 0.
static void CheckQuitCommand() {
    ResetSettings();
    HWND right = StageWindow("Right quadrant", 700, 100, 200, 150, false);
    if (!StartProgram()) return;
    PostCommand(CMD_QUIT);
    DWORD start = GetTickCount();
    bool ended = ProgramEnded(5000);
    DWORD code = 99;
    if (ended) GetExitCodeProcess(Program.hProcess, &code);
    Report(ended && code == 0, "ends", "exit code 0 within 5 s", ended ? "exit code %lu after %lu ms" : "still running",
           code, GetTickCount() - start);
    ExpectWindowAt("gathered", right, 60, 100, 3000);
}

// First start writes the whole key; Quit adds "Sticky".
static void CheckSettingsFirstStart() {
    ResetSettings();
    if (!StartProgram()) return;
    std::string missing, wrongType;
    for (const char *name : SettingNames) {
        DWORD value = 0, type = 0;
        if (!ReadDword(name, &value, &type))
            missing += std::string(" ") + name;
        else if (type != REG_DWORD)
            wrongType += std::string(" ") + name;
    }
    Report(missing.empty() && wrongType.empty(), "values", "39 REG_DWORD values", "missing:%s; not REG_DWORD:%s",
           missing.empty() ? " none" : missing.c_str(), wrongType.empty() ? " none" : wrongType.c_str());
    HKEY key;
    DWORD count = 0;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                         nullptr);
        RegCloseKey(key);
    }
    Report(count == 39, "count", "39 values in the key", "%lu", count);
    struct Expect {
        const char *name;
        DWORD value;
    };
    static const Expect expects[] = {
        {"Version", 250},         {"xLeftRelativePosition", 1866}, {"xRightRelativePosition", 2026},
        {"yTopRelativePosition", 52}, {"yBottomRelativePosition", 222}, {"Rows", 2}, {"Columns", 2},
        {"StartSeen", 1},         {"AQSSensitivity", 2},           {"AQLineType", 2},
        {"BackgroundColor", 0xF5D773}, {"AQBackColor", 0xC0C0C0},  {"ToolTipDelay", 8},
        {"CustomColor0", 0xFFFFFF}, {"CustomColor14", 0x1F1F1F},
    };
    for (const Expect &e : expects) {
        DWORD value = 0, type = 0;
        bool ok = ReadDword(e.name, &value, &type);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%s = %lu", e.name, e.value);
        Report(ok && value == e.value, e.name, expected, ok ? "%lu" : "missing", value);
    }
    DWORD background = 0, custom15 = 1, type = 0;
    ReadDword("BackgroundColor", &background, &type);
    ReadDword("CustomColor15", &custom15, &type);
    Report(custom15 == background, "CustomColor15", "CustomColor15 = BackgroundColor", "0x%lx and 0x%lx", custom15,
           background);
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    HKEY sticky;
    bool hasSticky =
        RegOpenKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY "\\Sticky", 0, KEY_READ, &sticky) == ERROR_SUCCESS;
    if (hasSticky) RegCloseKey(sticky);
    Report(hasSticky, "sticky", "subkey \"Sticky\" after Quit", hasSticky ? "present" : "absent");
}

// A stored 3 x 3 grid with the pager hidden: it starts hidden, the tray shows
// it, and its cells reach two screens away.
static void CheckStoredGrid() {
    ResetSettings();
    if (!StartProgram()) return;
    CloseProgram(5000);
    WriteDword("Rows", 3);
    WriteDword("Columns", 3);
    WriteDword("StartSeen", 0);
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram()) return;
    HWND pager = PagerWindow();
    Report(pager && !IsWindowVisible(pager), "hidden", "a hidden pager", !pager ? "no pager" : IsWindowVisible(pager) ? "visible" : "hidden");
    IconPicture cell00 = LoadProgramIcon(GridIconId(3, 3, 0, 0));
    POINT at = {-1, -1};
    WaitFor(2000, [&] { return (at = FindInTaskbar(cell00)).x >= 0; });
    Report(at.x >= 0, "tray-3x3", "picture 37 in the taskbar", at.x >= 0 ? "at (%ld, %ld)" : "not found", at.x, at.y);
    PostTray(WM_LBUTTONDOWN);
    WaitFor(3000, [&] { return pager && IsWindowVisible(pager); });
    Report(pager && IsWindowVisible(pager), "shown", "the pager shown after a tray click", pager && IsWindowVisible(pager) ? "visible" : "hidden");
    RightClickCell(2, 2, 3, 3);
    ExpectWindowAt("to-2-2", probe, 100 - 1280, 100 - 960, 2000);
    CloseProgram(5000);
    DWORD seen = 9, type = 0;
    ReadDword("StartSeen", &seen, &type);
    Report(seen == 1, "saved-seen", "StartSeen = 1 saved after showing", "%lu", seen);
}

// Resting the cursor on a box shows the window's caption below the pager.
static void CheckTooltip() {
    ResetSettings();
    const char *caption = "Tooltip probe";
    HWND probe = StageWindow(caption, 100, 100, 300, 200, true);
    if (!StartProgram() || !PagerWindow()) return;
    HWND pager = PagerWindow();
    RECT pr = WindowRectOf(pager), client = {};
    GetClientRect(pager, &client);
    // The probe's box: its centre scaled into the pager.
    RECT wr = WindowRectOf(probe);
    int bx = (int)(((wr.left + wr.right) / 2) * (double)client.right / (2 * GetSystemMetrics(SM_CXSCREEN)));
    int by = (int)(((wr.top + wr.bottom) / 2) * (double)client.bottom / (2 * GetSystemMetrics(SM_CYSCREEN)));
    POINT screen = {bx, by};
    ClientToScreen(pager, &screen);
    PutCursor(screen.x, screen.y);
    PostMessageA(pager, WM_MOUSEMOVE, 0, MAKELPARAM(bx, by));
    HWND tip = nullptr;
    WaitFor(2500, [&] {
        tip = ProgramWindow(TOOLTIP_CLASS);
        return tip && IsWindowVisible(tip);
    });
    Report(tip && IsWindowVisible(tip), "shown", "a visible \"" TOOLTIP_CLASS "\" window",
           !tip ? "none" : IsWindowVisible(tip) ? "one" : "a hidden one");
    if (tip && IsWindowVisible(tip)) {
        // Its size comes from the caption measured in the system font.
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SIZE extent = {};
        GetTextExtentPoint32A(dc, caption, (int)std::strlen(caption), &extent);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        int w = extent.cx + 8, h = extent.cy + 4;
        int x = pr.left + (pr.right - pr.left) / 2 - w / 2;
        if (x + w > GetSystemMetrics(SM_CXSCREEN)) x = GetSystemMetrics(SM_CXSCREEN) - w;
        RECT tr = WindowRectOf(tip);
        char expected[96];
        std::snprintf(expected, sizeof expected, "(%d, %ld)-(%d, %ld)", x, pr.bottom, x + w, pr.bottom + h);
        Report(tr.left == x && tr.top == pr.bottom && tr.right == x + w && tr.bottom == pr.bottom + h, "place",
               expected, "(%ld, %ld)-(%ld, %ld)", tr.left, tr.top, tr.right, tr.bottom);
        // Dark text pixels on the white tooltip show the caption was drawn;
        // the text comes just after the window is shown.
        int dark = 0;
        WaitFor(3000, [&] {
            Shot shot = CaptureScreen();
            dark = 0;
            for (int yy = tr.top + 1; yy < tr.bottom - 1; ++yy)
                for (int xx = tr.left + 1; xx < tr.right - 1; ++xx)
                    if (shot.At(xx, yy) == 0) ++dark;
            return dark > 20;
        });
        Report(dark > 20, "text", "caption drawn in black", "%d black pixels", dark);
        SetCursorPos(screen.x + 40, screen.y + 40);
        WaitFor(3000, [&] { return !IsWindow(tip) || !IsWindowVisible(tip); });
        Report(!IsWindow(tip) || !IsWindowVisible(tip), "dismissed", "gone after a diagonal move",
               IsWindow(tip) && IsWindowVisible(tip) ? "still shown" : "gone");
    }
    SetCursorPos(320, 240);
    CloseProgram(5000);
}

// The Quick Help opens centred with its group boxes; OK closes it.
static void CheckQuickHelp() {
    ResetSettings();
    if (!StartProgram()) return;
    PostCommand(CMD_HELP);
    const char *caption = "The Ostrel Virtual Window Manager's Quick Help...";
    HWND dialog = nullptr;
    WaitFor(3000, [&] { return (dialog = FindProgramWindowByTitle(caption)) != nullptr; });
    Report(dialog != nullptr, "opens", "a visible window with the Quick Help caption", dialog ? "one" : "none");
    if (!dialog) return;
    Pump(200);
    RECT client = {}, outer = WindowRectOf(dialog);
    GetClientRect(dialog, &client);
    int left = GetSystemMetrics(SM_CXSCREEN) / 2 - client.right / 2;
    int top = GetSystemMetrics(SM_CYSCREEN) / 2 - client.bottom / 2;
    char expected[64];
    std::snprintf(expected, sizeof expected, "top-left (%d, %d)", left, top);
    Report(outer.left == left && outer.top == top, "centred", expected, "(%ld, %ld), client %ldx%ld", outer.left,
           outer.top, client.right, client.bottom);
    struct Group {
        int id;
        const char *text;
    };
    static const Group groups[] = {
        {IDC_MOTION_GROUP, "Motion Switching:"},       {IDC_TITLES_GROUP, "Window Titles:"},
        {IDC_PAGER_GROUP, "In the VOV window:"},       {IDC_TASKBAR_GROUP, "On the Task Bar Icon:"},
        {IDC_BOXES_GROUP, "On Boxes in VOV Window:"},
    };
    for (const Group &g : groups) {
        char text[128] = "";
        GetWindowTextA(GetDlgItem(dialog, g.id), text, sizeof text);
        Report(std::strcmp(text, g.text) == 0, "group", g.text, "\"%s\" for control %d", text, g.id);
    }
    HWND panel = GetDlgItem(dialog, IDC_HELP_TEXT_1);
    Report(panel && !IsWindowEnabled(panel), "panel-disabled", "text panel 106 disabled",
           !panel ? "no control" : IsWindowEnabled(panel) ? "enabled" : "disabled");
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
    bool closed = WaitFor(2000, [&] { return !IsWindow(dialog); });
    Report(closed, "closes", "closed by OK", closed ? "closed" : "still open");
    CloseProgram(5000);
}

// The pager's visibility at Quit is what the next start shows, although
// the shutdown hides the pager on its way out.
static void CheckRestartState() {
    ResetSettings();
    if (!StartProgram()) return;
    CloseProgram(5000);
    DWORD seen = 9, type = 0;
    ReadDword("StartSeen", &seen, &type);
    Report(seen == 1, "quit-shown", "StartSeen = 1 after Quit with the pager shown", "%lu", seen);
    if (!StartProgram() || !PagerWindow()) return;
    HWND pager = PagerWindow();
    Report(IsWindowVisible(pager) != 0, "restart-shown", "the pager shown at the next start",
           IsWindowVisible(pager) ? "shown" : "hidden");
    PostTray(WM_LBUTTONDOWN);
    WaitFor(3000, [&] { return !IsWindowVisible(pager); });
    CloseProgram(5000);
    seen = 9;
    ReadDword("StartSeen", &seen, &type);
    Report(seen == 0, "quit-hidden", "StartSeen = 0 after Quit with the pager hidden", "%lu", seen);
    if (!StartProgram()) return;
    pager = PagerWindow();
    Report(pager && !IsWindowVisible(pager), "restart-hidden", "a hidden pager at the next start",
           !pager ? "no pager" : IsWindowVisible(pager) ? "shown" : "hidden");
    CloseProgram(5000);
}

// While the manager is off, a left click on the tray icon only says so.
static void CheckOffTrayClick() {
    ResetSettings();
    if (!StartProgram() || !PagerWindow()) return;
    PostCommand(CMD_TURN_ON_OFF);
    WaitFor(2000, [] { return PagerWindow() == nullptr || !IsWindowVisible(PagerWindow()); });
    PostTray(WM_LBUTTONDOWN);
    HWND box = nullptr;
    WaitFor(3000, [&] { return (box = FindProgramWindowByTitle("VOV Error")) != nullptr; });
    Report(box != nullptr, "message", "a message box \"VOV Error\"", box ? "one" : "none");
    if (!box) return;
    ChildTexts children;
    EnumChildWindows(box, CollectText, (LPARAM)&children);
    bool said = false;
    for (const std::string &t : children.texts) said = said || t == "You must first activate the Virtual Window Manager.";
    Report(said, "text", "\"You must first activate the Virtual Window Manager.\"", "%s",
           said ? "that text" : "another text");
    HWND pager = PagerWindow();
    Report(!pager || !IsWindowVisible(pager), "no-pager", "still no pager", pager ? "a pager" : "none");
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(box, IDOK));
    bool closed = WaitFor(2000, [&] { return !IsWindow(box); });
    Report(closed, "closes", "closed by OK", closed ? "closed" : "still open");
    CloseProgram(5000);
}

// Dragging a window's box moves the real window by the box's travel, scaled
// up to screen pixels.
static void CheckBoxDrag() {
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    HWND pager = PagerWindow();
    RECT client = {};
    GetClientRect(pager, &client);
    float scaleX = (float)client.right / (float)(2 * GetSystemMetrics(SM_CXSCREEN));
    float scaleY = (float)client.bottom / (float)(2 * GetSystemMetrics(SM_CYSCREEN));
    int x = (int)(150 * scaleX), y = (int)(150 * scaleY);  // inside the probe's box
    int travelX = client.right / 4, travelY = 2;
    PostMessageA(pager, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(pager, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + travelX / 2, y + 1));
    PostMessageA(pager, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + travelX, y + travelY));
    PostMessageA(pager, WM_LBUTTONUP, 0, MAKELPARAM(x + travelX, y + travelY));
    int ex = 100 + (int)((float)travelX / scaleX), ey = 100 + (int)((float)travelY / scaleY);
    WaitFor(2000, [&] { POINT p = WindowAt(probe); return p.x != 100 || p.y != 100; });
    POINT p = WindowAt(probe);
    char expected[64];
    std::snprintf(expected, sizeof expected, "window at (%d, %d), give or take a pixel", ex, ey);
    Report(std::abs(p.x - ex) <= 1 && std::abs(p.y - ey) <= 1, "moved", expected, "(%ld, %ld)", p.x, p.y);
    CloseProgram(5000);
}

// A change of the screen size rebuilds the pager at the same relative place,
// shown even when it was hidden, after gathering with the old size. The X
// screen under the Wine desktop is no larger than the desktop, so the new
// mode is a smaller one.
static void CheckResolutionChange() {
    ResetSettings();
    HWND right = StageWindow("Right quadrant", 700, 100, 200, 150, false);
    StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    PostTray(WM_LBUTTONDOWN);
    WaitFor(3000, [] { return !IsWindowVisible(PagerWindow()); });
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = 512;
    mode.dmPelsHeight = 384;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    LONG rc = ChangeDisplaySettingsA(&mode, 0);
    Report(rc == DISP_CHANGE_SUCCESSFUL, "change", "the screen changed to 512x384", "result %ld, %dx%d", rc,
           GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    HWND pager = nullptr;
    WaitFor(3000, [&] { pager = PagerWindow(); return pager && IsWindowVisible(pager) && WindowRectOf(pager).left != 583; });
    RECT r = pager ? WindowRectOf(pager) : RECT{};
    Report(pager && IsWindowVisible(pager), "shown", "the pager shown", pager && IsWindowVisible(pager) ? "shown" : "not shown");
    // (583, 12)-(633, 52) times 0.8, to the nearest pixel.
    Report(r.left == 466 && r.top == 10 && r.right == 506 && r.bottom == 42, "rect", "(466, 10)-(506, 42)",
           "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
    ExpectWindowAt("gathered", right, 60, 100, 3000);
    mode.dmPelsWidth = 640;
    mode.dmPelsHeight = 480;
    ChangeDisplaySettingsA(&mode, 0);
    Pump(700);
    CloseProgram(5000);
}

// Menu commands change the settings that the next start reads; the first
// grid-size change says that it needs a restart, once.
static void CheckMenuCommands() {
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    PostCommand(CMD_MOTION_SWITCHING);
    Pump(300);
    // With motion switching off, a cursor sliding along the edge stays put.
    RightClickCell(1, 0, 2, 2);
    ExpectWindowAt("to-1-0", probe, -540, 100, 2000);
    for (int y = 200; y < 230; ++y) {
        SetCursorPos(0, y);
        Pump(30);
    }
    POINT p = WindowAt(probe);
    Report(p.x == -540 && p.y == 100, "motion-off", "no switch at the edge", "window at (%ld, %ld)", p.x, p.y);
    SetCursorPos(320, 240);
    static const int commands[] = {CMD_SENSITIVITY_SPEEDY, CMD_WRAPPING, CMD_SWITCH_TO_ACTIVE, CMD_WINDOW_TITLES,
                                   CMD_GRIDLINE_SOLID};
    for (int id : commands) PostCommand(id);
    PostCommand(CMD_ROWS_3);
    const char *noticeCaption = "Ostrel Virtual Windows Manager says...";
    HWND notice = nullptr;
    WaitFor(3000, [&] { return (notice = FindProgramWindowByTitle(noticeCaption)) != nullptr; });
    Report(notice != nullptr, "notice", "a message box \"Ostrel Virtual Windows Manager says...\"",
           notice ? "one" : "none");
    if (notice) {
        HWND owner = GetWindow(notice, GW_OWNER);
        Report(owner == PagerWindow(), "notice-owner", "owned by the pager", owner == PagerWindow() ? "it is" : "it is not");
        PostMessageA(notice, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(notice, IDOK));
        WaitFor(2000, [&] { return !IsWindow(notice); });
    }
    PostCommand(CMD_COLUMNS_1);
    Pump(800);
    HWND second = FindProgramWindowByTitle(noticeCaption);
    Report(second == nullptr, "notice-once", "no second notice", second ? "another one" : "none");
    if (second) PostMessageA(second, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    long code = CloseProgram(5000);
    Report(code == 0, "exit", "exit code 0", "%ld", code);
    struct Expect {
        const char *name;
        DWORD value;
    };
    static const Expect saved[] = {
        {"AQSOn", 0},      {"AQSSensitivity", 0}, {"Wrapping", 0}, {"SwitchToActive", 0},
        {"ToolTipsOn", 0}, {"AQLineType", 0},     {"Rows", 3},     {"Columns", 1},
    };
    for (const Expect &e : saved) {
        DWORD value = 99, type = 0;
        bool ok = ReadDword(e.name, &value, &type);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%s = %lu saved", e.name, e.value);
        Report(ok && value == e.value, e.name, expected, ok ? "%lu" : "missing", value);
    }
}

static BOOL CALLBACK FindVisibleMenu(HWND window, LPARAM param) {
    char cls[16] = "";
    GetClassNameA(window, cls, sizeof cls);
    if (std::strcmp(cls, "#32768") == 0 && IsWindowVisible(window)) {
        *(HWND *)param = window;
        return FALSE;
    }
    return TRUE;
}

// The popup menu open at the moment, if any.
static HWND OpenMenu() {
    HWND menu = nullptr;
    EnumWindows(FindVisibleMenu, (LPARAM)&menu);
    return menu;
}

// A right click on the tray icon opens the menu with its bottom-right
// corner at the cursor; Escape closes it; its last item quits.
static void CheckTrayMenu() {
    ResetSettings();
    if (!StartProgram() || !PagerWindow()) return;
    PutCursor(400, 300);
    PostTray(WM_RBUTTONDOWN);
    HWND menu = nullptr;
    WaitFor(3000, [&] { return (menu = OpenMenu()) != nullptr; });
    Report(menu != nullptr, "opens", "a visible popup menu", menu ? "one" : "none");
    if (!menu) return;
    RECT r = WindowRectOf(menu);
    Report(r.right == 400 && r.bottom == 300, "corner", "bottom-right corner at (400, 300)",
           "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    WaitFor(2000, [&] { return OpenMenu() == nullptr; });
    Report(OpenMenu() == nullptr, "escape", "closed by Escape", OpenMenu() ? "still open" : "closed");
    Report(WaitForSingleObject(Program.hProcess, 0) == WAIT_TIMEOUT, "running", "the program runs on",
           WaitForSingleObject(Program.hProcess, 0) == WAIT_TIMEOUT ? "running" : "ended");
    // Up from no selection picks the last item, "Quit".
    PostTray(WM_RBUTTONDOWN);
    WaitFor(3000, [&] { return (menu = OpenMenu()) != nullptr; });
    if (menu) {
        PostMessageA(menu, WM_KEYDOWN, VK_UP, 0);
        PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    }
    bool ended = ProgramEnded(5000);
    DWORD code = 99;
    if (ended) GetExitCodeProcess(Program.hProcess, &code);
    Report(ended && code == 0, "quit-item", "the last item ends the program with exit code 0",
           ended ? "exit code %lu" : "still running", code);
    SetCursorPos(320, 240);
}

// The end of the Windows session gathers the windows and saves the
// settings; when the session goes on after all, only Quit is left to do.
static void CheckSessionEnd() {
    ResetSettings();
    HWND probe = StageWindow("Probe window", 100, 100, 200, 150, true);
    if (!StartProgram() || !PagerWindow()) return;
    RightClickCell(1, 1, 2, 2);
    ExpectWindowAt("switched", probe, -540, -380, 2000);
    WriteDword("Rows", 7);  // overwritten by the save at the end of the session
    DWORD_PTR answer = 0;
    LRESULT sent = SendMessageTimeoutA(MainWindow(), WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 5000, &answer);
    Report(sent && answer != 0, "may-end", "TRUE: the session may end", sent ? "%lu" : "no answer", (unsigned long)answer);
    ExpectWindowAt("gathered", probe, 100, 100, 3000);
    DWORD rows = 0, type = 0;
    ReadDword("Rows", &rows, &type);
    Report(rows == 2, "saved", "Rows = 2 saved", "%lu", rows);
    HWND pager = PagerWindow();
    Report(!pager || !IsWindowVisible(pager), "no-pager", "no pager left", pager ? "a pager" : "none");
    PostCommand(CMD_QUIT);
    bool ended = ProgramEnded(5000);
    DWORD code = 99;
    if (ended) GetExitCodeProcess(Program.hProcess, &code);
    Report(ended && code == 0, "quit", "Quit still ends it with exit code 0", ended ? "exit code %lu" : "still running", code);
}

// Dragging the pager's background moves the pager; its place is saved.
static void CheckPagerMove() {
    ResetSettings();
    if (!StartProgram() || !PagerWindow()) return;
    HWND pager = PagerWindow();
    RECT before = WindowRectOf(pager), client = {};
    GetClientRect(pager, &client);
    // The middle of cell (1,1): no window has a box there.
    int x = 3 * client.right / 4, y = 3 * client.bottom / 4;
    PostMessageA(pager, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(pager, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x - 100, y + 60));
    PostMessageA(pager, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    WaitFor(2000, [&] { return WindowRectOf(pager).left != before.left; });
    RECT after = WindowRectOf(pager);
    char expected[64];
    std::snprintf(expected, sizeof expected, "top-left (%ld, %ld)", before.left - 100, before.top + 60);
    Report(after.left == before.left - 100 && after.top == before.top + 60 && after.right - after.left == before.right - before.left,
           "moved", expected, "(%ld, %ld)-(%ld, %ld)", after.left, after.top, after.right, after.bottom);
    CloseProgram(5000);
    DWORD left = 0, top = 0, type = 0;
    ReadDword("xLeftRelativePosition", &left, &type);
    ReadDword("yTopRelativePosition", &top, &type);
    // Stored rounded up, so that it loads back as the same pixel.
    DWORD wantLeft = (DWORD)((after.left * 2048 + 639) / 640), wantTop = (DWORD)((after.top * 2048 + 479) / 480);
    std::snprintf(expected, sizeof expected, "relative left %lu, top %lu", wantLeft, wantTop);
    Report(left == wantLeft && top == wantTop, "saved", expected, "%lu, %lu", left, top);
}

// The harness itself: the desktop has the size asked for and a taskbar.
static void CheckSession(int argc, char **argv) {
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
    Report(cursor.x == 10 && cursor.y == 20, "cursor", "cursor at (10, 20) after SetCursorPos", "(%ld, %ld)",
           cursor.x, cursor.y);
    HWND first = StageWindow("First", 50, 50, 100, 100, true);
    HWND second = StageWindow("Second", 200, 50, 100, 100, false);
    Pump(100);
    SetForegroundWindow(second);
    Pump(100);
    Report(GetForegroundWindow() == second, "foreground", "the second window in the foreground",
           GetForegroundWindow() == second ? "the second" : GetForegroundWindow() == first ? "the first" : "another");
    DestroyStaged();
}

// Sample windows for a demonstration, one per quadrant; stays until killed.
static void RunSamples(int, char **) {
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    static const char *const names[] = {"Notes (top left)", "Mail (top right)", "Sketch (bottom left)",
                                        "Music (bottom right)"};
    for (int i = 3; i >= 0; --i) {
        int column = i % 2, row = i / 2;
        StageWindow(names[i], column * sw + sw / 8 + 20 * i, row * sh + sh / 6, sw / 3, sh / 3, i == 0);
    }
    std::printf("sample windows up\n");
    std::fflush(stdout);
    for (;;) Pump(1000);
}

// Where the pager and the notification area are, for screenshots taken from
// outside: "pager L T R B" and "taskbar L T R B" lines, once the pager exists.
static void Locate(int argc, char **argv) {
    DWORD waitMs = argc > 0 ? (DWORD)std::atoi(argv[0]) * 1000 : 10000;
    HWND pager = nullptr;
    WaitFor(waitMs, [&] { return (pager = FindWindowA(PAGER_CLASS, nullptr)) != nullptr; });
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (pager) {
        Pump(500);
        RECT r = WindowRectOf(pager);
        std::printf("pager %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    }
    if (taskbar) {
        RECT r = WindowRectOf(taskbar);
        std::printf("taskbar %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    }
    if (!pager) ++Failures;
}

// Further checks, in a file of their own; they use the helpers above.
#include "checks_more.h"

struct Command {
    const char *name;
    void (*check)();
    void (*tool)(int argc, char **argv);
    const char *what;
};

static const Command Commands[] = {
    {"session", nullptr, CheckSession, "[W H]  the desktop's size and taskbar"},
    {"locate", nullptr, Locate, "[SECONDS]  print the pager's and the taskbar's rectangles"},
    {"samples", nullptr, RunSamples, "       four sample windows, one per quadrant (runs until killed)"},
    {"executable", CheckExecutable, nullptr, "32-bit GUI executable importing only system DLLs"},
    {"spine", CheckSpine, nullptr, "hidden main window; WM_CLOSE ends with exit code 0"},
    {"gather", CheckGatherOnQuit, nullptr, "Quit brings every window onto the screen"},
    {"pager", CheckPagerDefaults, nullptr, "default pager: visible, topmost, its rectangle"},
    {"pager-switch", CheckPagerSwitch, nullptr, "a right click on a cell switches quadrants"},
    {"pager-paint", CheckPagerPaint, nullptr, "pager background and active cell colours"},
    {"edge-switch", CheckEdgeSwitch, nullptr, "the cursor at a screen edge switches"},
    {"follow-foreground", CheckFollowForeground, nullptr, "a foreground window brings its quadrant in"},
    {"tray-icon", CheckTrayIcon, nullptr, "the tray picture shows the grid and the active cell"},
    {"tray-toggle", CheckTrayToggle, nullptr, "a left click on the tray icon hides and shows the pager"},
    {"turn-off-on", CheckTurnOffOn, nullptr, "Turn Off gathers and removes the pager; Turn On restores it"},
    {"about", CheckAbout, nullptr, "the About dialog: centred, its texts, OK closes it"},
    {"quit", CheckQuitCommand, nullptr, "the Quit command ends the program"},
    {"settings", CheckSettingsFirstStart, nullptr, "the first start writes the whole key"},
    {"stored-grid", CheckStoredGrid, nullptr, "a stored 3 x 3 grid with the pager hidden"},
    {"tooltip", CheckTooltip, nullptr, "resting on a box shows the window's caption"},
    {"quick-help", CheckQuickHelp, nullptr, "the Quick Help dialog: centred, its groups, OK closes it"},
    {"restart-state", CheckRestartState, nullptr, "the pager's visibility at Quit is kept for the next start"},
    {"off-tray-click", CheckOffTrayClick, nullptr, "a tray click while turned off only shows a message"},
    {"box-drag", CheckBoxDrag, nullptr, "dragging a box moves the real window"},
    {"resolution", CheckResolutionChange, nullptr, "a screen-size change rebuilds the pager"},
    {"menu-commands", CheckMenuCommands, nullptr, "menu commands change the saved settings; the restart notice"},
    {"session-end", CheckSessionEnd, nullptr, "the end of the session gathers and saves; Quit still works"},
    {"pager-move", CheckPagerMove, nullptr, "dragging the pager's background moves it; its place is saved"},
    {"tray-menu", CheckTrayMenu, nullptr, "a right click on the tray icon opens the menu at the cursor"},
    MORE_CHECK_COMMANDS
};

int main(int argc, char **argv) {
    if (argc >= 2) {
        for (const Command &c : Commands) {
            if (std::strcmp(argv[1], c.name) != 0) continue;
            CheckName = c.name;
            if (c.tool) {
                c.tool(argc - 2, argv + 2);
            } else {
                c.check();
                KillProgram();
                DestroyStaged();
            }
            return Failures ? 1 : 0;
        }
    }
    std::printf("usage: ovdriver <check>\n");
    for (const Command &c : Commands) std::printf("  %-18s %s\n", c.name, c.what);
    return 2;
}
