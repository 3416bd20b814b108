// The registry calls the program makes: dispositions of RegCreateKeyExA,
// RegQueryValueExA with a 4-byte buffer on values of several types and sizes,
// and REG_BINARY values of any length read back whole.
#include <windows.h>

#include "check.h"

// Runs registry calls against a scratch key under HKEY_CURRENT_USER that is removed before and
// after the tests. The order in main matters: the first test expects to create the key and leaves
// it in place, the second writes values there and leaves three of them, and the third adds one
// value and removes it again. The main function then deletes the leftovers and checks that the key
// is gone. The path is a literal macro so that subkey names can be joined to it at compile time.
#define TEST_KEY "Software\\ostrelVOV conformance\\shell_registry"

// Goes from the deepest key upwards, because RegDeleteKeyA refuses a key that still has subkeys.
// Results are ignored: the keys may not exist yet, and the shared parent stays if it holds other
// subkeys.
static void DeleteTestKey()
{
    RegDeleteKeyA(HKEY_CURRENT_USER, TEST_KEY "\\Inner\\Deeper");
    RegDeleteKeyA(HKEY_CURRENT_USER, TEST_KEY "\\Inner");
    RegDeleteKeyA(HKEY_CURRENT_USER, TEST_KEY);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\ostrelVOV conformance");
}

static void TestDispositions()
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    // The class parameter is a pointer to non-const char, so a string literal cannot be passed
    // directly.
    char noClass[] = "";
    // Creates the missing intermediate keys too.
    CHECK_EQ(ERROR_SUCCESS,
             RegCreateKeyExA(HKEY_CURRENT_USER, TEST_KEY "\\Inner\\Deeper", 0, noClass,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition));
    CHECK_EQ(REG_CREATED_NEW_KEY, disposition);
    CHECK_EQ(ERROR_SUCCESS, RegCloseKey(key));
    CHECK_EQ(ERROR_SUCCESS,
             RegCreateKeyExA(HKEY_CURRENT_USER, TEST_KEY, 0, noClass, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key, &disposition));
    // The call above made this key on its way to Deeper, so it is opened here, not created.
    CHECK_EQ(REG_OPENED_EXISTING_KEY, disposition);
    RegCloseKey(key);
    // Names are compared without regard to case.
    CHECK_EQ(ERROR_SUCCESS,
             RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\OSTRELVOV CONFORMANCE\\SHELL_REGISTRY",
                             0, noClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                             &disposition));
    CHECK_EQ(REG_OPENED_EXISTING_KEY, disposition);
    RegCloseKey(key);
    CHECK_EQ(ERROR_SUCCESS,
             RegOpenKeyExA(HKEY_CURRENT_USER, TEST_KEY "\\inner", 0, KEY_READ, &key));
    RegCloseKey(key);
    // Unlike RegCreateKeyExA, opening does not create a missing key.
    CHECK_EQ(ERROR_FILE_NOT_FOUND,
             RegOpenKeyExA(HKEY_CURRENT_USER, TEST_KEY "\\Missing", 0, KEY_READ, &key));
    // A key with subkeys is not deleted.
    CHECK_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyA(HKEY_CURRENT_USER, TEST_KEY "\\Inner"));
    // Inner itself stays behind and is removed by the final DeleteTestKey.
    CHECK_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_CURRENT_USER, TEST_KEY "\\Inner\\Deeper"));
    CHECK_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKeyA(HKEY_CURRENT_USER, TEST_KEY "\\Inner\\Deeper"));
}

