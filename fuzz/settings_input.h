// Arbitrary stored settings: every one of the 39 values missing, of another
// type, of another size or holding any number, and so the values of the
// "Session" subkey (its "Windows" also as records of any number), then a
// start-up, a few seconds of ticks and a save. Shared by the libFuzzer harness (settings_fuzz.cpp)
// and the bounded seeded host test (tests/badinput_settings_test.cpp).
//
//   SettingsInput in = DecodeSettingsInput(bytes, size);
//   std::string fault = RunSettingsInput(in);   // empty when all held
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/program.h"

namespace settingsinput {

// Position in this list is the value's index in SettingsInput::values, so 22 names here, 16 custom
// colours and HotkeysOn must add up to the 39 slots there: the final check in RunSettingsInput
// indexes values by this list's length with no other bound. It also finds "Version" by its
// position, 11. Moving a name hands its input bytes to another value, so kept inputs would change
// meaning.
inline const std::vector<std::string> &ValueNames()
{
    // Built once, on the first call, so the reference handed out stays valid for the rest of the
    // process.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {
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
        };
        // The custom colours take indexes 22 to 37, which leaves 38 for HotkeysOn.
        for (int i = 0; i < 16; i++)
            n.push_back("CustomColor" + std::to_string(i));
        n.push_back("HotkeysOn");
        return n;
    }();
    return names;
}

// The "Session" subkey's values; "Windows" is the last.
inline const std::vector<std::string> &SessionValueNames()
{
    // The order pairs with SettingsInput::session, 8 of each. DecodeSettingsInput gives its record
    // form to the last slot, so "Windows" has to stay at the end.
    static const std::vector<std::string> names = {"Running",      "ActiveColumn", "ActiveRow",
                                                   "Columns",      "Rows",         "ScreenWidth",
                                                   "ScreenHeight", "Windows"};
    return names;
}

// One registry value as raw bytes; type and length are independent, so a REG_DWORD of 2 or 16
// bytes can be expressed. RunSettingsInput fills one by position as {true, REG_DWORD, data}, which
// relies on the order of the first three fields.
struct StoredValue {
    bool present = false;
    DWORD type = REG_DWORD;
    std::vector<uint8_t> data;
    bool subkey = false;  // a subkey of that name, beside the value if present
};

// The numbers are what the decoder's first byte gives modulo 3, so they must stay 0, 1 and 2.
enum KeyState { NoKey = 0, KeyWithValues = 1, EmptyKey = 2 };

// By default the key exists but each value in it is missing. The two vector lengths must match
// ValueNames and SessionValueNames, which are walked with the same index.
struct SettingsInput {
    int keyState = KeyWithValues;
    int screenW = 640, screenH = 480;
    int colorDepth = 32;
    std::vector<StoredValue> values = std::vector<StoredValue>(39);
    std::vector<StoredValue> session = std::vector<StoredValue>(8);
};

