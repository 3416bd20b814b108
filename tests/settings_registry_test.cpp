// Loading and saving the settings in the registry.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/checks.h"
#include "support/program.h"

namespace {

// Staging, deleting and counting all go through this one path under HKEY_CURRENT_USER, the same
// one that LoadSettings and SaveSettings use.
const char *const Key = SETTINGS_KEY_PATH;

// The 39 values in the order every save writes them.
std::vector<std::string> ValueOrder()
{
    std::vector<std::string> names;
    // Read from the program's own table, so a value added there joins the unreadable-value sweep
    // by itself. The literal counts of 39 and 38 and the maps in CompleteKey and DefaultKey still
    // have to be extended by hand.
    for (const SettingsValue &v : SettingsValues)
        names.push_back(v.Name);
    return names;
}

// A fresh process as far as the settings go, on a 640 x 480 screen unless
// told otherwise.
void Restart(int screenW = 640, int screenH = 480)
{
    // The registry keeps its contents across this call, which is what lets RestartsFrom play a
    // hundred starts on one key. A test that needs an empty key inside a loop deletes it itself.
    UseDeskGeometry(screenW, screenH);
}

class SettingsRegistry : public testing::Test {
  protected:
    void SetUp() override
    {
        // The default background depends on the colour depth. At 24 bits it is 0xF5D773, the value
        // the expectations below are written for.
        simwin::SetColorDepth(24);
        Restart();
    }
};

// Reads one value straight from the registry, past the settings code, and insists on a 4-byte
// REG_DWORD. A save that left a value of another type or length in place therefore fails here even
// if its bytes hold the right number. The failure is reported at the file and line passed in.
DWORD Stored(const std::string &name, const char *file, int line)
{
    DWORD type = 0;
    std::vector<uint8_t> data;
    bool found = simwin::RegRead(HKEY_CURRENT_USER, Key, name, &type, &data);
    if (!found || type != REG_DWORD || data.size() != 4) {
        ADD_FAILURE_AT(file, line) << "\"" << name << "\" is not a stored REG_DWORD";
        // No test expects this number, so the caller's comparison fails as well instead of passing
        // by chance.
        return 0xDEADBEEF;
    }
    // Registry numbers are stored low byte first: 73 D7 F5 00 becomes 0x00F5D773. The top byte is
    // cast before the shift because a byte of 0x80 or more would otherwise be shifted into the
    // sign bit of an int.
    return data[0] | (data[1] << 8) | (data[2] << 16) | ((DWORD)data[3] << 24);
}
// Supplies the line of the check itself; a default argument or a plain call inside a helper would
// point elsewhere.
#define STORED(name) Stored(name, __FILE__, __LINE__)

// A complete key whose values all differ from the defaults and the fallbacks.
std::map<std::string, DWORD> CompleteKey()
{
    // The edges follow from pixel * 2048 / size: 100 * 2048 / 640 is 320 and 60 * 2048 / 480 is
    // 256, with no remainder. Loading and saving therefore give back the same numbers, and a test
    // can compare the saved key with this map directly.
    std::map<std::string, DWORD> v = {// (100, 60, 300, 240) on 640 x 480, exact in both directions.
                                      {"xLeftRelativePosition", 320},
                                      {"xRightRelativePosition", 960},
                                      {"yTopRelativePosition", 256},
                                      {"yBottomRelativePosition", 1024},
                                      {"BackgroundColor", 0x112233},
                                      {"GridColor", 0x223344},
                                      {"BoxColor", 0x334455},
                                      {"OutlineColor", 0x445566},
                                      {"AQBackColor", 0x556677},
                                      {"AQLineColor", 0x667788},
                                      {"AQLineType", 1},
                                      {"Version", 251},
                                      {"AQSSensitivity", 4},
                                      {"AQSOn", 0},
                                      {"ToolTipsOn", 0},
                                      {"ToolTipDelay", 12},
                                      {"Rows", 3},
                                      {"Columns", 1},
                                      {"StartSeen", 0},
                                      {"SwitchToActive", 0},
                                      {"AlwaysOnTop", 0},
                                      {"Wrapping", 0},
                                      {"HotkeysOn", 0}};
    // Greys from 0x010101 up to 0x101010. The default ramp runs down from 0xFFFFFF in the same
    // steps of i, and no entry has the same colour in both.
    for (int i = 0; i < 16; i++)
        v["CustomColor" + std::to_string(i)] = 0x010101u * (DWORD)(i + 1);
    return v;
}

// Writes the map into the key, leaving out the value named by the second argument. It adds and
// replaces but removes nothing, so a test that stages several keys in turn deletes the tree first,
// or values of the previous case would remain.
void StageKey(const std::map<std::string, DWORD> &values, const std::string &without = "")
{
    for (const auto &entry : values)
        if (entry.first != without)
            simwin::RegStageDword(HKEY_CURRENT_USER, Key, entry.first, entry.second);
}

// What a save leaves after a start with nothing usable stored, on 640 x 480
// at 24 bits: every value its default.
std::map<std::string, DWORD> DefaultKey()
{
    // The pager's edges are 583, 633, 12 and 52 pixels, each stored rounded up: 583 * 2048 / 640
    // is 1865.6, so 1866, and 12 * 2048 / 480 is 51.2, so 52.
    std::map<std::string, DWORD> v = {{"xLeftRelativePosition", 1866},
                                      {"xRightRelativePosition", 2026},
                                      {"yTopRelativePosition", 52},
                                      {"yBottomRelativePosition", 222},
                                      {"BackgroundColor", 0xF5D773},
                                      {"GridColor", 0},
                                      {"BoxColor", 0xFFFFFF},
                                      {"OutlineColor", 0},
                                      {"AQBackColor", 0xC0C0C0},
                                      {"AQLineColor", 0},
                                      {"AQLineType", 2},
                                      {"Version", 250},
                                      {"AQSSensitivity", 2},
                                      {"AQSOn", 1},
                                      {"ToolTipsOn", 1},
                                      {"ToolTipDelay", 8},
                                      {"Rows", 2},
                                      {"Columns", 2},
                                      {"StartSeen", 1},
                                      {"SwitchToActive", 1},
                                      {"AlwaysOnTop", 1},
                                      {"Wrapping", 1},
                                      {"HotkeysOn", 1}};
    // Entry 15 comes to 0x0F0F0F here. That holds when the value alone is unusable; a first start
    // puts the background colour there instead, so a test for that case has to change the entry.
    for (int i = 0; i < 16; i++)
        v["CustomColor" + std::to_string(i)] = 0xFFFFFFu - 0x101010u * (DWORD)i;
    return v;
}

bool IsPosition(const std::string &name)
{
    // The four edges share this part of their names and no other value has it. They are grouped
    // because one unusable edge discards all four.
    return name.find("RelativePosition") != std::string::npos;
}

// The saved key holds exactly these values, each a 4-byte REG_DWORD.
void ExpectSavedKey(const std::map<std::string, DWORD> &expected, const char *file, int line)
{
    for (const auto &entry : expected)
        EXPECT_EQ(Stored(entry.first, file, line), entry.second) << entry.first;
    // The loop sees only expected names, so the count is what catches a value that should not be
    // there.
    EXPECT_EQ(simwin::RegValueNames(HKEY_CURRENT_USER, Key).size(), 39u);
}
#define EXPECT_SAVED_KEY(expected) ExpectSavedKey(expected, __FILE__, __LINE__)

// Valid for a 640 x 480 screen at 24 bits only, as the rectangle and the background depend on
// both. It samples the defaults rather than checking every field; the trace adds the caller's line
// to failures reported from in here.
void ExpectDefaults(const char *file, int line)
{
    SCOPED_TRACE(testing::Message() << file << ":" << line);
    EXPECT_RECT(Settings.PagerRect, 583, 12, 633, 52);
    EXPECT_EQ(Settings.BackgroundColor, 0xF5D773u);
    EXPECT_EQ(Settings.AQBackColor, 0xC0C0C0u);
    EXPECT_EQ(Settings.AQLineType, 2);
    EXPECT_EQ(Settings.Version, 250);
    EXPECT_EQ(Settings.AQSSensitivity, 2);
    EXPECT_EQ(Settings.StartSeen, 1);
    EXPECT_EQ(Settings.SwitchToActive, 1);
    EXPECT_EQ(Settings.AlwaysOnTop, 1);
    EXPECT_EQ(Settings.Rows, 2);
    EXPECT_EQ(Settings.Columns, 2);
}

TEST_F(SettingsRegistry, FirstStartWritesTheWholeSetOfDefaults)
{
    ASSERT_FALSE(simwin::RegKeyExists(HKEY_CURRENT_USER, Key));
    // No save follows: on a first start loading itself writes the key that is checked below.
    LoadSettings();
    ExpectDefaults(__FILE__, __LINE__);
    // On a first start the last custom colour is the background, not the 0x0F0F0F that the grey
    // ramp would give.
    EXPECT_EQ(Settings.CustomColors[15], Settings.BackgroundColor);
    EXPECT_EQ(Settings.CustomColors[14], 0x1F1F1Fu);

    std::vector<std::string> names = simwin::RegValueNames(HKEY_CURRENT_USER, Key);
    // Names are compared as a list, so a change in the order of writing fails too, not just a
    // missing value.
    EXPECT_EQ(names, ValueOrder());
    EXPECT_EQ(STORED("Version"), 250u);
    // (583, 12, 633, 52), each edge stored so that it loads back as it is.
    EXPECT_EQ(STORED("xLeftRelativePosition"), 1866u);
    EXPECT_EQ(STORED("xRightRelativePosition"), 2026u);
    EXPECT_EQ(STORED("yTopRelativePosition"), 52u);
    EXPECT_EQ(STORED("yBottomRelativePosition"), 222u);
    EXPECT_EQ(STORED("CustomColor15"), STORED("BackgroundColor"));
    EXPECT_EQ(STORED("CustomColor15"), 0xF5D773u);
    EXPECT_EQ(STORED("CustomColor0"), 0xFFFFFFu);
    EXPECT_EQ(STORED("AQLineType"), 2u);
    EXPECT_EQ(STORED("Rows"), 2u);
    EXPECT_EQ(STORED("ToolTipDelay"), 8u);
}

// Version marks a key as the program's own. Without it the other 38 values are not trusted,
// however usable: a background of 0x112233 and three rows are stored, yet the defaults are loaded
// and written over them at once.
TEST_F(SettingsRegistry, KeyWithoutVersionIsOverwrittenWithTheDefaults)
{
    StageKey(CompleteKey(), "Version");
    LoadSettings();
    ExpectDefaults(__FILE__, __LINE__);
    EXPECT_EQ(STORED("BackgroundColor"), 0xF5D773u);
    EXPECT_EQ(STORED("Rows"), 2u);
    EXPECT_EQ(STORED("AQSSensitivity"), 2u);
    EXPECT_EQ(STORED("Version"), 250u);
    EXPECT_EQ(STORED("CustomColor3"), 0xCFCFCFu);
    EXPECT_EQ(simwin::RegValueNames(HKEY_CURRENT_USER, Key).size(), 39u);
}

TEST_F(SettingsRegistry, CompleteKeyIsReadBackUnchanged)
{
    const auto stored = CompleteKey();
    StageKey(stored);
    LoadSettings();
    EXPECT_RECT(Settings.PagerRect, 100, 60, 300, 240);
    EXPECT_EQ(Settings.BackgroundColor, 0x112233u);
    EXPECT_EQ(Settings.GridColor, 0x223344u);
    EXPECT_EQ(Settings.BoxColor, 0x334455u);
    EXPECT_EQ(Settings.OutlineColor, 0x445566u);
    EXPECT_EQ(Settings.AQBackColor, 0x556677u);
    EXPECT_EQ(Settings.AQLineColor, 0x667788u);
    EXPECT_EQ(Settings.AQLineType, 1);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(Settings.CustomColors[i], 0x010101u * (DWORD)(i + 1)) << "CustomColor" << i;
    // Differs from the default of 250 and is kept: loading takes over the stored number.
    EXPECT_EQ(Settings.Version, 251);
    EXPECT_EQ(Settings.AQSSensitivity, 4);
    EXPECT_EQ(Settings.AQSOn, 0);
    EXPECT_EQ(Settings.ToolTipsOn, 0);
    EXPECT_EQ(Settings.ToolTipDelay, 12);
    EXPECT_EQ(Settings.Rows, 3);
    EXPECT_EQ(Settings.Columns, 1);
    EXPECT_EQ(Settings.StartSeen, 0);
    EXPECT_EQ(Settings.SwitchToActive, 0);
    EXPECT_EQ(Settings.AlwaysOnTop, 0);
    EXPECT_EQ(Settings.Wrapping, 0);

    // Saving what was loaded gives back the same key.
    SaveSettings();
    // This also covers HotkeysOn, which has no check on a field above: it was stored as 0, not its
    // default of 1, and has to come back as 0.
    for (const auto &entry : stored)
        EXPECT_EQ(STORED(entry.first), entry.second) << entry.first;
    EXPECT_EQ(simwin::RegValueNames(HKEY_CURRENT_USER, Key).size(), 39u);
}

// Two grid sizes exist side by side: Settings holds the one chosen for the next start,
// DeskGeometry the one in use now. Saving has to take the first, or a choice made in the menu
// would be lost on exit.
TEST_F(SettingsRegistry, SaveStoresTheMenuGridSizeNotTheOneInForce)
{
    StageKey(CompleteKey());
    LoadSettings();
    // Columns come first in this call, so the grid in force becomes 1 column by 3 rows.
    UseGridSize(Settings.Columns, Settings.Rows);  // as start-up puts it in force
    Settings.Rows = 1;
    Settings.Columns = 3;
    SaveSettings();
    EXPECT_EQ(STORED("Rows"), 1u);
    EXPECT_EQ(STORED("Columns"), 3u);
    EXPECT_EQ(DeskGeometry.Rows, 3);
}

// Ways a stored value can be unusable as a number.
struct BadValue {
    // Also used as the test's name by the generator below, so it must be unique and contain only
    // letters and digits.
    const char *what;
    bool subkey;  // a subkey of the value's name instead of the value
    bool stored;  // otherwise a value of this type and data, or none
    DWORD type;
    std::vector<uint8_t> data;
};

// googletest finds this overload through the type's namespace and prints the name; without it a
// failing parameter would be shown as raw bytes.
void PrintTo(const BadValue &bad, std::ostream *os)
{
    *os << bad.what;
}

class UnreadableValue : public SettingsRegistry, public testing::WithParamInterface<BadValue> {
  protected:
    // Builds a complete key in which a single value is unusable in the way the parameter
    // describes. The value is left out first, so when neither flag is set it simply stays missing.
    // A failed ASSERT leaves only this function, not the test that called it.
    void Stage(const std::string &name)
    {
        const BadValue &bad = GetParam();
        StageKey(CompleteKey(), name);
        if (bad.subkey) {
            // A subkey may share a value's name, yet reading the value still finds nothing. The
            // handle is closed straight away, as only the subkey's existence matters.
            HKEY sub = nullptr;
            std::string path = std::string(Key) + "\\" + name;
            ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, (LPSTR) "",
                                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &sub, NULL),
                      ERROR_SUCCESS);
            RegCloseKey(sub);
        } else if (bad.stored) {
            simwin::RegStage(HKEY_CURRENT_USER, Key, name, bad.type, bad.data);
        }
    }
};

