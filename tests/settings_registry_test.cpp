// Loading and saving the settings in the registry.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/checks.h"
#include "support/program.h"

namespace {

const char *const Key = SETTINGS_KEY_PATH;

// The 38 values in the order every save writes them.
const char *const ValueOrder[] = {
    "xLeftRelativePosition", "xRightRelativePosition", "yTopRelativePosition",
    "yBottomRelativePosition", "BackgroundColor", "GridColor", "BoxColor", "OutlineColor",
    "AQBackColor", "AQLineColor", "AQLineType", "CustomColor0", "CustomColor1", "CustomColor2",
    "CustomColor3", "CustomColor4", "CustomColor5", "CustomColor6", "CustomColor7",
    "CustomColor8", "CustomColor9", "CustomColor10", "CustomColor11", "CustomColor12",
    "CustomColor13", "CustomColor14", "CustomColor15", "Version", "AQSSensitivity", "AQSOn",
    "ToolTipsOn", "ToolTipDelay", "Rows", "Columns", "StartSeen", "SwitchToActive",
    "AlwaysOnTop", "Wrapping"};

// A fresh process as far as the settings go, on a 640 x 480 screen.
void Restart()
{
    UseDeskGeometry(640, 480);
}

class SettingsRegistry : public testing::Test {
protected:
    void SetUp() override
    {
        simwin::SetColorDepth(24);
        Restart();
    }
};

DWORD Stored(const std::string &name, const char *file, int line)
{
    DWORD type = 0;
    std::vector<uint8_t> data;
    bool found = simwin::RegRead(HKEY_CURRENT_USER, Key, name, &type, &data);
    if (!found || type != REG_DWORD || data.size() != 4) {
        ADD_FAILURE_AT(file, line) << "\"" << name << "\" is not a stored REG_DWORD";
        return 0xDEADBEEF;
    }
    return data[0] | (data[1] << 8) | (data[2] << 16) | ((DWORD)data[3] << 24);
}
#define STORED(name) Stored(name, __FILE__, __LINE__)

// A complete key whose values all differ from the defaults and the fallbacks.
std::map<std::string, DWORD> CompleteKey()
{
    std::map<std::string, DWORD> v = {
        // (100, 60, 300, 240) on 640 x 480, exact in both directions.
        {"xLeftRelativePosition", 320}, {"xRightRelativePosition", 960},
        {"yTopRelativePosition", 256}, {"yBottomRelativePosition", 1024},
        {"BackgroundColor", 0x112233}, {"GridColor", 0x223344}, {"BoxColor", 0x334455},
        {"OutlineColor", 0x445566}, {"AQBackColor", 0x556677}, {"AQLineColor", 0x667788},
        {"AQLineType", 1}, {"Version", 251}, {"AQSSensitivity", 4}, {"AQSOn", 0},
        {"ToolTipsOn", 0}, {"ToolTipDelay", 12}, {"Rows", 3}, {"Columns", 1},
        {"StartSeen", 0}, {"SwitchToActive", 0}, {"AlwaysOnTop", 0}, {"Wrapping", 0}};
    for (int i = 0; i < 16; i++)
        v["CustomColor" + std::to_string(i)] = 0x010101u * (DWORD)(i + 1);
    return v;
}

void StageKey(const std::map<std::string, DWORD> &values, const std::string &without = "")
{
    for (const auto &entry : values)
        if (entry.first != without)
            simwin::RegStageDword(HKEY_CURRENT_USER, Key, entry.first, entry.second);
}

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
    EXPECT_EQ(DeskGeometry.Rows, 2);
    EXPECT_EQ(DeskGeometry.Columns, 2);
}

