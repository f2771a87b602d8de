// The registry: an in-memory tree under the predefined roots, with Windows' result codes.
// Key and value names compare without case; subkeys and values keep their creation order.
// The ANSI and the wide calls see the same keys: each name is kept in both forms, and string
// data written through one view is converted when read through the other.
#include "internal.h"

#include <standin/control.h>

#include <string.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace standin_internal;

namespace {

// Keeps a registry tree in memory and answers the Windows registry calls from it. The A and W
// entry points pass their arguments to templates on the character type, which turn the HKEY into a
// node, walk the path, and read or change values. The functions in namespace standin reach the
// same tree by root and path, without handles, rights or call counts, to prepare it, inspect it or
// make calls fail. All of them share the one Registry object, and resetRegistry brings it back to
// empty roots.
constexpr LONG kErrorInvalidHandle = 6;
constexpr LONG kErrorBadPathname = 161;
constexpr LONG kErrorKeyDeleted = 1018;
constexpr DWORD kCreatedNewKey = 1;
constexpr DWORD kOpenedExistingKey = 2;
constexpr REGSAM kAllAccess = 0xF003F;

// The bytes stay exactly as they were written. Conversion between ANSI and UTF-16 happens on
// reading, so a value read through the view that wrote it comes back unchanged.
struct Value {
    std::string name;
    DWORD type;
    std::string data;
    std::u16string wideName;
    bool wideData = false;  // written through the wide view: string data is UTF-16
};

// A key. Its parent and the open handles share ownership, so a node removed from the tree stays
// alive while a handle still refers to it. There is no link back to the parent, which would make a
// cycle of shared pointers.
struct Node {
    std::string name;
    std::u16string wideName;
    std::vector<std::shared_ptr<Node>> children;
    std::vector<Value> values;
    // Set by regDenyAccess. It refuses opening this key and creating subkeys directly under it,
    // but a path may still pass through it to an existing subkey.
    bool denied = false;
    // Set when the key leaves the tree, so that handles still holding the node get
    // kErrorKeyDeleted instead of old contents.
    bool deleted = false;
};

// What an HKEY from newHandle points to. The address itself is the handle value given to the
// caller.
struct Handle {
    std::shared_ptr<Node> node;
    // The rights after keyRights has mapped them, so checks need to look at specific bits only.
    REGSAM access;
};

struct Registry {
    std::shared_ptr<Node> classesRoot = std::make_shared<Node>();
    std::shared_ptr<Node> currentUser = std::make_shared<Node>();
    std::shared_ptr<Node> localMachine = std::make_shared<Node>();
    // Owns the open handles: an entry is deleted when RegCloseKey or resetRegistry takes it out.
    // Membership is also the test of whether an HKEY is valid.
    std::set<Handle*> handles;
    // Counts open and create calls, failed ones included.
    int openCalls = 0;
    int calls = 0;  // every registry function
    // When not zero, reads that pass a data buffer fail with ERROR_MORE_DATA and report this size.
    DWORD reportedDataSize = 0;
    // Value enumerations left until one fails with enumValueError; zero means none will.
    int enumValueCountdown = 0;
    LONG enumValueError = 0;
};

Registry& registry() {
    static Registry* instance = new Registry;  // lives as long as the process
    return *instance;
}

// Lengths are compared first, which is enough because folding works byte by byte and does not
// change the length.
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast keeps bytes from 0x80 up from turning negative where char is signed.
        if (upperAnsi(static_cast<unsigned char>(a[i])) !=
            upperAnsi(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Folds one UTF-16 unit at a time, so a surrogate pair is compared as two separate units.
bool sameName(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperWide(a[i]) != upperWide(b[i])) return false;
    return true;
}

std::u16string wideOf(const std::string& name) { return fromAnsi(name.data(), name.size()); }
std::string ansiOf(const std::u16string& name) { return toAnsi(name.data(), name.size()); }

// The second argument is not read. Its type picks the narrow or the wide name, which lets
// findChild and findValue be written once for both views.
const std::string& nameIn(const Node& node, const std::string&) { return node.name; }
const std::u16string& nameIn(const Node& node, const std::u16string&) { return node.wideName; }
const std::string& nameIn(const Value& value, const std::string&) { return value.name; }
const std::u16string& nameIn(const Value& value, const std::u16string&) {
    return value.wideName;
}

// The two forms must change together: a lookup compares only the form of its own view, so a key
// with one form stale would be found by one view and missed by the other.
void nameBoth(Node& node, const std::string& name) {
    node.name = name;
    node.wideName = wideOf(name);
}
void nameBoth(Node& node, const std::u16string& name) {
    node.name = ansiOf(name);
    node.wideName = name;
}

bool isStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// The data as the ANSI view reads it.
std::string ansiData(const Value& value) {
    // Types other than strings are plain bytes and pass unconverted in both directions, whichever
    // view wrote them.
    if (!value.wideData || !isStringType(value.type)) return value.data;
    // The size is in bytes and toAnsi takes UTF-16 units, hence the half. An odd last byte is
    // dropped: 5 bytes give 2 units.
    return toAnsi(reinterpret_cast<const char16_t*>(value.data.data()), value.data.size() / 2);
}

// The data as the wide view reads it.
std::string wideData(const Value& value) {
    if (value.wideData || !isStringType(value.type)) return value.data;
    std::u16string units = wideOf(value.data);
    // The result is a byte string again, two bytes for each unit. An ANSI "ab" stored with its
    // terminator is 3 bytes here and 6 bytes in the wide view.
    return std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2);
}

// Returns null for anything but the three roots, which callers take to mean an ordinary handle or
// an invalid one.
std::shared_ptr<Node> rootNode(HKEY root) {
    Registry& r = registry();
    if (root == HKEY_CLASSES_ROOT) return r.classesRoot;
    if (root == HKEY_CURRENT_USER) return r.currentUser;
    if (root == HKEY_LOCAL_MACHINE) return r.localMachine;
    return nullptr;
}

// Generic rights mapped onto the key rights they stand for.
REGSAM keyRights(REGSAM access) {
    // Keeps the rights specific to keys and drops the standard and generic bits above them.
    // Generic read, for example, adds the low part of KEY_READ, 0x19, which includes querying
    // values and enumerating subkeys.
    REGSAM rights = access & 0xFFFF;
    if (access & 0x80000000u) rights |= KEY_READ & 0xFFFF;
    if (access & 0x40000000u) rights |= KEY_WRITE & 0xFFFF;
    if (access & (0x10000000u | 0x02000000u)) rights |= kAllAccess & 0xFFFF;
    return rights;
}

// The node and rights behind a handle, predefined roots included; 0 or an error code.
LONG resolveHandle(HKEY key, std::shared_ptr<Node>* node, REGSAM* rights) {
    // Roots are recognised first because they are fixed constants, not addresses of a Handle. They
    // carry full rights and need no entry in the set.
    if (std::shared_ptr<Node> root = rootNode(key)) {
        *node = root;
        *rights = kAllAccess;
        return ERROR_SUCCESS;
    }
    Handle* handle = reinterpret_cast<Handle*>(key);
    // The set is searched by address before the pointer is followed, so a closed or made-up handle
    // gives an error code without being dereferenced.
    if (!registry().handles.count(handle)) return kErrorInvalidHandle;
    if (handle->node->deleted) return kErrorKeyDeleted;
    *node = handle->node;
    *rights = handle->access;
    return ERROR_SUCCESS;
}

// The node behind a handle opened with the given right; 0 or an error code.
LONG resolveHandle(HKEY key, REGSAM right, std::shared_ptr<Node>* node) {
    REGSAM rights = 0;
    LONG status = resolveHandle(key, node, &rights);
    if (status != ERROR_SUCCESS) return status;
    // One common bit is enough to pass, so callers ask for a single right at a time.
    return rights & right ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Components of a backslash path; empty components (doubled or trailing) are skipped.
template <class Ch>
std::vector<std::basic_string<Ch>> splitPath(const Ch* path) {
    std::vector<std::basic_string<Ch>> parts;
    // A null path gives no components, just as an empty one does, and so stands for the starting
    // key itself.
    if (!path) return parts;
    std::basic_string<Ch> current;
    for (const Ch* p = path; *p; ++p) {
        if (*p == '\\') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    // The last component has no backslash after it to end it, so it is added here. A\\B with a
    // doubled backslash gives A and B.
    if (!current.empty()) parts.push_back(current);
    return parts;
}

template <class S>
std::shared_ptr<Node> findChild(const Node& node, const S& name) {
    // A linear search in creation order. Creation goes through this lookup first, so no two
    // subkeys of one key have names that compare equal.
    for (const auto& child : node.children)
        if (sameName(nameIn(*child, name), name)) return child;
    return nullptr;
}

// Returns the starting node when the path has no components, and null at the first component that
// is missing. Denied keys do not stop it; openKey checks only the node it ends at.
template <class Ch>
std::shared_ptr<Node> walk(std::shared_ptr<Node> node, const Ch* path) {
    for (const auto& part : splitPath(path)) {
        node = findChild(*node, part);
        if (!node) return nullptr;
    }
    return node;
}

// Walks the path creating what is missing; denied keys refuse new subkeys.
template <class Ch>
LONG walkCreating(std::shared_ptr<Node> node, const Ch* path, bool honourDenial,
                  std::shared_ptr<Node>* result, bool* created) {
    *created = false;
    for (const auto& part : splitPath(path)) {
        std::shared_ptr<Node> child = findChild(*node, part);
        if (!child) {
            // Only the parent of a missing component is checked. Nodes made in this walk are not
            // denied, so a refusal can come only at the first missing component, before anything
            // was added.
            if (honourDenial && node->denied) return ERROR_ACCESS_DENIED;
            child = std::make_shared<Node>();
            nameBoth(*child, part);
            node->children.push_back(child);
            *created = true;
        }
        node = child;
    }
    *result = node;
    return ERROR_SUCCESS;
}

// The pointer goes into the node's vector and is valid only until a value is added or the values
// are cleared.
template <class Ch>
Value* findValue(Node& node, const Ch* name) {
    // A null name means the same as an empty one: the key's default value.
    std::basic_string<Ch> wanted = name ? name : std::basic_string<Ch>();
    for (Value& value : node.values)
        if (sameName(nameIn(value, wanted), wanted)) return &value;
    return nullptr;
}

void nameBoth(Value& value, const char* name) {
    value.name = name ? name : "";
    value.wideName = wideOf(value.name);
}
void nameBoth(Value& value, const char16_t* name) {
    value.wideName = name ? name : u"";
    value.name = ansiOf(value.wideName);
}

// Adds the value or overwrites it. An existing value keeps its position and the spelling of its
// name; type, data and view are replaced.
template <class Ch>
void setValue(Node& node, const Ch* name, DWORD type, const void* data, DWORD size) {
    std::string bytes(static_cast<const char*>(data), data ? size : 0);
    Value* value = findValue(node, name);
    if (!value) {
        node.values.emplace_back();
        // The pointer is taken after the insertion, since growing the vector may move its
        // elements.
        value = &node.values.back();
        nameBoth(*value, name);
    }
    value->type = type;
    value->data = bytes;
    // Recorded for every type, though the readers consult it only for string types.
    value->wideData = sizeof(Ch) == 2;
}

// The handle shares ownership of the node and belongs to the set until RegCloseKey or
// resetRegistry deletes it.
HKEY newHandle(const std::shared_ptr<Node>& node, REGSAM access) {
    Handle* handle = new Handle{node, keyRights(access)};
    registry().handles.insert(handle);
    return reinterpret_cast<HKEY>(handle);
}

// Marks the whole subtree, because a handle may be open on any key below the removed one. The
// nodes stay linked and are freed with their last owner.
void markDeleted(Node& node) {
    node.deleted = true;
    for (auto& child : node.children) markDeleted(*child);
}

// The control functions take only predefined roots. Their callers use the result without a null
// check, so anything else has to end in fatal.
std::shared_ptr<Node> controlRoot(HKEY root) {
    std::shared_ptr<Node> node = rootNode(root);
    if (!node) fatal("registry control: not a predefined root key");
    return node;
}

// Passes false for honourDenial, so a denied key can still be filled from the control side, and
// the walk has no way to fail.
std::shared_ptr<Node> controlCreate(HKEY root, const char* path) {
    std::shared_ptr<Node> node;
    bool created = false;
    walkCreating(controlRoot(root), path, false, &node, &created);
    return node;
}

// Copies a name with its terminator when it fits the size in characters; updates the size.
// A value name that does not fit arrives cut short, a key name not at all.
template <class Ch>
LONG putName(const std::basic_string<Ch>& name, Ch* buffer, LPDWORD size, bool cutShort = false) {
    if (!buffer || !size) return ERROR_INVALID_PARAMETER;
    // The size on entry counts the terminator, the size on success does not: "Run" needs 4 and
    // reports 3. On failure the size is left as it was.
    if (name.size() + 1 > *size) {
        if (cutShort && *size > 0) {
            // With room for 3, "Run" arrives as "Ru" and a terminator. A size of zero writes
            // nothing, which also keeps the subtraction from wrapping.
            memcpy(buffer, name.data(), (*size - 1) * sizeof(Ch));
            buffer[*size - 1] = 0;
        }
        return ERROR_MORE_DATA;
    }
    memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(Ch));
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

}  // namespace

namespace standin_internal {

void resetRegistry() {
    Registry& r = registry();
    // Handles still open are freed here, so an HKEY obtained before the reset must not be used
    // after it.
    for (Handle* handle : r.handles) delete handle;
    r.handles.clear();
    for (auto* root : {&r.classesRoot, &r.currentUser, &r.localMachine}) {
        // The old tree is marked before it is replaced, so a node still held elsewhere shows as
        // deleted.
        markDeleted(**root);
        *root = std::make_shared<Node>();
    }
    r.openCalls = 0;
    r.calls = 0;
    r.reportedDataSize = 0;
    r.enumValueCountdown = 0;
    r.enumValueError = 0;
}

}  // namespace standin_internal

namespace standin {

void regCreateKey(HKEY root, const char* path) { controlCreate(root, path); }

// Removes a key with all below it. A path that does not exist changes nothing.
void regDeleteTree(HKEY root, const char* path) {
    std::shared_ptr<Node> parent = controlRoot(root);
    std::vector<std::string> parts = splitPath(path);
    // Without a path the root itself stays and is only emptied, since the predefined handles must
    // go on resolving to a node.
    if (parts.empty()) {
        for (auto& child : parent->children) markDeleted(*child);
        parent->children.clear();
        parent->values.clear();
        return;
    }
    // Stops one component early, at the parent: for A\B\C it walks A and B, and C is then looked
    // for among the children of B.
    for (size_t i = 0; i + 1 < parts.size() && parent; ++i) parent = findChild(*parent, parts[i]);
    if (!parent) return;
    auto& children = parent->children;
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (sameName((*it)->name, parts.back())) {
            // Marking comes before erasing, because erase may free the node and makes the iterator
            // invalid; the function returns at once for the same reason.
            markDeleted(**it);
            children.erase(it);
            return;
        }
    }
}

void regSetValue(HKEY root, const char* path, const char* name, DWORD type, const void* data,
                 DWORD size) {
    setValue(*controlCreate(root, path), name, type, data, size);
}

void regSetString(HKEY root, const char* path, const char* name, const char* text) {
    // The terminator is stored as part of the data: "abc" becomes 4 bytes.
    regSetValue(root, path, name, REG_SZ, text, static_cast<DWORD>(strlen(text) + 1));
}

// Each line ends in a zero and one more closes the list: "a" and "bc" become 6 bytes. An empty
// list is a single zero.
void regSetMultiString(HKEY root, const char* path, const char* name,
                       const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += '\0';
    }
    bytes += '\0';
    regSetValue(root, path, name, REG_MULTI_SZ, bytes.data(), static_cast<DWORD>(bytes.size()));
}

void regSetDword(HKEY root, const char* path, const char* name, DWORD value) {
    // Lowest byte first, whatever the byte order of the host: 0x01020304 is stored as 04 03 02 01.
    BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                     static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
    regSetValue(root, path, name, REG_DWORD, bytes, 4);
}

bool regKeyExists(HKEY root, const char* path) { return walk(controlRoot(root), path) != nullptr; }

// Strings come back in the ANSI view even when the wide calls wrote them. When the key or value is
// missing the outputs are left untouched.
bool regGetValue(HKEY root, const char* path, const char* name, DWORD* type, std::string* data) {
    std::shared_ptr<Node> node = walk(controlRoot(root), path);
    if (!node) return false;
    Value* value = findValue(*node, name);
    if (!value) return false;
    if (type) *type = value->type;
    if (data) *data = ansiData(*value);
    return true;
}

// Creates the key if needed. Handles already open on it go on working, since denial is looked at
// only when a key is opened or created.
void regDenyAccess(HKEY root, const char* path, bool deny) {
    controlCreate(root, path)->denied = deny;
}

// Counts handles not yet closed, including those on deleted keys. Using a predefined root adds
// none.
int regOpenKeys() { return static_cast<int>(registry().handles.size()); }

int regOpenCalls() { return registry().openCalls; }

void regReportDataSize(DWORD size) { registry().reportedDataSize = size; }

// With nth 1 the next counted enumeration fails, with 2 the one after it. The failure happens
// once, and zero cancels it.
void regFailEnumValueCall(int nth, LONG error) {
    registry().enumValueCountdown = nth;
    registry().enumValueError = error;
}
int regCalls() { return registry().calls; }

}  // namespace standin

