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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string fault = RunSettingsInput(c.input);
        EXPECT_EQ(fault, "") << Describe(c.input);
    }
}

TEST(BadSettings, RandomStoresStartSaneAndSaveCleanly)
{
    int runs = Runs();
    int reported = 0;
    for (int seed = 1; seed <= runs && reported < 5; seed++) {
        std::mt19937 rng(seed);
        std::vector<uint8_t> bytes(3 + 38 * 12);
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