// Runs every value through every kind of damage. Each round loads a key with one bad value, checks
// a few fields, then saves and compares the whole key, so a default that spilled over onto a
// neighbouring value is caught.
TEST_P(UnreadableValue, TakesItsOwnDefaultAndTheOthersLoadAsStored)
{
    for (const std::string &name : ValueOrder()) {
        SCOPED_TRACE(name);
        // Removes the whole tree because the previous round may have left a subkey as well as
        // values.
        simwin::RegDeleteTree(HKEY_CURRENT_USER, Key);
        Restart();
        Stage(name);
        LoadSettings();
        // Only a Version that is absent, or present merely as a subkey, counts as no version. One
        // of the wrong type or length still marks the key as the program's own: Version alone
        // becomes 250 and the rest loads as stored.
        const bool noVersion =
            std::string(name) == "Version" && (GetParam().subkey || !GetParam().stored);
        // Only that value changes; a position takes the whole default rectangle.
        std::map<std::string, DWORD> expected = CompleteKey();
        const std::map<std::string, DWORD> defaults = DefaultKey();
        // For xLeftRelativePosition, for example, all four edges change to 1866, 2026, 52 and 222,
        // while BackgroundColor stays 0x112233.
        for (auto &entry : expected)
            if (entry.first == name || (IsPosition(name) && IsPosition(entry.first)))
                entry.second = defaults.at(entry.first);
        if (noVersion) {
            // A key without a "Version" value was never ours: a first start.
            expected = defaults;
            // The one place where a first start departs from DefaultKey: the last custom colour
            // takes the background.
            expected["CustomColor15"] = 0xF5D773;
        }
        EXPECT_EQ(Settings.StartSeen, (int)expected["StartSeen"]);
        EXPECT_EQ(Settings.AQSSensitivity, (int)expected["AQSSensitivity"]);
        EXPECT_EQ(Settings.Rows, (int)expected["Rows"]);
        EXPECT_EQ(Settings.Columns, (int)expected["Columns"]);
        SaveSettings();
        EXPECT_SAVED_KEY(expected);
    }
}