namespace {

// The calls of both views, by the character type of their names.
template <class Ch>
LONG openKey(HKEY root, const Ch* subKey, REGSAM access, PHKEY result) {
    // Counted before any check, so calls that fail are counted too.
    ++registry().calls;
    ++registry().openCalls;
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::shared_ptr<Node> base;
    REGSAM rights = 0;
    LONG status = resolveHandle(root, &base, &rights);
    if (status != ERROR_SUCCESS) return status;
    // Paths are relative to the given key, so a leading backslash is refused, although splitPath
    // would skip it.
    if (subKey && subKey[0] == '\\') return kErrorBadPathname;
    // A null or empty subKey ends at the base itself, which gives a second, independent handle to
    // the same key.
    std::shared_ptr<Node> node = walk(base, subKey);
    if (!node) return ERROR_FILE_NOT_FOUND;
    if (node->denied) return ERROR_ACCESS_DENIED;
    *result = newHandle(node, access);
    return ERROR_SUCCESS;
}

template <class Ch>
LONG createKey(HKEY root, const Ch* subKey, REGSAM access, PHKEY result, LPDWORD disposition) {
    ++registry().calls;
    ++registry().openCalls;
    if (!result || !subKey) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::shared_ptr<Node> base;
    REGSAM rights = 0;
    LONG status = resolveHandle(root, &base, &rights);
    if (status != ERROR_SUCCESS) return status;
    if (subKey[0] == '\\') return kErrorBadPathname;
    std::shared_ptr<Node> node;
    bool created = false;
    // With denial honoured, a missing subkey under a denied key is refused here; the line below
    // the status check covers a denied key that already existed.
    status = walkCreating(base, subKey, true, &node, &created);
    if (status != ERROR_SUCCESS) return status;
    if (!created && node->denied) return ERROR_ACCESS_DENIED;
    // Reports a new key when at least one component of the path had to be created.
    if (disposition) *disposition = created ? kCreatedNewKey : kOpenedExistingKey;
    *result = newHandle(node, access);
    return ERROR_SUCCESS;
}

// The second argument only selects the view by its type, so a null pointer will do.
std::string viewData(const Value& value, const char*) { return ansiData(value); }
std::string viewData(const Value& value, const char16_t*) { return wideData(value); }

template <class Ch>
LONG queryValue(HKEY key, const Ch* valueName, LPDWORD type, LPBYTE data, LPDWORD size) {
    ++registry().calls;
    std::shared_ptr<Node> node;
    LONG status = resolveHandle(key, KEY_QUERY_VALUE, &node);
    if (status != ERROR_SUCCESS) return status;
    if (data && !size) return ERROR_INVALID_PARAMETER;
    Value* value = findValue(*node, valueName);
    if (!value) return ERROR_FILE_NOT_FOUND;
    // The type is delivered before the size checks, so a caller gets it even with ERROR_MORE_DATA.
    if (type) *type = value->type;
    const std::string bytes = viewData(*value, valueName);
    DWORD needed = static_cast<DWORD>(bytes.size());
    if (data && registry().reportedDataSize) {  // a faulty registry: never room enough
        *size = registry().reportedDataSize;
        return ERROR_MORE_DATA;
    }
    // Without a data buffer this is skipped and the call succeeds with the needed size, the usual
    // first step of a caller that then allocates. A buffer too small gets no data.
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data) memcpy(data, bytes.data(), needed);
    if (size) *size = needed;
    return ERROR_SUCCESS;
}

