#include "functions/path_converter.h"

#include "core/ve_error.h"
#include "core/version_record.h"
#include "functions/functions.h"
#include "profiles/profile.h"

#include <windows.h>

#include <string.h>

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
    driveKnown = false;
    folderKnown = false;
    folderSelected = false;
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
    if (match.winner >= 0) bestMatch = shares.candidate(match.winner, input.data(), input.length());
    return match.found;
}

// The folder with the SUBST target in place of its drive and the backslash that joins names;
// the drive is asked once per command and the folder worked out once for all of its items.
const SharedString& PathConverter::folderBase(const SharedString& folder) {
    if (folderKnown && (folder.block() == folderGiven.block() ||
                        (folder.length() == folderGiven.length() &&
                         memcmp(folder.data(), folderGiven.data(), folder.length()) == 0)))
        return base;

    SharedString letter = folder.left(2);
    if (!driveKnown || !letter.equals(drive.data())) {
        drive = letter;
        driveTarget = resolveDrive(letter.data());
        driveKnown = true;
    }
    SharedString local = folder;
    if (!driveTarget.isEmpty()) {
        SharedString target = driveTarget;
        target.appendBackslash();
        local = SharedString::concat(target, folder.tail(3));
    }
    local.appendBackslash();
    base = local;
    folderGiven = folder;
    folderKnown = true;
    folderSelected = false;
    return base;
}

SharedString PathConverter::networkPath(const SharedString& computerName) const {
    if (bestMatch.isEmpty()) return SharedString();
    if (computerName.isEmpty()) return bestMatch;
    SharedString text = SharedString::concat(computerName, "\\");
    text.append(bestMatch);
    return text;
}

bool PathConverter::convert(const SharedString& folder, const char* itemName,
                            const Profile& profile, const SharedString& separator,
                            SharedString& result) {
    if (!isDriveLetterPath(folder)) throw veNotLocalPath;
    const SharedString& local = folderBase(folder);

    bool found = false;
    try {
        ShareTable& shares = readShares();
        if (!folderSelected || !(shares.selectedRules() == rules())) {
            SharedString key = local.toAnsi();
            key.makeUpper();
            shares.selectFolder(key.data(), key.length(), rules());
            folderSelected = true;
        }
        // The item's path: the folder, its backslash and the name, in one block.
        int nameLength = itemName ? static_cast<int>(strlen(itemName)) : 0;
        SharedString itemPath(nullptr, local.length() + nameLength);
        memcpy(itemPath.buffer(), local.data(), static_cast<size_t>(local.length()));
        if (nameLength > 0) memcpy(itemPath.buffer() + local.length(), itemName, nameLength);
        bestMatch.setLength(0);
        input = itemPath;
        // Only shares below the folder look at the name: its key is made for them alone.
        nameKey.setLength(0);
        if (shares.needsRestKey() && nameLength > 0) {
            nameKey.setLength(nameLength);
            nameKey.makeUnique();
            OemToCharBuffA(itemName, nameKey.buffer(), static_cast<DWORD>(nameLength));
            CharUpperBuffA(nameKey.buffer(), static_cast<DWORD>(nameLength));
        }
        found = finishSearch(shares, nameKey.data(), nameKey.length());
    } catch (...) {
        throw veShareEnum;
    }
    if (!found) return false;

    SharedString text = networkPath(profile.computerName);
    if (text.isEmpty()) return false;

    for (int i = 0; i < profile.whatList.size(); ++i)
        text = replaceAll(text, profile.whatList[i], profile.toList[i]);
    if (!profile.pattern.isEmpty()) text = replaceAll(profile.pattern, "$1", text);
    if (profile.quoteSpaces) text.quoteIfSpaces();

    if (!result.isEmpty())
        result.append(SharedString::concat(separator, text));
    else
        result = text;
    return true;
}
