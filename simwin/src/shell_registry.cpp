// The registry: a tree of keys held in the process, so it outlives a run of
// the program's WinMain inside one test. Names of keys and values compare
// without regard to ASCII case and keep the case they were created with.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "internal.h"
#include "simwin_shell.h"
#include "simwin_desktop.h"

namespace simwin {
namespace {

// Simulates the Win32 registry functions over a tree of RegKey objects kept in memory. Both the
// control functions and the Win32 calls resolve a starting key with KeyOf, step down through a
// path with Walk, then read or change the values of the key they reach. Roots owns the live tree,
// Handles shares ownership of the keys that are open, and Blocked holds normalised paths that open
// and create calls refuse. Deleting unlinks a key and flags it, so a handle still open on it gets
// ERROR_KEY_DELETED rather than stale values.
struct RegValue {
    std::string name;
    DWORD type = REG_NONE;
    std::vector<uint8_t> data;
};

// Ownership runs downwards: a key owns its subkeys through shared_ptr, while parent is a plain
// pointer that keeps nothing alive. A null parent means a root or a key that has been unlinked.
// Values and subkeys are added only after a lookup fails, which keeps names unique apart from
// case.
struct RegKey {
    std::string name;
    RegKey *parent = nullptr;
    bool deleted = false;
    std::vector<RegValue> values;                  // in creation order
    std::vector<std::shared_ptr<RegKey>> subkeys;  // in creation order
};

// Changes A to Z only, so the result does not depend on the locale and other bytes compare
// exactly.
std::string Lower(const std::string &s)
{
    std::string out = s;
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

bool SameName(const std::string &a, const std::string &b)
{
    return Lower(a) == Lower(b);
}

// Predefined keys by numeric value, filled by Root on first use.
std::map<uintptr_t, std::shared_ptr<RegKey>> &Roots()
{
    static std::map<uintptr_t, std::shared_ptr<RegKey>> roots;
    return roots;
}

// Open handles; a handle keeps its key alive after a delete, which then
// answers ERROR_KEY_DELETED as Win32 does.
std::map<HKEY, std::shared_ptr<RegKey>> &Handles()
{
    static std::map<HKEY, std::shared_ptr<RegKey>> handles;
    return handles;
}

std::set<std::string> &Blocked()
{
    static std::set<std::string> blocked;
    return blocked;
}

// All three tables are emptied together; a handle left behind would keep a key that can no longer
// be reached from a root.
const ResetStep resetRegistry([] {
    Roots().clear();
    Handles().clear();
    Blocked().clear();
});

bool IsPredefined(HKEY key)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(key);
    return v >= 0x80000000u && v <= 0x80000006u;
}

// Creates an empty root on first request, so a predefined key can always be resolved, even by
// calls that only read.
std::shared_ptr<RegKey> Root(HKEY key)
{
    auto &roots = Roots();
    uintptr_t v = reinterpret_cast<uintptr_t>(key);
    auto it = roots.find(v);
    if (it != roots.end())
        return it->second;
    auto root = std::make_shared<RegKey>();
    roots[v] = root;
    return root;
}

// Returns a shared pointer, so the key stays alive while the caller works on it. It does not test
// the deleted flag; callers have to do that themselves.
std::shared_ptr<RegKey> KeyOf(HKEY key)
{
    if (IsPredefined(key))
        return Root(key);
    auto it = Handles().find(key);
    return it == Handles().end() ? nullptr : it->second;
}

// The root value and path of a key, for the block list.
std::string BlockName(const RegKey *key)
{
    std::string path;
    const RegKey *k = key;
    while (k->parent) {
        path = path.empty() ? Lower(k->name) : Lower(k->name) + "\\" + path;
        k = k->parent;
    }
    // Roots carry no name, so the root is recognised by its address. A detached key matches none
    // and gets the "?:" prefix, which cannot equal a blocked entry because those begin with a
    // number; the caller then goes on to Walk, which reports the deletion.
    for (auto &root : Roots())
        if (root.second.get() == k)
            return std::to_string(root.first) + ":" + path;
    return "?:" + path;
}

// Empty parts are dropped, so "\Software\\App\" gives "Software" and "App". A null or empty path
// gives no parts, which makes Walk return the base key itself.
std::vector<std::string> SplitPath(const char *path)
{
    std::vector<std::string> parts;
    if (!path)
        return parts;
    std::string part;
    for (const char *p = path; *p; ++p) {
        if (*p == '\\') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += *p;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

std::shared_ptr<RegKey> FindChild(const std::shared_ptr<RegKey> &key, const std::string &name)
{
    for (auto &sub : key->subkeys)
        if (SameName(sub->name, name))
            return sub;
    return nullptr;
}

// A null name means the same as "", the key's unnamed value. The pointer returned points into the
// values vector, so adding or erasing a value invalidates it.
RegValue *FindValue(RegKey *key, const char *name)
{
    std::string n = name ? name : "";
    for (auto &value : key->values)
        if (SameName(value.name, n))
            return &value;
    return nullptr;
}

// Each open gets a handle of its own, even for a key already open. Such handles share one RegKey,
// so a change through one is seen through the others.
HKEY NewKeyHandle(const std::shared_ptr<RegKey> &key)
{
    HKEY handle = NewHandle<HKEY>();
    Handles()[handle] = key;
    return handle;
}

// Walks from `base` along `path`; with `create`, makes the missing keys.
LSTATUS Walk(HKEY base, const char *path, bool create, std::shared_ptr<RegKey> *out, bool *created)
{
    std::shared_ptr<RegKey> key = KeyOf(base);
    if (!key)
        return ERROR_INVALID_HANDLE;
    // Only the starting key needs this test: deleted keys are removed from their parent's subkeys,
    // so the loop below cannot reach one.
    if (key->deleted)
        return ERROR_KEY_DELETED;
    // Only creation rejects a leading backslash; when opening, SplitPath simply skips it.
    if (create && path && path[0] == '\\')
        return ERROR_BAD_PATHNAME;
    *created = false;
    for (const std::string &part : SplitPath(path)) {
        std::shared_ptr<RegKey> child = FindChild(key, part);
        if (!child) {
            if (!create)
                return ERROR_FILE_NOT_FOUND;
            // One missing part is enough to set created. With "A" present, creating "A\B\C" adds B
            // and C and reports a new key.
            child = std::make_shared<RegKey>();
            child->name = part;
            child->parent = key.get();
            key->subkeys.push_back(child);
            *created = true;
        }
        key = child;
    }
    *out = key;
    return ERROR_SUCCESS;
}

// The key a path names, without creating anything; null if it is missing.
std::shared_ptr<RegKey> Lookup(HKEY root, const std::string &path)
{
    std::shared_ptr<RegKey> key;
    bool created = false;
    if (Walk(root, path.c_str(), false, &key, &created) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// The status is dropped because a failed walk leaves key null, and that null is what the caller
// must test for.
std::shared_ptr<RegKey> Ensure(HKEY root, const std::string &path)
{
    std::shared_ptr<RegKey> key;
    bool created = false;
    Walk(root, path.c_str(), true, &key, &created);
    return key;
}

// Goes through the whole subtree, so a handle open on a deep descendant also reports the deletion.
void MarkDeleted(RegKey *key)
{
    key->deleted = true;
    for (auto &sub : key->subkeys)
        MarkDeleted(sub.get());
}

// The argument must be the caller's own pointer, not a reference to the element inside the
// parent's subkeys, because std::remove moves those elements about.
void Detach(const std::shared_ptr<RegKey> &key)
{
    MarkDeleted(key.get());
    RegKey *parent = key->parent;
    if (!parent)
        return;
    auto &subs = parent->subkeys;
    subs.erase(std::remove(subs.begin(), subs.end(), key), subs.end());
    // Clears the plain pointer, since an open handle may keep this key alive longer than its
    // former parent.
    key->parent = nullptr;
}

// Would opening this key be refused by RegBlockKey? The blocked keys are
// checked by their full path; the walk itself may have created keys.
bool IsBlocked(HKEY base, const char *path)
{
    // Besides saving work, this avoids building any path while nothing is blocked.
    if (Blocked().empty())
        return false;
    std::shared_ptr<RegKey> key = KeyOf(base);
    if (!key)
        return false;
    // The base's own path comes first, so opening "App" through a handle on "Software" gives the
    // same string as opening "Software\App" from the root.
    std::string full = BlockName(key.get());
    for (const std::string &part : SplitPath(path)) {
        if (full.back() != ':')
            full += "\\";
        full += Lower(part);
    }
    // The match is on the exact path: blocking "Software" does not refuse "Software\App".
    return Blocked().count(full) != 0;
}

// Must produce the same format as BlockName. For root value 0x80000001 and path "Software\App" the
// result is "2147483649:software\app". No key is looked up, so a path can be blocked before it
// exists.
std::string BlockNameFor(HKEY root, const std::string &path)
{
    std::string full = std::to_string(reinterpret_cast<uintptr_t>(root)) + ":";
    bool first = true;
    for (const std::string &part : SplitPath(path.c_str())) {
        if (!first)
            full += "\\";
        full += Lower(part);
        first = false;
    }
    return full;
}

// Enumeration goes by name, ignoring case, not by creation (measured under
// Wine: "Alpha", "Eight", "Str", "Zed" whatever order they were written in).
template <typename T, typename NameOf>
std::vector<const T *> SortedByName(const std::vector<T> &items, NameOf nameOf)
{
    std::vector<const T *> sorted;
    for (const T &item : items)
        sorted.push_back(&item);
    // Comparing in lower case also fixes where punctuation falls: "a_b" sorts before "AB", because
    // '_' is below 'b' though above 'B'. The sorted pointers refer to the caller's items and last
    // only while that vector is unchanged.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const T *a, const T *b) { return Lower(nameOf(*a)) < Lower(nameOf(*b)); });
    return sorted;
}

}  // namespace

// --- Control -------------------------------------------------------------------

void RegStage(HKEY root, const std::string &path, const std::string &name, DWORD type,
              const std::vector<uint8_t> &data)
{
    // Staging consults neither the block list nor ShouldFail, so a test can fill a key that the
    // program will be refused.
    std::shared_ptr<RegKey> key = Ensure(root, path);
    if (!key)
        return;
    RegValue *value = FindValue(key.get(), name.c_str());
    if (!value) {
        // The pointer is taken after push_back, which may move the whole vector.
        key->values.push_back(RegValue{name, type, {}});
        value = &key->values.back();
    }
    value->type = type;
    value->data = data;
}

// Stores the low byte first, as REG_DWORD requires: 0x12345678 becomes 78 56 34 12.
void RegStageDword(HKEY root, const std::string &path, const std::string &name, DWORD value)
{
    std::vector<uint8_t> bytes(4);
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
    RegStage(root, path, name, REG_DWORD, bytes);
}

// Either output may be null, and neither is written when the result is false. The data is copied,
// so later changes to the key do not affect it.
bool RegRead(HKEY root, const std::string &path, const std::string &name, DWORD *type,
             std::vector<uint8_t> *data)
{
    std::shared_ptr<RegKey> key = Lookup(root, path);
    if (!key)
        return false;
    RegValue *value = FindValue(key.get(), name.c_str());
    if (!value)
        return false;
    if (type)
        *type = value->type;
    if (data)
        *data = value->data;
    return true;
}

bool RegKeyExists(HKEY root, const std::string &path)
{
    return Lookup(root, path) != nullptr;
}

// Names come in creation order, unlike RegEnumValueA, which sorts them. A missing key and a key
// without values both give an empty list.
std::vector<std::string> RegValueNames(HKEY root, const std::string &path)
{
    std::vector<std::string> names;
    std::shared_ptr<RegKey> key = Lookup(root, path);
    if (key)
        for (auto &value : key->values)
            names.push_back(value.name);
    return names;
}

void RegDeleteTree(HKEY root, const std::string &path)
{
    std::shared_ptr<RegKey> key = Lookup(root, path);
    if (!key)
        return;
    if (!key->parent) {
        // The root itself: empty it, it stays usable.
        for (auto &sub : key->subkeys)
            MarkDeleted(sub.get()), sub->parent = nullptr;
        // Marking comes before clearing, because clearing may free subkeys that no handle holds.
        key->subkeys.clear();
        key->values.clear();
        return;
    }
    Detach(key);
}

void RegBlockKey(HKEY root, const std::string &path)
{
    Blocked().insert(BlockNameFor(root, path));
}

}  // namespace simwin

using namespace simwin;

// --- Win32 -----------------------------------------------------------------------

LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                               DWORD dwOptions, REGSAM samDesired,
                               const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                               LPDWORD lpdwDisposition)
{
    (void)Reserved, (void)lpClass, (void)dwOptions, (void)samDesired, (void)lpSecurityAttributes;
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    // Tested before Walk, so a refused create leaves no keys behind.
    if (ShouldFail(Op::RegCreateKeyExA) || IsBlocked(hKey, lpSubKey))
        return ERROR_ACCESS_DENIED;
    std::shared_ptr<RegKey> key;
    bool created = false;
    LSTATUS status = Walk(hKey, lpSubKey, true, &key, &created);
    if (status != ERROR_SUCCESS)
        return status;
    *phkResult = NewKeyHandle(key);
    if (lpdwDisposition)
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                             PHKEY phkResult)
{
    (void)ulOptions, (void)samDesired;
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    if (ShouldFail(Op::RegOpenKeyExA) || IsBlocked(hKey, lpSubKey))
        return ERROR_ACCESS_DENIED;
    std::shared_ptr<RegKey> key;
    bool created = false;
    LSTATUS status = Walk(hKey, lpSubKey, false, &key, &created);
    if (status != ERROR_SUCCESS)
        return status;
    *phkResult = NewKeyHandle(key);
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegCloseKey(HKEY hKey)
{
    if (IsPredefined(hKey))
        return ERROR_SUCCESS;
    // Erasing drops the handle's share of the key, which frees a deleted key once nothing else
    // holds it. Closing the same handle twice gives ERROR_INVALID_HANDLE.
    return Handles().erase(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                LPBYTE lpData, LPDWORD lpcbData)
{
    if (lpReserved)
        return ERROR_INVALID_PARAMETER;
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<RegKey> key = KeyOf(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (key->deleted)
        return ERROR_KEY_DELETED;
    RegValue *value = FindValue(key.get(), lpValueName);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    // The type is written before the size checks, so a caller gets it even when the answer is
    // ERROR_MORE_DATA.
    if (lpType)
        *lpType = value->type;
    DWORD size = DWORD(value->data.size());
    if (!lpcbData)
        return ERROR_SUCCESS;
    if (!lpData) {
        *lpcbData = size;
        return ERROR_SUCCESS;
    }
    // Too small a buffer: the size needed comes back and the buffer is not
    // to be trusted (measured under Wine: nothing is copied).
    if (*lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    if (size)
        std::memcpy(lpData, value->data.data(), size);
    *lpcbData = size;
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                              const BYTE *lpData, DWORD cbData)
{
    (void)Reserved;
    std::shared_ptr<RegKey> key = KeyOf(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (key->deleted)
        return ERROR_KEY_DELETED;
    if (!lpData && cbData)
        return ERROR_NOACCESS;
    // Comes before any change, so a simulated failure leaves the old value intact.
    if (ShouldFail(Op::RegSetValueExA))
        return ERROR_ACCESS_DENIED;
    RegValue *value = FindValue(key.get(), lpValueName);
    if (!value) {
        key->values.push_back(RegValue{lpValueName ? lpValueName : "", dwType, {}});
        value = &key->values.back();
    }
    // An existing value takes the new type and data but keeps the spelling of its name. The bytes
    // are stored exactly as given, with no terminator added to strings.
    value->type = dwType;
    value->data.assign(lpData, lpData + cbData);
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName)
{
    std::shared_ptr<RegKey> key = KeyOf(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (key->deleted)
        return ERROR_KEY_DELETED;
    std::string name = lpValueName ? lpValueName : "";
    auto &values = key->values;
    for (auto it = values.begin(); it != values.end(); ++it)
        if (SameName(it->name, name)) {
            // Erasing invalidates the iterator, so the loop must end here; names are unique, so
            // there is no second match to look for.
            values.erase(it);
            return ERROR_SUCCESS;
        }
    return ERROR_FILE_NOT_FOUND;
}

LSTATUS WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey)
{
    if (!lpSubKey)
        return ERROR_INVALID_PARAMETER;
    // An empty subkey string resolves to hKey itself, so that key is the one deleted. Values do
    // not prevent deletion; only subkeys do.
    std::shared_ptr<RegKey> key;
    bool created = false;
    LSTATUS status = Walk(hKey, lpSubKey, false, &key, &created);
    if (status != ERROR_SUCCESS)
        return status;
    // A key with subkeys stays (measured under Wine); so does a root.
    if (!key->parent || !key->subkeys.empty())
        return ERROR_ACCESS_DENIED;
    Detach(key);
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                             LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    if (lpReserved || !lpValueName || !lpcchValueName)
        return ERROR_INVALID_PARAMETER;
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<RegKey> key = KeyOf(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (key->deleted)
        return ERROR_KEY_DELETED;
    if (dwIndex >= key->values.size())
        return ERROR_NO_MORE_ITEMS;
    // The order is worked out afresh on each call, so adding or deleting values between calls can
    // shift the indexes. The temporary list dies after this statement, but the reference stays
    // good because it points into key->values.
    const RegValue &value = *SortedByName(
        key->values, [](const RegValue &v) -> const std::string & { return v.name; })[dwIndex];
    DWORD size = DWORD(value.data.size());
    // The count passed in must include the terminator, while the one returned excludes it: "Alpha"
    // needs 6 and reports 5. Both size checks come before any copying, so a short buffer never
    // receives a partial name or data.
    if (value.name.size() + 1 > *lpcchValueName)
        return ERROR_MORE_DATA;
    if (lpData && *lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    std::memcpy(lpValueName, value.name.c_str(), value.name.size() + 1);
    *lpcchValueName = DWORD(value.name.size());
    if (lpType)
        *lpType = value.type;
    if (lpData && size)
        std::memcpy(lpData, value.data.data(), size);
    if (lpcbData)
        *lpcbData = size;
    return ERROR_SUCCESS;
}