// Text is exactly four bytes long, so only its type can rule it out. Qword and EightBinaryBytes
// begin with four bytes that would make a plausible small number, so taking just the first half of
// the data would be noticed. TwoBytes and Empty have the right type but too little data.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableValue,
    testing::Values(BadValue{"Text", false, true, REG_SZ, {'1', '2', '3', 0}},
                    BadValue{"LongText", false, true, REG_SZ, {'M', 'e', 'd', 'i', 'u', 'm', 0}},
                    BadValue{"Qword", false, true, REG_QWORD, {2, 0, 0, 0, 0, 0, 0, 0}},
                    BadValue{"EightBinaryBytes", false, true, REG_BINARY, {1, 0, 0, 0, 1, 0, 0, 0}},
                    BadValue{"TwoBytes", false, true, REG_DWORD, {1, 0}},
                    BadValue{"Empty", false, true, REG_DWORD, {}},
                    BadValue{"Subkey", true, false, 0, {}},
                    BadValue{"Missing", false, false, 0, {}}),
    [](const testing::TestParamInfo<BadValue> &info) { return std::string(info.param.what); });

// Values are read as signed, and each kind has its own rule. Colours above 0xFFFFFF and grid sizes
// outside 1 to 3 take their default. A switch other than 0 or 1 becomes 1. AQSSensitivity is
// raised to 0 when negative and ToolTipDelay to 1 when lower, so 0xFFFFFFF6, which is -10, loads
// as 1; above 100 both take their default.
TEST_F(SettingsRegistry, NumbersOutOfRangeTakeTheirDefaultOrAreMended)
{
    const struct {
        const char *name;
        DWORD stored;
        DWORD loaded;
    } cases[] = {
        {"AQLineType", 0, 0},
        {"AQLineType", 3, 2},
        {"AQLineType", 5, 2},  // PS_NULL would draw no outline
        {"AQLineType", 0xFFFFFFFF, 2},
        {"BackgroundColor", 0xFFFFFF, 0xFFFFFF},
        {"BackgroundColor", 0x01000000, 0xF5D773},
        {"BoxColor", 0xFFFFFFFF, 0xFFFFFF},
        {"AQLineColor", 0x02FF00FF, 0},
        {"CustomColor7", 0x80000000, 0x8F8F8F},
        {"AQSOn", 1, 1},
        {"AQSOn", 2, 1},
        {"ToolTipsOn", 0xFFFFFFFF, 1},
        {"StartSeen", 7, 1},
        {"SwitchToActive", 0x100, 1},
        {"AlwaysOnTop", 0x80000000, 1},
        {"Wrapping", 2, 1},
        {"HotkeysOn", 2, 1},
        {"HotkeysOn", 0xFFFFFFFF, 1},
        {"AQSSensitivity", 3, 3},  // any tick count up to ten seconds
        {"AQSSensitivity", 100, 100},
        {"AQSSensitivity", 101, 2},
        {"AQSSensitivity", 0x7FFFFFFF, 2},
        {"AQSSensitivity", 0xFFFFFFFF, 0},  // below nothing: no dwell
        {"AQSSensitivity", 0x80000000, 0},
        {"ToolTipDelay", 1, 1},
        {"ToolTipDelay", 100, 100},
        {"ToolTipDelay", 0, 1},
        {"ToolTipDelay", 0xFFFFFFF6, 1},
        {"ToolTipDelay", 101, 8},
        {"Rows", 0, 2},
        {"Columns", 4, 2},
        {"Version", 0xFFFFFFFF, 0xFFFFFFFF},  // only stored and loaded: any number
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " = 0x" << std::hex << c.stored);
        simwin::RegDeleteTree(HKEY_CURRENT_USER, Key);
        Restart();
        auto values = CompleteKey();
        values[c.name] = c.stored;
        StageKey(values);
        LoadSettings();
        SaveSettings();
        // The save must show the mended number here and the staged one everywhere else, which
        // proves that mending one value leaves its neighbours alone.
        values[c.name] = c.loaded;
        EXPECT_SAVED_KEY(values);
    }
}