TEST_F(SettingsRegistry, FirstStartWritesTheWholeSetOfDefaults)
{
    ASSERT_FALSE(simwin::RegKeyExists(HKEY_CURRENT_USER, Key));
    LoadSettings();
    ExpectDefaults(__FILE__, __LINE__);
    EXPECT_EQ(Settings.CustomColors[15], Settings.BackgroundColor);
    EXPECT_EQ(Settings.CustomColors[14], 0x1F1F1Fu);

    std::vector<std::string> names = simwin::RegValueNames(HKEY_CURRENT_USER, Key);
    EXPECT_EQ(names, std::vector<std::string>(std::begin(ValueOrder), std::end(ValueOrder)));
    EXPECT_EQ(STORED("Version"), 250u);
    EXPECT_EQ(STORED("xLeftRelativePosition"), 1865u);
    EXPECT_EQ(STORED("xRightRelativePosition"), 2025u);
    EXPECT_EQ(STORED("yTopRelativePosition"), 51u);
    EXPECT_EQ(STORED("yBottomRelativePosition"), 221u);
    EXPECT_EQ(STORED("CustomColor15"), STORED("BackgroundColor"));
    EXPECT_EQ(STORED("CustomColor15"), 0xF5D773u);
    EXPECT_EQ(STORED("CustomColor0"), 0xFFFFFFu);
    EXPECT_EQ(STORED("AQLineType"), 2u);
    EXPECT_EQ(STORED("Rows"), 2u);
    EXPECT_EQ(STORED("ToolTipDelay"), 8u);
}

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
    EXPECT_EQ(simwin::RegValueNames(HKEY_CURRENT_USER, Key).size(), 38u);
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
    EXPECT_EQ(Settings.Version, 251);
    EXPECT_EQ(Settings.AQSSensitivity, 4);
    EXPECT_EQ(Settings.AQSOn, 0);
    EXPECT_EQ(Settings.ToolTipsOn, 0);
    EXPECT_EQ(Settings.ToolTipDelay, 12);
    EXPECT_EQ(DeskGeometry.Rows, 3);
    EXPECT_EQ(DeskGeometry.Columns, 1);
    EXPECT_EQ(Settings.Rows, 3);
    EXPECT_EQ(Settings.Columns, 1);
    EXPECT_EQ(Settings.StartSeen, 0);
    EXPECT_EQ(Settings.SwitchToActive, 0);
    EXPECT_EQ(Settings.AlwaysOnTop, 0);
    EXPECT_EQ(Settings.Wrapping, 0);

    // Saving what was loaded gives back the same key.
    SaveSettings();
    for (const auto &entry : stored)
        EXPECT_EQ(STORED(entry.first), entry.second) << entry.first;
    EXPECT_EQ(simwin::RegValueNames(HKEY_CURRENT_USER, Key).size(), 38u);
}

TEST_F(SettingsRegistry, SaveStoresTheMenuGridSizeNotTheOneInForce)
{
    StageKey(CompleteKey());
    LoadSettings();
    Settings.Rows = 1;
    Settings.Columns = 3;
    SaveSettings();
    EXPECT_EQ(STORED("Rows"), 1u);
    EXPECT_EQ(STORED("Columns"), 3u);
    EXPECT_EQ(DeskGeometry.Rows, 3);
}

TEST_F(SettingsRegistry, MissingValuesFallBackOrKeepTheirValueBeforeLoading)
{
    const struct {
        const char *missing;
        const DWORD *field;
        DWORD expected;
    } cases[] = {
        {"BackgroundColor", &Settings.BackgroundColor, 0},          // not the depth default
        {"GridColor", &Settings.GridColor, 0},
        {"BoxColor", &Settings.BoxColor, 0},
        {"OutlineColor", &Settings.OutlineColor, 0x000000},
        {"AQBackColor", &Settings.AQBackColor, 0xC0C0C0},
        {"AQLineColor", &Settings.AQLineColor, 0x000000},
        {"AQLineType", (const DWORD *)&Settings.AQLineType, 2},
        {"CustomColor3", &Settings.CustomColors[3], 0xCFCFCF},
        {"CustomColor15", &Settings.CustomColors[15], 0x0F0F0F},
        {"StartSeen", (const DWORD *)&Settings.StartSeen, 1},
        {"SwitchToActive", (const DWORD *)&Settings.SwitchToActive, 1},
        {"AlwaysOnTop", (const DWORD *)&Settings.AlwaysOnTop, 1},
        {"Wrapping", (const DWORD *)&Settings.Wrapping, 1},
        {"AQSOn", (const DWORD *)&Settings.AQSOn, 1},
        {"ToolTipsOn", (const DWORD *)&Settings.ToolTipsOn, 1},
        {"ToolTipDelay", (const DWORD *)&Settings.ToolTipDelay, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.missing);
        simwin::RegDeleteTree(HKEY_CURRENT_USER, Key);
        Restart();
        StageKey(CompleteKey(), c.missing);
        LoadSettings();
        EXPECT_EQ(*c.field, c.expected);
        // Everything else still comes from the key.
        EXPECT_EQ(Settings.Version, 251);
        EXPECT_RECT(Settings.PagerRect, 100, 60, 300, 240);
    }
}