static void TestQueries()
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    char noClass[] = "";
    RegCreateKeyExA(HKEY_CURRENT_USER, TEST_KEY, 0, noClass, REG_OPTION_NON_VOLATILE,
                    KEY_ALL_ACCESS, nullptr, &key, &disposition);
    const DWORD dword = 0x12345678;
    // Read as a little-endian DWORD, these bytes give 0x04030201.
    const BYTE four[4] = {1, 2, 3, 4};
    const BYTE eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CHECK_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Dword", 0, REG_DWORD, (const BYTE *)&dword, 4));
    CHECK_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Four", 0, REG_BINARY, four, 4));
    CHECK_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Eight", 0, REG_BINARY, eight, 8));
    // The length of 4 counts the terminating zero, so "abc" just fills a DWORD and reads back as
    // 0x00636261.
    CHECK_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Text", 0, REG_SZ, (const BYTE *)"abc", 4));

    struct Case {
        const char *name;
        LONG status;
        DWORD size;   // size afterwards
        DWORD type;   // type afterwards (REG_NONE: not checked)
        DWORD value;  // buffer afterwards (checked on success)
    };
    // "Eight" does not fit in four bytes, so the call fails and size becomes the 8 bytes needed.
    // "Missing" leaves size at the 4 passed in. "dword" finds the same value as "Dword".
    static const Case cases[] = {
        {"Dword", ERROR_SUCCESS, 4, REG_DWORD, 0x12345678},
        {"dword", ERROR_SUCCESS, 4, REG_DWORD, 0x12345678},
        {"Four", ERROR_SUCCESS, 4, REG_BINARY, 0x04030201},
        {"Text", ERROR_SUCCESS, 4, REG_SZ, 0x00636261},
        {"Eight", ERROR_MORE_DATA, 8, REG_BINARY, 0},
        {"Missing", ERROR_FILE_NOT_FOUND, 4, REG_NONE, 0},
    };
    for (const Case &c : cases) {
        // size is the buffer's capacity on the way in and the data's length on the way out, so it
        // has to be set again before each query.
        DWORD buffer = 0xDEADBEEF, size = 4, type = 0xFFFF;
        LONG status = RegQueryValueExA(key, c.name, nullptr, &type, (BYTE *)&buffer, &size);
        CHECK(status == c.status, "%s: status %ld", c.name, (long)status);
        CHECK(size == c.size, "%s: size %lu", c.name, (unsigned long)size);
        if (c.status != ERROR_FILE_NOT_FOUND)
            CHECK(type == c.type, "%s: type %lu", c.name, (unsigned long)type);
        // After ERROR_MORE_DATA the contents of the buffer are undefined, so they are compared on
        // success alone.
        if (c.status == ERROR_SUCCESS)
            CHECK(buffer == c.value, "%s: value 0x%lx", c.name, (unsigned long)buffer);
        // The program's form: neither the type nor a reserved pointer.
        buffer = 0, size = 4;
        status = RegQueryValueExA(key, c.name, nullptr, nullptr, (BYTE *)&buffer, &size);
        CHECK(status == c.status, "%s without type: status %ld", c.name, (long)status);
    }
    DWORD size = 0;
    // With no data buffer the call succeeds and reports the size, instead of returning
    // ERROR_MORE_DATA.
    CHECK_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Eight", nullptr, nullptr, nullptr, &size));
    CHECK_EQ(8, size);

    // A value written again keeps its name and takes the new type and data.
    CHECK_EQ(ERROR_SUCCESS, RegSetValueExA(key, "EIGHT", 0, REG_DWORD, (const BYTE *)&dword, 4));
    DWORD buffer = 0, type = 0;
    // size still holds 8 from the query above, but the buffer has 4 bytes.
    size = 4;
    CHECK_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Eight", nullptr, &type, (BYTE *)&buffer, &size));
    CHECK_EQ(REG_DWORD, type);
    CHECK_EQ(0x12345678, buffer);
    char name[32];
    // Counts characters: room including the zero on input, length without it on output. The loops
    // therefore restore it after each name, or a longer name following a shorter one would not
    // fit.
    DWORD nameSize = sizeof name;
    bool found = false;
    for (DWORD i = 0; RegEnumValueA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) ==
                      ERROR_SUCCESS;
         ++i, nameSize = sizeof name)
        if (lstrcmpA(name, "Eight") == 0)
            found = true;
    CHECK(found, "the value keeps the case of its first name");
    // Enumeration goes by name, not by the order of writing.
    char previous[32] = "";
    nameSize = sizeof name;
    for (DWORD i = 0; RegEnumValueA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) ==
                      ERROR_SUCCESS;
         ++i, nameSize = sizeof name) {
        // The strict comparison also rules out a name listed twice. The order expected here is
        // Dword, Eight, Four, Text.
        CHECK(lstrcmpiA(previous, name) < 0, "value %s after %s", name, previous);
        lstrcpyA(previous, name);
    }

    CHECK_EQ(ERROR_SUCCESS, RegDeleteValueA(key, "Four"));
    CHECK_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValueA(key, "Four"));
    CHECK_EQ(ERROR_SUCCESS, RegCloseKey(key));
}

