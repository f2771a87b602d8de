#include "functions/path_converter.h"

#include "core/ve_error.h"
#include "core/version_record.h"
#include "functions/functions.h"
#include "profiles/profile.h"

#include <windows.h>

#include <string.h>

namespace {

bool sameText(const SharedString& a, const SharedString& b) {
    return a.length() == b.length() && memcmp(a.data(), b.data(), a.length()) == 0;
}

void appendPath(SharedString& out, const NetworkPath& path) {
    if (!path.computerName.isEmpty()) {
        out.append(path.computerName.data(), path.computerName.length());
        out.append("\\", 1);
    }
    out.append(path.rest.data(), path.rest.length());
}

// The pattern with what writeValue appends for each "$1"; no pattern: the value as it is.
template <class WriteValue>
void appendPattern(SharedString& out, const SharedString& pattern, const WriteValue& writeValue) {
    if (pattern.isEmpty()) {
        writeValue(out);
        return;
    }
    appendReplacingWith(out, pattern.data(), pattern.length(), "$1", 2, writeValue);
}

}  // namespace

void appendByProfile(const Profile& profile, const NetworkPath& path,
                     const SharedString& separator, SharedString& result) {
    if (!result.isEmpty()) result.append(separator.data(), separator.length());
    if (profile.whatList.size() == 0 && !profile.quoteSpaces) {
        // Straight into the result.
        appendPattern(result, profile.pattern,
                      [&path](SharedString& out) { appendPath(out, path); });
        return;
    }
    SharedString text;
    appendPath(text, path);
    for (int i = 0; i < profile.whatList.size(); ++i)
        text = replaceAll(text, profile.whatList[i], profile.toList[i]);
    auto writeText = [&text](SharedString& out) { out.append(text.data(), text.length()); };
    if (!profile.quoteSpaces) {
        appendPattern(result, profile.pattern, writeText);
        return;
    }
    SharedString formatted;
    appendPattern(formatted, profile.pattern, writeText);
    formatted.quoteIfSpaces();
    result.append(formatted.data(), formatted.length());
}

PathConverter::PathConverter() { fillVersionRecord(); }

PathConverter::~PathConverter() = default;

void PathConverter::setEnumerator(Owned<ShareEnumerator> source) {
    enumerator.reset();
    enumerator = static_cast<Owned<ShareEnumerator>&&>(source);
    table.clear();
    sharesRead = false;
    sharesFailed = false;
    placed = false;
    folderSelected = false;
    inputHoldsBase = false;
    forgetWinner();
    asciiKeysReady = false;
}

void PathConverter::setRules(const MatchRules& chosen, bool adminShare) {
    matchRules = chosen;
    useAdminShare = adminShare;
}

void PathConverter::forgetWinner() {
    relative.setLength(0);
    prefixWinner = -1;
}

bool PathConverter::convert(const SharedString& folder, const char* itemName,
                            const Profile& profile, const SharedString& separator,
                            SharedString& result) {
    int nameLength = itemName ? static_cast<int>(strlen(itemName)) : 0;
    const FolderPlace& where = placeOf(folder);
    switch (where.kind) {
        case FolderPlace::kNoPath:
            throw veNotLocalPath;
        case FolderPlace::kUnreachable:
            return false;
        case FolderPlace::kNetwork: {
            // On the network already: no share to find, the path without its leading "\\".
            SharedString none;
            SharedString whole = SharedString::joinPath(where.path, SharedString(itemName)).tail(2);
            appendByProfile(profile, NetworkPath{none, whole}, separator, result);
            return true;
        }
        case FolderPlace::kLocal:
            break;
    }
    if (!match(itemName, nameLength)) return false;
    appendByProfile(profile, NetworkPath{profile.computerName, relative}, separator, result);
    return true;
}