template <class Ch>
LONG setValueEx(HKEY key, const Ch* valueName, DWORD type, const BYTE* data, DWORD size) {
    ++registry().calls;
    std::shared_ptr<Node> node;
    LONG status = resolveHandle(key, KEY_SET_VALUE, &node);
    if (status != ERROR_SUCCESS) return status;
    // Null data is accepted with size zero and stores an empty value.
    if (!data && size) return ERROR_INVALID_PARAMETER;
    setValue(*node, valueName, type, data, size);
    return ERROR_SUCCESS;
}

template <class Ch>
LONG enumValue(HKEY key, DWORD index, Ch* name, LPDWORD nameSize, LPDWORD type, LPBYTE data,
               LPDWORD dataSize) {
    ++registry().calls;
    std::shared_ptr<Node> node;
    LONG status = resolveHandle(key, KEY_QUERY_VALUE, &node);
    if (status != ERROR_SUCCESS) return status;
    // Indexes follow creation order. This check precedes the countdown, so the call that finds the
    // end of the list does not use up a step of regFailEnumValueCall.
    if (index >= node->values.size()) return ERROR_NO_MORE_ITEMS;
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    Registry& r = registry();
    if (r.enumValueCountdown > 0 && --r.enumValueCountdown == 0) return r.enumValueError;
    const Value& value = node->values[index];
    if (type) *type = value.type;
    // There is no name argument to choose by, as name is an output, so a typed null pointer
    // selects the view.
    const std::string bytes = viewData(value, static_cast<const Ch*>(nullptr));
    DWORD needed = static_cast<DWORD>(bytes.size());
    if (data && r.reportedDataSize) {  // a faulty registry: never room enough
        *dataSize = r.reportedDataSize;
        return ERROR_MORE_DATA;
    }
    if (data && *dataSize < needed) {
        *dataSize = needed;
        return ERROR_MORE_DATA;  // as the real system does, the name is left unwritten
    }
    // The name is written only once the data is known to fit. If the name itself does not fit, it
    // is cut short, the data size is still reported and no data is copied.
    status = putName(nameIn(value, std::basic_string<Ch>()), name, nameSize, true);
    if (status != ERROR_SUCCESS) {
        if (dataSize) *dataSize = needed;
        return status;
    }
    if (data) memcpy(data, bytes.data(), needed);
    if (dataSize) *dataSize = needed;
    return ERROR_SUCCESS;
}

}  // namespace