// Least significant byte first, as the registry holds a REG_DWORD on Windows: 0x01020304 becomes
// 04 03 02 01. NumberOf is the inverse.
inline std::vector<uint8_t> Dword(uint32_t v)
{
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// Reads bytes from the input; past its end every byte is 0.
class ByteReader {
  public:
    // Keeps the pointer without copying, so the input must outlive the reader. With size 0 the
    // pointer is never read.
    ByteReader(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Least significant byte first. With only the byte 05 left in the input the result is 5, the
    // other three reads giving 0.
    uint32_t Word()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; i++)
            v |= uint32_t(Byte()) << (8 * i);
        return v;
    }

  private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

// Any byte string decodes, in a fixed order: key state, screen, colour depth, the 39 settings,
// then the 8 session values. An empty input gives no key, 640 x 480, 4 bits and all values
// missing. Adding a read in the middle shifts what each later byte means.
inline SettingsInput DecodeSettingsInput(const uint8_t *data, size_t size)
{
    // Numbers picked by one byte, so that edges such as 0x7FFFFFFF and 0x80000000, where a signed
    // reading turns negative, come up far more often than four random bytes would give them.
    static const uint32_t interesting[] = {
        0,           1,           2,           3,           4,           6,           7,
        8,           12,          13,          210,         250,         2047,        2048,
        2049,        4096,        65535,       65536,       0x7FFFFFFFu, 0x80000000u, 0x80000001u,
        0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFF8000u, 0x00FFFFFFu, 0xFFFFF800u,
    };
    static const int screens[][2] = {
        {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1920, 1080}};
    static const int depths[] = {4, 8, 16, 24, 32};
    ByteReader in(data, size);
    SettingsInput s;
    s.keyState = in.Byte() % 3;
    // One byte picks width and height together, so the pair is always a row of the table: 7 % 5 =
    // 2 gives 1024 x 768.
    uint8_t screen = in.Byte();
    s.screenW = screens[screen % 5][0];
    s.screenH = screens[screen % 5][1];
    s.colorDepth = depths[in.Byte() % 5];
    // Past the settings' bytes: the session's, all missing for an input of
    // the settings alone.
    std::vector<StoredValue *> all;
    // These pointers go into the two vectors, so neither may grow or be reassigned until the loop
    // below is done.
    for (StoredValue &v : s.values)
        all.push_back(&v);
    for (StoredValue &v : s.session)
        all.push_back(&v);
    for (StoredValue *value : all) {
        StoredValue &v = *value;
        // The low three bits choose the shape of the value; bit 7, and for the records also bit 6,
        // chooses a variant of it.
        uint8_t kind = in.Byte();
        // Only "Windows" takes this path, recognised by its address. A kind of 0x87 or 0xC7 gets
        // here; 0x07 still falls to case 7 below.
        if (value == &s.session.back() && kind % 8 == 7 && (kind & 0x80)) {
            // Records of the ledger, some of them beyond its capacity.
            v.present = true;
            v.type = REG_BINARY;
            // Kind 0xC7 gives 1025 records, 16400 bytes, without reading a count; 0x87 reads a
            // count of 0 to 39.
            size_t records = (kind & 0x40) ? 1025 : in.Byte() % 40;
            // A record is four 32-bit words, 16 bytes, made from 10 input bytes, the last two
            // words being held to 0 to 3. The braced list evaluates left to right, which keeps the
            // order of the reads defined.
            for (size_t i = 0; i < records; i++)
                for (uint32_t word :
                     {in.Word(), in.Word(), uint32_t(in.Byte() % 4), uint32_t(in.Byte() % 4)}) {
                    std::vector<uint8_t> bytes = Dword(word);
                    v.data.insert(v.data.end(), bytes.begin(), bytes.end());
                }
            // Without this the switch would run case 7 as well and overwrite the type.
            continue;
        }
        v.present = kind % 8 != 0;
        switch (kind % 8) {
        case 1:
        case 2:
            v.type = REG_DWORD;
            v.data = Dword(interesting[in.Byte() % (sizeof interesting / sizeof interesting[0])]);
            break;
        case 3:
            v.type = REG_DWORD;
            v.data = Dword(in.Word());
            break;
        case 0:
            v.subkey = (kind & 0x80) != 0;
            break;
        case 4:  // 4 bytes of another type: a number unless the type is text
            // Kind 0x84 gives REG_BINARY, which IsNumber accepts at 4 bytes; 0x04 gives REG_SZ,
            // which it rejects.
            v.type = kind & 0x80 ? REG_BINARY : REG_SZ;
            v.data = Dword(in.Word());
            break;
        case 5:  // too long: counts as missing
            v.type = kind & 0x80 ? REG_QWORD : REG_DWORD;
            v.data = Dword(in.Word());
            // Adds 1 to 12 bytes to the 4 above, so the length is 5 to 16. The count is read once,
            // ahead of the bytes it counts.
            for (int i = 0, n = 1 + in.Byte() % 12; i < n; i++)
                v.data.push_back(in.Byte());
            break;
        case 6:  // shorter than 4 bytes, also empty
            v.type = REG_DWORD;
            for (int i = 0, n = in.Byte() % 4; i < n; i++)
                v.data.push_back(in.Byte());
            break;
        case 7:
            // Any 32-bit type, including ones that name no registry type, with 0 to 8 bytes. At
            // exactly 4 bytes IsNumber still takes it unless the type happens to be one of the
            // text types.
            v.type = in.Word();
            for (int i = 0, n = in.Byte() % 9; i < n; i++)
                v.data.push_back(in.Byte());
            break;
        default:
            break;
        }
    }
    return s;
}

inline std::string Describe(const SettingsInput &s)
{
    std::ostringstream o;
    o << "key "
      << (s.keyState == NoKey      ? "absent"
          : s.keyState == EmptyKey ? "empty"
                                   : "with values")
      << ", screen " << s.screenW << " x " << s.screenH << ", " << s.colorDepth << " bits;";
    // The settings are staged only in this key state, so in the others they had no part in the run
    // and are left out.
    if (s.keyState == KeyWithValues)
        for (size_t i = 0; i < s.values.size(); i++) {
            const StoredValue &v = s.values[i];
            if (v.subkey)
                o << " " << ValueNames()[i] << "=subkey";
            if (!v.present)
                continue;
            o << " " << ValueNames()[i] << "=type " << v.type << " [";
            for (size_t j = 0; j < v.data.size(); j++)
                o << (j ? " " : "") << std::hex << int(v.data[j]) << std::dec;
            o << "]";
        }
    // Session values show their size instead of their bytes, since "Windows" alone may hold 16400
    // of them.
    for (size_t i = 0; i < s.session.size(); i++)
        if (s.session[i].present)
            o << " Session\\" << SessionValueNames()[i] << "=type " << s.session[i].type << " of "
              << s.session[i].data.size() << " bytes";
    return o.str();
}

// A new process for the program: its classes go, its records start over.
inline void FreshProcess()
{
    ResetProgramState();
    // Registering a class name that is still registered fails on Windows, so the classes have to
    // go before the next StartProgram.
    UnregisterClassA(MAIN_CLASS_NAME, simwin::ProgramInstance());
    UnregisterClassA(PAGER_CLASS_NAME, simwin::ProgramInstance());
    UnregisterClassA(TOOLTIP_CLASS_NAME, simwin::ProgramInstance());
}

// The numbers a stored value may hold to be taken as it is; false for the
// pager's positions, which are judged as a rectangle.
inline bool SaneRange(const std::string &name, long long *low, long long *high)
{
    *low = 0;
    *high = 1;  // the flags
    // Matches the four position names, which get no range of their own; the caller then skips both
    // the range check and the comparison with the stored number.
    if (name.find("RelativePosition") != std::string::npos)
        return false;
    // The substring covers the six named colours and CustomColor0 to 15, and the limit keeps the
    // top byte zero. A name that matches no branch here is judged as a flag, 0 or 1, so a new
    // setting with a wider range needs its own branch.
    if (name.find("Color") != std::string::npos)
        *high = 0xFFFFFF;
    else if (name == "AQLineType")
        *high = 2;
    else if (name == "Version")
        *low = INT_MIN, *high = INT_MAX;
    else if (name == "AQSSensitivity")
        *high = 100;
    else if (name == "ToolTipDelay")
        *low = 1, *high = 100;
    else if (name == "Rows" || name == "Columns")
        *low = 1, *high = 3;
    return true;
}

// The type need not be REG_DWORD: 4 bytes of REG_BINARY count as a number, 4 bytes of text do not.
inline bool IsNumber(const StoredValue &v)
{
    return v.present && v.data.size() == 4 && v.type != REG_SZ && v.type != REG_EXPAND_SZ &&
           v.type != REG_MULTI_SZ;
}

// Needs at least 4 bytes, so callers check the size or IsNumber first. The bytes are joined
// unsigned and only then made signed: FF FF FF FF gives -1.
inline int32_t NumberOf(const StoredValue &v)
{
    return (int32_t)(uint32_t(v.data[0]) | uint32_t(v.data[1]) << 8 | uint32_t(v.data[2]) << 16 |
                     uint32_t(v.data[3]) << 24);
}

// Widened before subtracting, because a far-off rectangle could overflow 32 bits: right 2147483647
// and left -1 give 2147483648.
inline long long Width(const RECT &r)
{
    return (long long)r.right - r.left;
}
inline long long Height(const RECT &r)
{
    return (long long)r.bottom - r.top;
}

// Starts the program on the staged settings, lets it tick with the cursor at
// an edge and over the pager, quits, and checks what the save left.
inline std::string RunSettingsInput(const SettingsInput &s)
{
    // Faults pile up here so one run reports all it finds; only a failed start-up returns early.
    std::ostringstream fault;
    FreshProcess();
    simwin::RegDeleteTree(HKEY_CURRENT_USER, "SOFTWARE\\Ostrel Inc.");
    if (s.keyState != NoKey) {
        HKEY key = nullptr;
        DWORD disposition = 0;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, SETTINGS_KEY_PATH, 0, (LPSTR) "",
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition) == ERROR_SUCCESS)
            RegCloseKey(key);
    }
    if (s.keyState == KeyWithValues)
        for (size_t i = 0; i < s.values.size() && i < ValueNames().size(); i++) {
            if (s.values[i].present)
                simwin::RegStage(HKEY_CURRENT_USER, SETTINGS_KEY_PATH, ValueNames()[i],
                                 s.values[i].type, s.values[i].data);
            if (s.values[i].subkey) {
                HKEY key = nullptr;
                std::string path = std::string(SETTINGS_KEY_PATH) + "\\" + ValueNames()[i];
                if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, (LPSTR) "",
                                    REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                    nullptr) == ERROR_SUCCESS)
                    RegCloseKey(key);
            }
        }
    if (s.keyState == KeyWithValues)
        for (size_t i = 0; i < s.session.size(); i++)
            if (s.session[i].present)
                simwin::RegStage(HKEY_CURRENT_USER, SESSION_KEY_PATH, SessionValueNames()[i],
                                 s.session[i].type, s.session[i].data);
    // Our key, read value by value rather than taken for a first start.
    bool ours = s.keyState == KeyWithValues && s.values[11].present;
    simwin::SetScreenSize(s.screenW, s.screenH);
    simwin::SetColorDepth(s.colorDepth);
    simwin::SetCursorPosition(s.screenW / 2, s.screenH / 2);
    simwin::SetMessageBoxResponder(nullptr);
    simwin::ClearMessageBoxes();
    // Counted after the reset and before the start, as the baseline that the last check compares
    // with.
    int windowsBefore = simwin::LiveWindowCount(), gdiBefore = simwin::LiveGdiObjectCount();
    int dcBefore = simwin::LiveDcCount(), menusBefore = simwin::LiveMenuCount();
    simwin::SetTimeLimit(simwin::Now() + 60 * 1000);

    if (StartProgram() == nullptr || App.StartFailed) {
        fault << "start-up failed";
        return fault.str();
    }
    // A reference, not a copy, so the second grid check below sees the values as they are after
    // the ticks.
    const DeskGeometryRecord &g = DeskGeometry;
    if (g.Rows < 1 || g.Rows > 3 || g.Columns < 1 || g.Columns > 3)
        fault << "grid " << g.Columns << " x " << g.Rows << " in force; ";
    if (Width(Settings.PagerRect) < 13 || Height(Settings.PagerRect) < 13)
        fault << "pager rectangle " << Settings.PagerRect.left << ", " << Settings.PagerRect.top
              << ", " << Settings.PagerRect.right << ", " << Settings.PagerRect.bottom
              << " smaller than 13 x 13; ";
    const RECT &pr = Settings.PagerRect;
    // Right and bottom are exclusive, so a right of 640 on a 640 wide screen passes.
    if (pr.left < 0 || pr.top < 0 || pr.right > s.screenW || pr.bottom > s.screenH)
        fault << "pager rectangle " << pr.left << ", " << pr.top << ", " << pr.right << ", "
              << pr.bottom << " not on the " << s.screenW << " x " << s.screenH << " screen; ";
    if (Pager.PagerWindow) {
        RECT r = simwin::WindowRectOf(Pager.PagerWindow);
        if (Width(r) < 13 || Height(r) < 13)
            fault << "pager window " << Width(r) << " x " << Height(r) << "; ";
    }
    // Ticks with the cursor resting at an edge, then hovering over the pager.
    simwin::SetCursorPosition(0, s.screenH / 2);
    // Simulated time: 1500 ms is 15 periods of the pager's 100 ms timer.
    simwin::Advance(1500);
    if (Pager.PagerWindow && IsWindowVisible(Pager.PagerWindow))
        simwin::MouseMove(Pager.PagerWindow, Pager.PagerClientW / 2, Pager.PagerClientH / 2);
    simwin::Advance(1500);
    if (g.Rows < 1 || g.Rows > 3 || g.Columns < 1 || g.Columns > 3 || g.ActiveQuadrant.Column < 0 ||
        g.ActiveQuadrant.Column >= g.Columns || g.ActiveQuadrant.Row < 0 ||
        g.ActiveQuadrant.Row >= g.Rows)
        fault << "active quadrant (" << g.ActiveQuadrant.Column << "," << g.ActiveQuadrant.Row
              << ") of " << g.Columns << " x " << g.Rows << " after ticks; ";
    // Has to come before the registry checks, which judge what the save at the end wrote.
    StopProgram();

    for (size_t i = 0; i < ValueNames().size(); i++) {
        const std::string &name = ValueNames()[i];
        DWORD type = 0;
        std::vector<uint8_t> data;
        long long low, high;
        if (!simwin::RegRead(HKEY_CURRENT_USER, SETTINGS_KEY_PATH, name, &type, &data)) {
            fault << name << " not saved; ";
        } else if (type != REG_DWORD || data.size() != 4) {
            fault << name << " saved as type " << type << " of " << data.size() << " bytes; ";
        } else if (SaneRange(name, &low, &high)) {
            // Whatever else was stored: a sane number is kept, anything else
            // is saved as a sane one.
            StoredValue saved = {true, REG_DWORD, data};
            const StoredValue &stored = s.values[i];
            // IsNumber comes first because NumberOf reads four bytes without checking; a missing
            // or short value stops the expression there.
            bool sane = IsNumber(stored) && NumberOf(stored) >= low && NumberOf(stored) <= high;
            // The range holds for each run, but keeping the number is asked only when "Version"
            // was stored too. With it, Rows stored as 2 must be saved as 2, while Rows stored as
            // 250 may be saved as anything from 1 to 3.
            if (NumberOf(saved) < low || NumberOf(saved) > high)
                fault << name << " saved as " << NumberOf(saved) << ", out of range; ";
            else if (ours && sane && NumberOf(saved) != NumberOf(stored))
                fault << name << " stored as " << NumberOf(stored) << " saved as "
                      << NumberOf(saved) << "; ";
        }
    }
    if (!simwin::RegKeyExists(HKEY_CURRENT_USER, STICKY_KEY_PATH))
        fault << "no Sticky key after the save; ";
    // Whatever the session held, the end leaves it sound and not running.
    DWORD type = 0;
    std::vector<uint8_t> data;
    // Comparing with Dword(0) checks length and content at once: exactly four zero bytes.
    if (!simwin::RegRead(HKEY_CURRENT_USER, SESSION_KEY_PATH, "Running", &type, &data) ||
        type != REG_DWORD || data != Dword(0))
        fault << "Session\\Running not 0 after Quit; ";
    // Whole 16-byte records, no more than MaxSessionWindows of them; an empty value passes.
    if (!simwin::RegRead(HKEY_CURRENT_USER, SESSION_KEY_PATH, "Windows", &type, &data) ||
        type != REG_BINARY || data.size() % 16 != 0 || data.size() > 16 * MaxSessionWindows)
        fault << "Session\\Windows saved as type " << type << " of " << data.size() << " bytes; ";
    // The counts must match exactly, so an object destroyed that the run did not create shows up
    // as a negative number.
    if (simwin::LiveWindowCount() != windowsBefore || simwin::LiveGdiObjectCount() != gdiBefore ||
        simwin::LiveDcCount() != dcBefore || simwin::LiveMenuCount() != menusBefore)
        fault << "left alive: " << simwin::LiveWindowCount() - windowsBefore << " windows, "
              << simwin::LiveGdiObjectCount() - gdiBefore << " GDI objects, "
              << simwin::LiveDcCount() - dcBefore << " DCs, "
              << simwin::LiveMenuCount() - menusBefore << " menus; ";
    return fault.str();
}

}  // namespace settingsinput