const FolderPlace& PathConverter::placeOf(const SharedString& folder) {
    if (placed && sameText(folder, placedFolder)) return place;
    placed = false;
    folderSelected = false;
    inputHoldsBase = false;
    forgetWinner();
    place = placeFolder(folder);
    if (place.kind == FolderPlace::kLocal) {
        base = place.path;
        base.appendBackslash();
    }
    placedFolder = folder;
    placed = true;
    return place;
}

// The first match of a command reads the shares; a failed reading fails every later one.
ShareTable& PathConverter::readShares() {
    if (sharesFailed) throw veShareEnum;
    if (!sharesRead) {
        sharesFailed = true;
        table.read(enumerator.get());
        sharesFailed = false;
        sharesRead = true;
    }
    return table;
}

bool PathConverter::match(const char* itemName, int nameLength) {
    bool found;
    try {
        found = matchShares(itemName, nameLength);
    } catch (const OutOfMemory&) {
        forgetWinner();
        throw;  // not the listing's fault: it ends the whole command
    } catch (...) {
        forgetWinner();
        throw veShareEnum;
    }
    // No share fits: the drive's administrative share, when the user asked for it.
    if (!found && useAdminShare) {
        forgetWinner();
        relative = adminShareMatch(input);
        found = !relative.isEmpty();
    }
    return found;
}

bool PathConverter::matchShares(const char* itemName, int nameLength) {
    if (!inputHoldsBase) {
        input.setLength(0);
        input.append(base.data(), base.length());
        inputHoldsBase = true;
    }
    input.setLength(base.length());
    input.append(itemName, nameLength);

    ShareTable& shares = readShares();
    if (!folderSelected || !(shares.selectedRules() == matchRules)) {
        folderSelected = false;
        SharedString key = base.toAnsi();
        key.makeUpper();
        shares.selectFolder(key.data(), key.length(), matchRules);
        folderSelected = true;
    }
    // Only shares below the folder look at the name: its key is made for them alone.
    const char* restKey = nullptr;
    if (shares.needsRestKey()) {
        makeNameKey(itemName, nameLength);
        restKey = nameKey.data();
    }
    ShareMatch found = shares.matchItem(restKey, nameLength);
    if (found.winner < 0) {
        forgetWinner();
        return false;
    }
    if (shares.entry(found.winner).folderLength > base.length()) {
        forgetWinner();
        shares.appendCandidate(relative, found.winner, input);
        return !relative.isEmpty();
    }
    // A share that holds the folder: its name and the folder's rest stay in place while it
    // wins, the name follows them.
    if (found.winner != prefixWinner) {
        forgetWinner();
        shares.appendCandidate(relative, found.winner, base);
        prefixLength = relative.length();
        prefixWinner = found.winner;
    }
    relative.setLength(prefixLength);
    relative.append(itemName, nameLength);
    return !relative.isEmpty();
}

// The name's part of the key: ANSI, upper-cased. ASCII bytes are characters of their own in
// every code page, so a name made of them alone is keyed byte by byte from one table.
void PathConverter::makeNameKey(const char* name, int length) {
    nameKey.setLength(length);
    if (length == 0) return;
    nameKey.makeUnique();
    char* key = nameKey.buffer();
    bool ascii = true;
    for (int i = 0; i < length && ascii; ++i) ascii = static_cast<unsigned char>(name[i]) < 0x80;
    if (!ascii) {
        OemToCharBuffA(name, key, static_cast<DWORD>(length));
        CharUpperBuffA(key, static_cast<DWORD>(length));
        return;
    }
    if (!asciiKeysReady) {
        char bytes[128];
        for (int i = 0; i < 128; ++i) bytes[i] = static_cast<char>(i);
        OemToCharBuffA(bytes + 1, reinterpret_cast<char*>(asciiKeys) + 1, 127);
        CharUpperBuffA(reinterpret_cast<char*>(asciiKeys) + 1, 127);
        asciiKeys[0] = 0;
        asciiKeysReady = true;
    }
    for (int i = 0; i < length; ++i)
        key[i] = static_cast<char>(asciiKeys[static_cast<unsigned char>(name[i])]);
}