// A value of records: its size asked first, then read into a buffer of that
// size or more; a smaller one gets ERROR_MORE_DATA and nothing is trusted.
static void TestBinaryRoundTrip()
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    char noClass[] = "";
    RegCreateKeyExA(HKEY_CURRENT_USER, TEST_KEY, 0, noClass, REG_OPTION_NON_VOLATILE,
                    KEY_ALL_ACCESS, nullptr, &key, &disposition);
    static BYTE records[16 * 300];
    // Multiplying by 7 runs through all 256 byte values before repeating (3, 10, 17 and so on), so
    // a byte out of place shows up.
    for (unsigned i = 0; i < sizeof records; i++)
        records[i] = (BYTE)(i * 7 + 3);
    // Zero is included because a value may exist with no data. Each round overwrites the same
    // value, so a single delete at the end is enough.
    const DWORD lengths[] = {0, 16, 48, sizeof records};
    for (DWORD length : lengths) {
        CHECK_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Records", 0, REG_BINARY, records, length));
        DWORD type = 0, size = 0;
        CHECK_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Records", nullptr, &type, nullptr, &size));
        CHECK_EQ(REG_BINARY, type);
        CHECK_EQ(length, size);
        static BYTE back[16 * 300 + 16];
        // The capacity passed is 4816 bytes, more than the longest value, so the size that comes
        // back must be the stored length and not the capacity.
        size = sizeof back;
        CHECK_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Records", nullptr, &type, back, &size));
        CHECK_EQ(length, size);
        CHECK(std::memcmp(back, records, length) == 0, "%lu bytes read back as written",
              (unsigned long)length);
        // Leaves out the empty value, for which length - 1 would wrap around to a huge capacity.
        if (length > 16) {
            // One byte short, such as 47 for 48: the call must fail and still report the full 48.
            size = length - 1;
            CHECK_EQ(ERROR_MORE_DATA,
                     RegQueryValueExA(key, "Records", nullptr, &type, back, &size));
            CHECK_EQ(length, size);
        }
    }
    CHECK_EQ(ERROR_SUCCESS, RegDeleteValueA(key, "Records"));
    RegCloseKey(key);
}

int main()
{
    // Clears what an interrupted run may have left, since the first check demands
    // REG_CREATED_NEW_KEY.
    DeleteTestKey();
    TestDispositions();
    TestQueries();
    TestBinaryRoundTrip();
    HKEY key;
    // The tests closed their own handles, so the key is opened once more to remove the three
    // values TestQueries leaves.
    RegOpenKeyExA(HKEY_CURRENT_USER, TEST_KEY, 0, KEY_ALL_ACCESS, &key);
    RegDeleteValueA(key, "Dword"), RegDeleteValueA(key, "Eight"), RegDeleteValueA(key, "Text");
    RegCloseKey(key);
    DeleteTestKey();
    // Expected to fail, so there is no handle to close afterwards.
    CHECK_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(HKEY_CURRENT_USER, TEST_KEY, 0, KEY_READ, &key));
    return CheckSummary("shell_registry");
}
