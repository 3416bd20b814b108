// Stored settings of any type, size and number: the start-up, a few seconds
// of ticks and the save hold up. A bounded, seeded run of the input that
// fuzz/settings_fuzz.cpp explores without bounds.
//
// OSTRELVOV_BADINPUT_RUNS sets the number of random inputs (default 400).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "fuzz/settings_input.h"

namespace {

using namespace settingsinput;

int Runs()
{
    const char *v = std::getenv("OSTRELVOV_BADINPUT_RUNS");
    return v && *v ? std::atoi(v) : 400;
}

SettingsInput AllValues(DWORD type, std::vector<uint8_t> data)
{
    SettingsInput s;
    for (StoredValue &v : s.values) {
        v.present = true;
        v.type = type;
        v.data = data;
    }
    return s;
}

SettingsInput AllSubkeys(bool alsoValues)
{
    SettingsInput s = AllValues(REG_DWORD, Dword(1));
    for (StoredValue &v : s.values) {
        v.present = alsoValues;
        v.subkey = true;
    }
    return s;
}

// A key as a run of the program may leave it, every value in range and none
// at its default.
SettingsInput GoodValues()
{
    SettingsInput s;
    const std::vector<std::string> &names = ValueNames();
    for (size_t i = 0; i < names.size(); i++) {
        const std::string &n = names[i];
        DWORD value = 0x102030 + (DWORD)i;  // the colours
        if (n == "xLeftRelativePosition" || n == "yTopRelativePosition")
            value = 320;
        else if (n == "xRightRelativePosition" || n == "yBottomRelativePosition")
            value = 960;
        else if (n == "AQLineType" || n == "AQSSensitivity")
            value = 1;
        else if (n == "Version")
            value = 251;
        else if (n == "ToolTipDelay")
            value = 12;
        else if (n == "Rows" || n == "Columns")
            value = 3;
        else if (n == "StartSeen")
            value = 1;
        else if (n.find("Color") == std::string::npos)
            value = 0;  // the other flags
        s.values[i] = {true, REG_DWORD, Dword(value)};
    }
    return s;
}

// Inputs that stand for whole classes of trouble.
TEST(BadSettings, ExtremeStoresStartSaneAndSaveCleanly)
{
    struct Case {
        const char *name;
        SettingsInput input;
    };
    SettingsInput noKey;
    noKey.keyState = NoKey;
    SettingsInput emptyKey;
    emptyKey.keyState = EmptyKey;
    SettingsInput onlyVersion;
    onlyVersion.values[11] = {true, REG_DWORD, Dword(250)};
    SettingsInput zeroGridRest = AllValues(REG_DWORD, Dword(0));
    SettingsInput wideScreen = AllValues(REG_DWORD, Dword(0x7FFFFFFF));
    wideScreen.screenW = 1920;
    wideScreen.screenH = 1080;
    const Case cases[] = {
        {"no key", noKey},
        {"empty key", emptyKey},
        {"only Version", onlyVersion},
        {"every value 0", zeroGridRest},
        {"every value 0x7FFFFFFF", wideScreen},
        {"every value 0x80000000", AllValues(REG_DWORD, Dword(0x80000000u))},
        {"every value -1", AllValues(REG_DWORD, Dword(0xFFFFFFFFu))},
        {"every value 2048", AllValues(REG_DWORD, Dword(2048))},
        {"every value a 4-byte string", AllValues(REG_SZ, {'a', 'b', 'c', 0})},
        {"every value 8 bytes", AllValues(REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8})},
        {"every value empty", AllValues(REG_DWORD, {})},
        {"every value 2 bytes", AllValues(REG_DWORD, {0xFF, 0xFF})},
        {"every value a subkey", AllSubkeys(false)},
        {"every value a subkey beside a value", AllSubkeys(true)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string fault = RunSettingsInput(c.input);
        EXPECT_EQ(fault, "") << Describe(c.input);
    }
}

// One value that cannot be read among good ones: the others are saved as
// they were stored (RunSettingsInput checks every sane stored number).
TEST(BadSettings, OneUnreadableValueSpoilsNoOther)
{
    const StoredValue bad[] = {
        {true, REG_SZ, {'M', 'e', 'd', 'i', 'u', 'm', 0}},
        {true, REG_QWORD, {2, 0, 0, 0, 0, 0, 0, 0}},
        {true, REG_BINARY, {2, 0, 0, 0, 0, 0, 0, 0}},
        {false, REG_DWORD, {}, true},
    };
    for (size_t i = 0; i < ValueNames().size(); i++) {
        for (const StoredValue &b : bad) {
            SettingsInput input = GoodValues();
            input.values[i] = b;
            std::string fault = RunSettingsInput(input);
            EXPECT_EQ(fault, "") << Describe(input);
        }
    }
}

// Text where the sensitivity was: the pager starts shown as stored, and Quit
// writes the sensitivity's default as a number.
TEST(BadSettings, TextSensitivityLeavesThePagerShown)
{
    FreshProcess();
    simwin::RegDeleteTree(HKEY_CURRENT_USER, "SOFTWARE\\Ostrel Inc.");
    simwin::SetScreenSize(640, 480);
    StageStoredSettings({{"SwitchToActive", 0}, {"Wrapping", 0}, {"AQLineType", 0}});
    simwin::RegStage(HKEY_CURRENT_USER, SETTINGS_KEY_PATH, "AQSSensitivity", REG_SZ,
                     {'S', 'l', 'o', 'w', 0});
    ASSERT_NE(StartProgram(), nullptr);
    ASSERT_NE(Pager.PagerWindow, nullptr);
    EXPECT_TRUE(IsWindowVisible(Pager.PagerWindow));
    EXPECT_EQ(Settings.AQSSensitivity, 2);
    EXPECT_EQ(Settings.SwitchToActive, 0);
    EXPECT_EQ(Settings.Wrapping, 0);
    EXPECT_EQ(Settings.AQLineType, 0);
    StopProgram();
    const struct {
        const char *name;
        DWORD value;
    } saved[] = {{"AQSSensitivity", 2}, {"StartSeen", 1},  {"SwitchToActive", 0},
                 {"Wrapping", 0},       {"AQLineType", 0}, {"Version", 250}};
    for (const auto &e : saved) {
        DWORD type = 0;
        std::vector<uint8_t> data;
        ASSERT_TRUE(simwin::RegRead(HKEY_CURRENT_USER, SETTINGS_KEY_PATH, e.name, &type, &data));
        EXPECT_EQ(type, (DWORD)REG_DWORD) << e.name;
        EXPECT_EQ(data, Dword(e.value)) << e.name;
    }
}

TEST(BadSettings, RandomStoresStartSaneAndSaveCleanly)
{
    int runs = Runs();
    int reported = 0;
    for (int seed = 1; seed <= runs && reported < 5; seed++) {
        std::mt19937 rng(seed);
        // The 39 settings, then the session's 8 values with room for records.
        std::vector<uint8_t> bytes(3 + 39 * 12 + 8 * 12 + 40 * 10);
        for (uint8_t &b : bytes)
            b = (uint8_t)rng();
        SettingsInput input = DecodeSettingsInput(bytes.data(), bytes.size());
        std::string fault = RunSettingsInput(input);
        if (!fault.empty()) {
            ADD_FAILURE() << "input of seed " << seed << ": " << fault << "\n  " << Describe(input);
            reported++;
        }
    }
}

}  // namespace