TEST_F(SettingsRegistry, WithoutSensitivityTheGeneralValuesAreNotRead)
{
    // Whether "StartSeen" is stored or not, it is not read: the pager starts hidden.
    auto values = CompleteKey();
    values.erase("AQSSensitivity");
    values.erase("StartSeen");
    StageKey(values);
    LoadSettings();
    EXPECT_EQ(Settings.StartSeen, 0);

    simwin::RegStageDword(HKEY_CURRENT_USER, Key, "StartSeen", 1);
    Restart();
    LoadSettings();
    EXPECT_EQ(Settings.StartSeen, 0);
    EXPECT_EQ(Settings.Version, 210);
    EXPECT_EQ(Settings.AQSSensitivity, 0);
    EXPECT_EQ(Settings.AQSOn, 1);
    EXPECT_EQ(Settings.SwitchToActive, 0);
    EXPECT_EQ(Settings.Wrapping, 1);
    // Position and colours were still read.
    EXPECT_RECT(Settings.PagerRect, 100, 60, 300, 240);
    EXPECT_EQ(Settings.OutlineColor, 0x445566u);
    // No grid in the store: 2 x 2, in force and for the next save.
    EXPECT_EQ(DeskGeometry.Rows, 2);
    EXPECT_EQ(DeskGeometry.Columns, 2);
    EXPECT_EQ(Settings.Rows, 2);
    EXPECT_EQ(Settings.Columns, 2);

    // The next shutdown completes the key.
    SaveSettings();
    EXPECT_EQ(simwin::RegValueNames(HKEY_CURRENT_USER, Key).size(), 38u);
    EXPECT_EQ(STORED("Version"), 210u);
    EXPECT_EQ(STORED("Rows"), 2u);
}

TEST_F(SettingsRegistry, MissingStartSeenWithSensitivityShowsThePager)
{
    StageKey(CompleteKey(), "StartSeen");
    LoadSettings();
    EXPECT_EQ(Settings.StartSeen, 1);
}

struct RectCase {
    const char *what;
    DWORD left, top, right, bottom;   // relative units
    bool kept;
    RECT pixels;
};

