#include "functions/path_converter.h"

#include "core/ve_error.h"
#include "core/version_record.h"
#include "functions/functions.h"
#include "profiles/profile.h"

#include <string.h>

PathConverter::PathConverter() {
    fillVersionRecord();
    defaultComputerName = localComputerName();
}

PathConverter::~PathConverter() = default;

void PathConverter::setEnumerator(ShareEnumerator* source) {
    enumerator.reset();
    enumerator.reset(source);
}

bool PathConverter::findShare(const SharedString& itemPath) {
    bestMatch.setLength(0);
    input = itemPath;
    firstFound = false;

    SharedString key = itemPath.toAnsi();
    key.makeUpper();
    const char* keyText = key.data();
    int keyLength = key.length();

    bool found = false;
    uint32_t type = 0;
    SharedString name;
    SharedString path;
    while (enumerator->next(type, name, path)) {
        int pathLength = path.length();
        if (pathLength == 0) continue;
        path.makeUpper();
        const char* pathText = path.data();
        if (pathLength > keyLength || memcmp(keyText, pathText, pathLength) != 0) continue;
        bool atBoundary = keyLength == pathLength || keyText[pathLength] == '\\' ||
                          pathText[pathLength - 1] == '\\';
        if (!atBoundary) continue;
        found = true;
        considerShare(type, name, path);
    }
    return found;
}

void PathConverter::considerShare(uint32_t type, const SharedString& name,
                                  const SharedString& path) {
    if (isFirstMatch && firstFound) return;
    if (!isSystem && type == STYPE_SPECIAL) return;
    if (!isHidden && !name.isEmpty() && name.data()[name.length() - 1] == '$') return;

    int folderLength = path.length();
    if (path.data()[folderLength - 1] == '\\') --folderLength;

    // Code-page conversion keeps byte counts, so a losing candidate is never built.
    int restLength = input.length() > folderLength ? input.length() - folderLength : 0;
    if (!isFirstMatch && !bestMatch.isEmpty() && bestMatch.length() <= name.length() + restLength)
        return;
    firstFound = true;
    SharedString candidate = name.toOem();
    candidate.append(input.data() + folderLength, restLength);
    bestMatch = candidate;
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

    SharedString local = folder;
    SharedString target = resolveDrive(folder.left(2).data());
    if (!target.isEmpty()) {
        target.appendBackslash();
        local = SharedString::concat(target, folder.tail(3));
    }

    bool found = false;
    try {
        SharedString name(itemName);
        SharedString itemPath = SharedString::joinPath(local, name);
        found = findShare(itemPath);
    } catch (const OutOfMemory&) {
        throw;  // not the listing's fault: it ends the whole command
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