// Each missing value takes its own default as long as Version is there, so an older key keeps its
// colours and place. Compare KeyWithoutVersionIsOverwrittenWithTheDefaults, where everything is
// replaced.
TEST_F(SettingsRegistry, KeyWithoutTheGeneralValuesStartsThemAtTheirDefaults)
{
    // An older layout: the pager's place, the colours and a layout number only.
    auto values = CompleteKey();
    const char *const general[] = {"AQSSensitivity", "AQSOn",    "ToolTipsOn", "ToolTipDelay",
                                   "Rows",           "Columns",  "StartSeen",  "SwitchToActive",
                                   "AlwaysOnTop",    "Wrapping", "HotkeysOn"};
    for (const char *name : general)
        values.erase(name);
    // Lower than the default of 250, and expected back unchanged in the saved key: neither loading
    // nor saving raises it.
    values["Version"] = 210;
    StageKey(values);
    LoadSettings();
    EXPECT_EQ(Settings.StartSeen, 1);  // the pager starts shown
    EXPECT_EQ(Settings.AQSSensitivity, 2);
    EXPECT_EQ(Settings.Rows, 2);
    EXPECT_EQ(Settings.Columns, 2);
    EXPECT_RECT(Settings.PagerRect, 100, 60, 300, 240);

    // The next shutdown completes the key.
    SaveSettings();
    const auto defaults = DefaultKey();
    for (const char *name : general)
        values[name] = defaults.at(name);
    EXPECT_SAVED_KEY(values);
}

