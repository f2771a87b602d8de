#include "functions/path_converter.h"

#include "core/ve_error.h"
#include "core/version_record.h"
#include "functions/functions.h"
#include "profiles/profile.h"

#include <windows.h>

#include <string.h>

namespace {

// Exchanges two texts' blocks; no text is copied.
void swapTexts(SharedString& a, SharedString& b) {
    SharedString held(a);
    a = b;
    b = held;
}

// The profile's rules on a path already on the network ("$1"), appended to the result.
bool appendByProfile(SharedString text, const Profile& profile, const SharedString& separator,
                     SharedString& result) {
    for (int i = 0; i < profile.whatList.size(); ++i)
        text = replaceAll(text, profile.whatList[i], profile.toList[i]);
    if (!profile.pattern.isEmpty()) text = replaceAll(profile.pattern, "$1", text);
    if (profile.quoteSpaces) text.quoteIfSpaces();
    if (!result.isEmpty()) result.append(separator.data(), separator.length());
    result.append(text.data(), text.length());
    return true;
}

}  // namespace

PathConverter::PathConverter() {
    fillVersionRecord();
    defaultComputerName = localComputerName();
}

PathConverter::~PathConverter() = default;

void PathConverter::setEnumerator(ShareEnumerator* source) {
    enumerator.reset();
    enumerator.reset(source);
    table.clear();
    sharesRead = false;
    sharesFailed = false;
    folderKnown = false;
    folderSelected = false;
    inputHoldsBase = false;
    prefixWinner = -1;
    asciiKeysReady = false;
    folderPlaced = false;
}

const FolderPlace& PathConverter::placeOf(const SharedString& folder) {
    if (!folderPlaced || !placedFolder.equals(folder.data())) {
        folderPlace = placeFolder(folder);
        placedFolder = folder;
        folderPlaced = true;
    }
    return folderPlace;
}

MatchRules PathConverter::rules() const {
    MatchRules current;
    current.isHidden = isHidden;
    current.isSystem = isSystem;
    current.isFirstMatch = isFirstMatch;
    return current;
}

// The first search of a command reads the shares; a failed reading fails every later one.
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

bool PathConverter::findShare(const SharedString& itemPath) {
    bestMatch.setLength(0);
    input = itemPath;
    inputHoldsBase = false;
    prefixWinner = -1;
    ShareTable& shares = readShares();

    SharedString key = itemPath.toAnsi();
    key.makeUpper();
    int split = key.length();
    while (split > 0 && key.data()[split - 1] != '\\') --split;
    shares.selectFolder(key.data(), split, rules());
    folderSelected = false;  // the selection is this path's folder now
    return finishSearch(shares, key.data() + split, key.length() - split);
}

// Matches input, whose folder the table has selected, and keeps the winner in bestMatch.
bool PathConverter::finishSearch(ShareTable& shares, const char* restKey, int restLength) {
    ShareMatch match = shares.matchItem(restKey, restLength);
    if (match.winner >= 0) shares.appendCandidate(bestMatch, match.winner, input);
    return match.found;
}

// The local folder (its SUBST drive already in place) with the backslash that joins names,
// worked out once for all of a command's items.
const SharedString& PathConverter::folderBase(const SharedString& folder) {
    if (folderKnown && (folder.block() == folderGiven.block() ||
                        (folder.length() == folderGiven.length() &&
                         memcmp(folder.data(), folderGiven.data(), folder.length()) == 0)))
        return base;

    SharedString local = folder;
    local.appendBackslash();
    base = local;
    folderGiven = folder;
    folderKnown = true;
    folderSelected = false;
    inputHoldsBase = false;
    prefixWinner = -1;
    return base;
}