TEST_F(SettingsRegistry, LoadedPagerMustBeThirteenPixelsEachWay)
{
    const RECT defaults = {583, 12, 633, 52};
    const RectCase cases[] = {
        {"12 wide", 320, 256, 359, 1024, false, defaults},    // 100 .. 112
        {"13 wide", 320, 256, 362, 1024, true, {100, 60, 113, 240}},
        {"12 high", 320, 256, 960, 308, false, defaults},     // 60 .. 72
        {"13 high", 320, 256, 960, 312, true, {100, 60, 300, 73}},
        {"inverted", 960, 256, 320, 1024, false, defaults},
        {"right edge wraps to 0", 1600, 256, 2048, 1024, false, defaults},
        {"bottom wraps past the screen", 320, 1024, 960, 2200, false, defaults},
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

TEST_F(SettingsRegistry, PagerSavedAtTheRightEdgeComesBackAtTheDefault)
{
    StageKey(CompleteKey());
    LoadSettings();
    Settings.PagerRect = RECT{500, 60, 640, 240};
    SaveSettings();
    EXPECT_EQ(STORED("xRightRelativePosition"), 2048u);

    Restart();
    LoadSettings();
    EXPECT_RECT(Settings.PagerRect, 583, 12, 633, 52);
}

TEST_F(SettingsRegistry, FourBytesOfAnyTypeAreTheNumberAndLongerIsMissing)
{
    StageKey(CompleteKey());
    simwin::RegStage(HKEY_CURRENT_USER, Key, "BackgroundColor", REG_BINARY,
                     {0x11, 0x22, 0x33, 0x00});
    simwin::RegStage(HKEY_CURRENT_USER, Key, "AQBackColor", REG_BINARY,
                     {1, 2, 3, 4, 5, 6, 7, 8});
    simwin::RegStage(HKEY_CURRENT_USER, Key, "StartSeen", REG_BINARY, {0, 0, 0, 0, 0});
    LoadSettings();
    EXPECT_EQ(Settings.BackgroundColor, 0x332211u);
    EXPECT_EQ(Settings.AQBackColor, 0xC0C0C0u);
    EXPECT_EQ(Settings.StartSeen, 1);
}

TEST_F(SettingsRegistry, StickyKeyExistsEmptyAfterASave)
{
    LoadSettings();
    EXPECT_FALSE(simwin::RegKeyExists(HKEY_CURRENT_USER, STICKY_KEY_PATH));
    SaveSettings();
    EXPECT_TRUE(simwin::RegKeyExists(HKEY_CURRENT_USER, STICKY_KEY_PATH));
    EXPECT_TRUE(simwin::RegValueNames(HKEY_CURRENT_USER, STICKY_KEY_PATH).empty());
    EXPECT_EQ(simwin::RegValueNames(HKEY_CURRENT_USER, Key).size(), 38u);
}

TEST_F(SettingsRegistry, FailedWriteDoesNotStopTheOthers)
{
    simwin::FailNext("RegSetValueExA");
    LoadSettings();
    std::vector<std::string> names = simwin::RegValueNames(HKEY_CURRENT_USER, Key);
    ASSERT_EQ(names.size(), 37u);
    EXPECT_EQ(names[0], "xRightRelativePosition");
    EXPECT_EQ(names.back(), "Wrapping");
}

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
        values.erase("Rows");
        values.erase("Columns");
        if (c.rowsStored)
            values["Rows"] = c.rows;
        if (c.columnsStored)
            values["Columns"] = c.columns;
        StageKey(values);
        LoadSettings();
        EXPECT_EQ(DeskGeometry.Rows, c.expectRows);
        EXPECT_EQ(DeskGeometry.Columns, c.expectColumns);
        EXPECT_EQ(Settings.Rows, c.expectRows);
        EXPECT_EQ(Settings.Columns, c.expectColumns);
        SaveSettings();
        EXPECT_EQ(STORED("Rows"), (DWORD)c.expectRows);
        EXPECT_EQ(STORED("Columns"), (DWORD)c.expectColumns);
    }
}

TEST_F(SettingsRegistry, SensitivityAndTooltipDelayAreKeptUsable)
{
    const struct {
        DWORD sensitivity, delay;
        int expectSensitivity, expectDelay;
    } cases[] = {
        {0, 1, 0, 1},
        {6, 8, 6, 8},
        {3, 30, 3, 30},           // other values are plain tick counts
        {0xFFFFFFFF, 0, 0, 1},
        {0x80000000, 0xFFFFFFF6, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "sensitivity " << (int)c.sensitivity << " delay "
                                        << (int)c.delay);
        simwin::RegDeleteTree(HKEY_CURRENT_USER, Key);
        Restart();
        auto values = CompleteKey();
        values["AQSSensitivity"] = c.sensitivity;
        values["ToolTipDelay"] = c.delay;
        StageKey(values);
        LoadSettings();
        EXPECT_EQ(Settings.AQSSensitivity, c.expectSensitivity);
        EXPECT_EQ(Settings.ToolTipDelay, c.expectDelay);
    }
}

TEST_F(SettingsRegistry, UnreachableKeyRunsOnTheDefaultsAndWritesNothing)
{
    simwin::RegBlockKey(HKEY_CURRENT_USER, Key);
    LoadSettings();
    ExpectDefaults(__FILE__, __LINE__);
    EXPECT_EQ(Settings.AQSOn, 1);
    EXPECT_EQ(Settings.Wrapping, 1);
    EXPECT_EQ(Settings.OutlineColor, 0x000000u);
    EXPECT_EQ(Settings.CustomColors[15], 0x0F0F0Fu);
    EXPECT_FALSE(simwin::RegKeyExists(HKEY_CURRENT_USER, Key));

    SaveSettings();
    EXPECT_FALSE(simwin::RegKeyExists(HKEY_CURRENT_USER, Key));
    EXPECT_FALSE(simwin::RegKeyExists(HKEY_CURRENT_USER, STICKY_KEY_PATH));
}

}  // namespace