// The edges are given as they are stored, so a negative one is written as a cast to DWORD. The
// pixels are the rectangle expected after loading on 640 x 480.
struct RectCase {
    const char *what;
    DWORD left, top, right, bottom;  // relative units
    bool kept;
    RECT pixels;
};

// A rectangle is refused if it is under 13 pixels or larger than the screen in either direction;
// otherwise it is moved inside with its size kept. In "bottom past the screen" the edges load as
// 240 and 515, a height of 275, so the top moves to 480 - 275 = 205. In "far right" 1562 to 1662
// becomes 540 to 640.
TEST_F(SettingsRegistry, StoredPagerKeepsItsSizeInsideTheScreenOrGivesWayToTheDefault)
{
    const RECT defaults = {583, 12, 633, 52};
    // Written as a difference because 2147483648 does not fit an int, so the plain negated number
    // would have another type. Cast to DWORD it is 0x80000000.
    const int min = -2147483647 - 1;
    const RectCase cases[] = {
        {"12 wide", 320, 256, 359, 1024, false, defaults},  // 100 .. 112
        {"13 wide", 320, 256, 362, 1024, true, {100, 60, 113, 240}},
        {"12 high", 320, 256, 960, 308, false, defaults},  // 60 .. 72
        {"13 high", 320, 256, 960, 312, true, {100, 60, 300, 73}},
        {"inverted", 960, 256, 320, 1024, false, defaults},
        {"right edge on the screen's", 1600, 256, 2048, 1024, true, {500, 60, 640, 240}},
        {"bottom-right corner", 1600, 1024, 2048, 2048, true, {500, 240, 640, 480}},
        {"the whole screen", 0, 0, 2048, 2048, true, {0, 0, 640, 480}},
        {"left edge on the right edge", 2048, 51, 2025, 221, false, defaults},
        {"bottom past the screen", 320, 1024, 960, 2200, true, {100, 205, 300, 480}},
        {"32 pixels above the screen", 320, (DWORD)-136, 960, 85, true, {100, 0, 300, 51}},
        {"left of the screen", (DWORD)-100, 256, 300, 1024, true, {0, 60, 125, 240}},
        {"far right", 5000, 256, 5320, 1024, true, {540, 60, 640, 240}},
        {"wider than the screen", (DWORD)-100, 256, 2100, 1024, false, defaults},
        {"taller than the screen", 320, 0, 960, 2060, false, defaults},
        {"junk", 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, false, defaults},
        {"widest junk", (DWORD)min, 256, 0x7FFFFFFF, 1024, false, defaults},
    };
    for (const RectCase &c : cases) {
        SCOPED_TRACE(c.what);
        simwin::RegDeleteTree(HKEY_CURRENT_USER, Key);
        Restart();
        auto values = CompleteKey();
        values["xLeftRelativePosition"] = c.left;
        values["yTopRelativePosition"] = c.top;
        values["xRightRelativePosition"] = c.right;
        values["yBottomRelativePosition"] = c.bottom;
        StageKey(values);
        LoadSettings();
        EXPECT_RECT(Settings.PagerRect, c.pixels.left, c.pixels.top, c.pixels.right,
                    c.pixels.bottom);
    }
}