extern "C" {

// The options are ignored. The character type of subKey selects the template instance, here and in
// the other A and W pairs.
LONG WINAPI RegOpenKeyExA(HKEY root, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    return openKey(root, subKey, access, result);
}

LONG WINAPI RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    return openKey(root, subKey, access, result);
}

// The class, options and security arguments have no effect on the key that is made.
LONG WINAPI RegCreateKeyExA(HKEY root, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                            REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result,
                            LPDWORD disposition) {
    return createKey(root, subKey, access, result, disposition);
}

LONG WINAPI RegCreateKeyExW(HKEY root, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass,
                            DWORD options, REGSAM access, LPSECURITY_ATTRIBUTES security,
                            PHKEY result, LPDWORD disposition) {
    return createKey(root, subKey, access, result, disposition);
}

LONG WINAPI RegCloseKey(HKEY key) {
    ++registry().calls;
    // Closing a predefined root succeeds and frees nothing, so it remains usable.
    if (rootNode(key)) return ERROR_SUCCESS;
    Handle* handle = reinterpret_cast<Handle*>(key);
    // Taking the handle out of the set first makes a second close return an error rather than
    // delete twice. Whether the key was deleted is not checked, so such handles can still be
    // closed.
    if (!registry().handles.erase(handle)) return kErrorInvalidHandle;
    delete handle;
    return ERROR_SUCCESS;
}

LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type,
                             LPBYTE data, LPDWORD size) {
    return queryValue(key, valueName, type, data, size);
}

LONG WINAPI RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type,
                             LPBYTE data, LPDWORD size) {
    return queryValue(key, valueName, type, data, size);
}

LONG WINAPI RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type,
                           const BYTE* data, DWORD size) {
    return setValueEx(key, valueName, type, data, size);
}

LONG WINAPI RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type,
                           const BYTE* data, DWORD size) {
    return setValueEx(key, valueName, type, data, size);
}

LONG WINAPI RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                          LPSTR keyClass, LPDWORD classSize, PFILETIME lastWrite) {
    ++registry().calls;
    std::shared_ptr<Node> node;
    LONG status = resolveHandle(key, KEY_ENUMERATE_SUB_KEYS, &node);
    if (status != ERROR_SUCCESS) return status;
    if (index >= node->children.size()) return ERROR_NO_MORE_ITEMS;
    // Without cutShort a name that does not fit leaves the buffer untouched, unlike the names of
    // values.
    status = putName(node->children[index]->name, name, nameSize);
    if (status != ERROR_SUCCESS) return status;
    // Keys store no class, so it is reported as an empty string of length zero.
    if (keyClass && classSize && *classSize > 0) keyClass[0] = 0;
    if (classSize) *classSize = 0;
    if (lastWrite) *lastWrite = FILETIME{0xD53E8000u, 0x01C0B1A6u};  // a fixed moment
    return ERROR_SUCCESS;
}

LONG WINAPI RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                          LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    return enumValue(key, index, name, nameSize, type, data, dataSize);
}

LONG WINAPI RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameSize, LPDWORD reserved,
                          LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    return enumValue(key, index, name, nameSize, type, data, dataSize);
}

}  // extern "C"