SharedString PathConverter::networkPath(const SharedString& computerName) const {
    if (bestMatch.isEmpty()) return SharedString();
    if (computerName.isEmpty()) return bestMatch;
    SharedString text = SharedString::concat(computerName, "\\");
    text.append(bestMatch);
    return text;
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

bool PathConverter::convert(const SharedString& folder, const char* itemName,
                            const Profile& profile, const SharedString& separator,
                            SharedString& result) {
    // A folder on the network already needs no share: its path without the leading "\\".
    const FolderPlace& place = placeOf(folder);
    if (place.kind == FolderPlace::kNoPath) throw veNotLocalPath;
    if (place.kind == FolderPlace::kUnreachable) return false;
    if (place.kind == FolderPlace::kNetwork) {
        SharedString itemPath = SharedString::joinPath(place.path, SharedString(itemName));
        return appendByProfile(itemPath.tail(2), profile, separator, result);
    }
    const SharedString& local = folderBase(place.path);

    // Every text below is written into a block the converter keeps, so an item allocates
    // nothing once the first one has made them.
    bool found = false;
    try {
        int nameLength = 0;
        if (itemName)
            while (itemName[nameLength]) ++nameLength;
        // The item's path: the folder and its backslash stay in place from item to item, the
        // name follows them.
        if (!inputHoldsBase) {
            input.setLength(0);
            input.append(local.data(), local.length());
            inputHoldsBase = true;
        }
        input.setLength(local.length());
        input.append(itemName, nameLength);

        ShareTable& shares = readShares();
        if (!folderSelected || !(shares.selectedRules() == rules())) {
            SharedString key = local.toAnsi();
            key.makeUpper();
            shares.selectFolder(key.data(), key.length(), rules());
            folderSelected = true;
        }
        // Only shares below the folder look at the name: its key is made for them alone.
        const char* restKey = nullptr;
        if (shares.needsRestKey()) {
            makeNameKey(itemName, nameLength);
            restKey = nameKey.data();
        }
        ShareMatch match = shares.matchItem(restKey, nameLength);
        if (match.winner >= 0 && shares.entry(match.winner).folderLength <= local.length()) {
            // A share that holds the folder: its name and the folder's rest stay in place while
            // it wins, the name follows them.
            if (match.winner != prefixWinner) {
                bestMatch.setLength(0);
                shares.appendCandidate(bestMatch, match.winner, local);
                prefixWinner = match.winner;
                prefixLength = bestMatch.length();
            }
            bestMatch.setLength(prefixLength);
            bestMatch.append(itemName, nameLength);
        } else {
            bestMatch.setLength(0);
            prefixWinner = -1;
            if (match.winner >= 0) shares.appendCandidate(bestMatch, match.winner, input);
        }
        found = match.found;
    } catch (const OutOfMemory&) {
        bestMatch.setLength(0);
        prefixWinner = -1;
        throw;  // not the listing's fault: it ends the whole command
    } catch (...) {
        bestMatch.setLength(0);
        prefixWinner = -1;
        throw veShareEnum;
    }
    // No share fits: the drive's administrative share, when the user asked for it.
    if (bestMatch.isEmpty() && useAdminShare) {
        bestMatch = adminShareMatch(input);
        prefixWinner = -1;
        found = !bestMatch.isEmpty();
    }
    if (!found || bestMatch.isEmpty()) return false;

    if (profile.whatList.size() == 0 && !profile.quoteSpaces) {
        // No rule and no quotes: the pattern with networkPath for each "$1", written straight
        // into the result.
        if (profile.pattern.block() != cachedPattern.block() ||
            profile.computerName.block() != cachedComputerName.block() || patternSlots < 0)
            takeApart(profile);
        if (!result.isEmpty()) result.append(separator.data(), separator.length());
        if (patternSlots == 1) {
            result.append(head.data(), head.length());
            result.append(bestMatch.data(), bestMatch.length());
            if (!tail.isEmpty()) result.append(tail.data(), tail.length());
            return true;
        }
        const char* pattern = profile.pattern.data();
        const int patternLength = profile.pattern.length();
        int copied = 0;
        for (int at = 0; at + 2 <= patternLength;) {
            if (pattern[at] != '$' || pattern[at + 1] != '1') {
                ++at;
                continue;
            }
            result.append(pattern + copied, at - copied);
            appendNetworkPath(result, profile.computerName);
            at += 2;
            copied = at;
        }
        result.append(pattern + copied, patternLength - copied);
        return true;
    }

    // networkPath, then the rules, the pattern and the quotes, as the profile has them.
    text.setLength(0);
    appendNetworkPath(text, profile.computerName);
    for (int i = 0; i < profile.whatList.size(); ++i) {
        const SharedString& what = profile.whatList[i];
        const SharedString& to = profile.toList[i];
        replaceAllInto(spare, text, what.data(), what.length(), to.data(), to.length());
        swapTexts(text, spare);
    }
    if (!profile.pattern.isEmpty()) {
        replaceAllInto(spare, profile.pattern, "$1", 2, text.data(), text.length());
        swapTexts(text, spare);
    }
    if (profile.quoteSpaces) text.quoteIfSpaces();
    if (!result.isEmpty()) result.append(separator.data(), separator.length());
    result.append(text.data(), text.length());
    return true;
}

void PathConverter::takeApart(const Profile& profile) {
    // Not taken apart until head and tail are whole: a refused allocation midway leaves them
    // half made, and the next call must make them anew.
    patternSlots = -1;
    head.setLength(0);
    tail.setLength(0);
    const char* pattern = profile.pattern.data();
    const int length = profile.pattern.length();
    int first = -1;
    int slots = 0;
    for (int at = 0; at + 2 <= length;) {
        if (pattern[at] != '$' || pattern[at + 1] != '1') {
            ++at;
            continue;
        }
        if (first < 0) first = at;
        ++slots;
        at += 2;
    }
    // An empty pattern leaves networkPath as it is: one slot with nothing around it.
    if (length == 0) {
        slots = 1;
        first = 0;
    }
    if (slots == 1) {
        head.append(pattern, first);
        if (!profile.computerName.isEmpty()) {
            head.append(profile.computerName.data(), profile.computerName.length());
            head.append("\\", 1);
        }
        if (length > 0) tail.append(pattern + first + 2, length - first - 2);
    }
    cachedPattern = profile.pattern;
    cachedComputerName = profile.computerName;
    patternSlots = slots;
}

// networkPath's text, appended: the computer's name and a backslash unless the name is empty,
// then bestMatch.
void PathConverter::appendNetworkPath(SharedString& out, const SharedString& computerName) const {
    if (!computerName.isEmpty()) {
        out.append(computerName.data(), computerName.length());
        out.append("\\", 1);
    }
    out.append(bestMatch.data(), bestMatch.length());
}