// A missing right or bottom edge read as 0 would turn the rectangle inside out and fail the size
// check anyway. A missing left or top would not: (0, 60, 300, 240) looks like a proper place, so
// absence has to be noticed for itself.
TEST_F(SettingsRegistry, MissingPositionGivesTheDefaultRectangle)
{
    // With the left edge taken as 0 the rectangle would pass the size check.
    const char *const positions[] = {"xLeftRelativePosition", "xRightRelativePosition",
                                     "yTopRelativePosition", "yBottomRelativePosition"};
    for (const char *missing : positions) {
        SCOPED_TRACE(missing);
        simwin::RegDeleteTree(HKEY_CURRENT_USER, Key);
        Restart();
        StageKey(CompleteKey(), missing);
        LoadSettings();
        EXPECT_RECT(Settings.PagerRect, 583, 12, 633, 52);
    }
}

// RECT has no comparison of its own. Returning a result instead of checking here lets the caller
// wrap it in ASSERT_TRUE, which ends the test at the first wrong rectangle and still prints both.
testing::AssertionResult SameRect(const RECT &a, const RECT &b)
{
    if (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << a.left << ", " << a.top << ", " << a.right << ", " << a.bottom << ") is not ("
           << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ")";
}

// Saves the pager at `at`, then starts and quits 100 times on the same screen.
std::vector<RECT> RestartsFrom(RECT at, int screenW, int screenH)
{
    std::vector<RECT> seen;
    Restart(screenW, screenH);
    StageKey(CompleteKey());
    // Loading fills every setting from a complete key, and the place is set afterwards because
    // loading would overwrite it.
    LoadSettings();
    Settings.PagerRect = at;
    SaveSettings();
    for (int i = 0; i < 100; i++) {
        Restart(screenW, screenH);
        LoadSettings();
        // Taken after the load and before the save, so the first entry is the place after one
        // restart and the last the place after a hundred.
        seen.push_back(Settings.PagerRect);
        SaveSettings();
    }
    return seen;
}

// The round trip is exact up to 2048 pixels, the widest screen used here. The cases lean on the
// limits: edges at 0 and at the full size, and pagers 13 pixels wide or high, which a loss of one
// pixel would push under the minimum and replace with the default.
TEST_F(SettingsRegistry, PagerComesBackExactlyWhereItWasLeft)
{
    const struct {
        int w, h;
        RECT at;
    } cases[] = {
        {640, 480, {583, 12, 633, 52}},    // the default
        {640, 480, {0, 0, 50, 40}},        // top-left corner
        {640, 480, {590, 440, 640, 480}},  // bottom-right corner
        {640, 480, {0, 1, 640, 14}},       // the whole width, 13 high
        {640, 480, {1, 466, 14, 479}},     // 13 x 13
        {800, 600, {7, 333, 799, 599}},      {1024, 768, {1, 1, 1023, 767}},
        {1920, 1080, {1771, 27, 1901, 166}}, {2048, 1536, {2047 - 13, 0, 2047, 1536}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.at.left << ", " << c.at.top << ", " << c.at.right << ", "
                     << c.at.bottom << ") on " << c.w << "x" << c.h);
        simwin::RegDeleteTree(HKEY_CURRENT_USER, Key);
        for (const RECT &r : RestartsFrom(c.at, c.w, c.h))
            ASSERT_TRUE(SameRect(r, c.at));
    }
}

// Above 2048 pixels two pixels can share a stored value, so an edge may move once and must then
// stay.
TEST_F(SettingsRegistry, OnWiderScreensThePagerSettlesAfterOneRestart)
{
    const struct {
        int w, h;
        RECT at;
    } cases[] = {
        {2560, 1440, {2301, 37, 2531, 179}},
        {2560, 1440, {2410, 1290, 2560, 1440}},
        {3840, 2160, {3, 5, 3839, 2159}},
        {3840, 2160, {3503, 57, 3790, 241}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        simwin::RegDeleteTree(HKEY_CURRENT_USER, Key);
        std::vector<RECT> seen = RestartsFrom(c.at, c.w, c.h);
        // For (3, 5, 3839, 2159) on 3840 x 2160 the first restart gives (3, 5, 3840, 2160): 3839
        // is stored as 2048, which loads as the screen's edge. Later restarts are compared with
        // this rectangle, not with the one first saved.
        const RECT &first = seen[0];
        EXPECT_LE(std::abs(first.left - c.at.left), 1);
        EXPECT_LE(std::abs(first.top - c.at.top), 1);
        EXPECT_LE(std::abs(first.right - c.at.right), 1);
        EXPECT_LE(std::abs(first.bottom - c.at.bottom), 1);
        for (const RECT &r : seen)
            ASSERT_TRUE(SameRect(r, first));
    }
}

// Storing 583 rounded down gave 1865, which loads as 582.8 and so 582. The pixel already lost is
// not recovered, but the next save stores 582 as 1863, which loads as 582 again, so the pager
// stops creeping.
TEST_F(SettingsRegistry, APlaceStoredByTruncationLoadsAsBeforeAndThenStays)
{
    // The default pager as a truncating store left it on 640 x 480.
    auto values = CompleteKey();
    values["xLeftRelativePosition"] = 1865;
    values["xRightRelativePosition"] = 2025;
    values["yTopRelativePosition"] = 51;
    values["yBottomRelativePosition"] = 221;
    StageKey(values);
    for (int i = 0; i < 5; i++) {
        Restart();
        LoadSettings();
        EXPECT_RECT(Settings.PagerRect, 582, 11, 632, 51);
        SaveSettings();
    }
}

TEST_F(SettingsRegistry, FourBytesOfAnyTypeButTextAreTheNumber)
{
    StageKey(CompleteKey());
    simwin::RegStage(HKEY_CURRENT_USER, Key, "BackgroundColor", REG_BINARY,
                     {0x11, 0x22, 0x33, 0x00});
    simwin::RegStage(HKEY_CURRENT_USER, Key, "GridColor", REG_NONE, {0x44, 0x55, 0x66, 0x00});
    // As a number these bytes would be 0x636261, a colour within range, so only the text type can
    // make this value fall back to its default.
    simwin::RegStage(HKEY_CURRENT_USER, Key, "BoxColor", REG_EXPAND_SZ, {'a', 'b', 'c', 0});
    LoadSettings();
    EXPECT_EQ(Settings.BackgroundColor, 0x332211u);
    EXPECT_EQ(Settings.GridColor, 0x665544u);
    EXPECT_EQ(Settings.BoxColor, 0xFFFFFFu);
}

// Loading writes the settings on a first start but leaves the sticky key out; saving is what
// creates it, without any values.
TEST_F(SettingsRegistry, StickyKeyExistsEmptyAfterASave)
{
    LoadSettings();
    EXPECT_FALSE(simwin::RegKeyExists(HKEY_CURRENT_USER, STICKY_KEY_PATH));
    SaveSettings();
    EXPECT_TRUE(simwin::RegKeyExists(HKEY_CURRENT_USER, STICKY_KEY_PATH));
    EXPECT_TRUE(simwin::RegValueNames(HKEY_CURRENT_USER, STICKY_KEY_PATH).empty());
    EXPECT_EQ(simwin::RegValueNames(HKEY_CURRENT_USER, Key).size(), 39u);
}

TEST_F(SettingsRegistry, FailedWriteDoesNotStopTheOthers)
{
    // Strikes the next write, and on a first start that is the first of the 39 in order,
    // xLeftRelativePosition. The other 38 must follow, so the list starts with the second name and
    // still ends with the last.
    simwin::FailNext(simwin::Op::RegSetValueExA);
    LoadSettings();
    std::vector<std::string> names = simwin::RegValueNames(HKEY_CURRENT_USER, Key);
    ASSERT_EQ(names.size(), 38u);
    EXPECT_EQ(names[0], "xRightRelativePosition");
    EXPECT_EQ(names.back(), "HotkeysOn");
}

// Rows and columns are mended separately: 4 rows by 1 column becomes 2 by 1, not 2 by 2. The save
// then replaces the unusable number in the registry, so the next start finds a proper one.
TEST_F(SettingsRegistry, UnusableGridSizesBecomeTwoInForceAndSaved)
{
    const struct {
        const char *what;
        bool rowsStored;
        DWORD rows;
        bool columnsStored;
        DWORD columns;
        int expectRows, expectColumns;
    } cases[] = {
        {"both fine", true, 1, true, 3, 1, 3},
        {"rows 0", true, 0, true, 3, 2, 3},
        {"rows 4", true, 4, true, 1, 2, 1},
        {"rows negative", true, 0xFFFFFFFF, true, 1, 2, 1},
        {"columns huge", true, 3, true, 0x7FFFFFFF, 3, 2},
        {"rows missing", false, 0, true, 3, 2, 3},
        {"columns missing", true, 1, false, 0, 1, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        simwin::RegDeleteTree(HKEY_CURRENT_USER, Key);
        Restart();
        auto values = CompleteKey();
        // Both are taken out first and put back only where the case stores them, so a missing size
        // really has no value in the key.
        values.erase("Rows");
        values.erase("Columns");
        if (c.rowsStored)
            values["Rows"] = c.rows;
        if (c.columnsStored)
            values["Columns"] = c.columns;
        StageKey(values);
        LoadSettings();
        EXPECT_EQ(Settings.Rows, c.expectRows);
        EXPECT_EQ(Settings.Columns, c.expectColumns);
        SaveSettings();
        EXPECT_EQ(STORED("Rows"), (DWORD)c.expectRows);
        EXPECT_EQ(STORED("Columns"), (DWORD)c.expectColumns);
    }
}

TEST_F(SettingsRegistry, UnreachableKeyRunsOnTheDefaultsAndWritesNothing)
{
    // Blocked before loading, so neither reading nor creating the key can succeed.
    simwin::RegBlockKey(HKEY_CURRENT_USER, Key);
    LoadSettings();
    ExpectDefaults(__FILE__, __LINE__);
    EXPECT_EQ(Settings.AQSOn, 1);
    EXPECT_EQ(Settings.Wrapping, 1);
    EXPECT_EQ(Settings.OutlineColor, 0x000000u);
    // Unlike a first start that can write its key, this one leaves the last entry at the end of
    // the grey ramp, 0xFFFFFF - 15 * 0x101010, and not at the background.
    EXPECT_EQ(Settings.CustomColors[15], 0x0F0F0Fu);
    EXPECT_FALSE(simwin::RegKeyExists(HKEY_CURRENT_USER, Key));

    SaveSettings();
    EXPECT_FALSE(simwin::RegKeyExists(HKEY_CURRENT_USER, Key));
    // With the settings key out of reach a save does not create the sticky key either.
    EXPECT_FALSE(simwin::RegKeyExists(HKEY_CURRENT_USER, STICKY_KEY_PATH));
}

}  // namespace
