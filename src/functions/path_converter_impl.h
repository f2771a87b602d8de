// The converter's code for both character types;
// the layer's bytes.cpp (bytes) and wide.cpp (UTF-16) instantiate it. Not for callers.
#pragma once

#include "core/code_page_text.h"
#include "core/platform_text.h"
#include "core/road.h"
#include "core/conversion_failure.h"
#include "core/version_record.h"
#include "functions/functions.h"
#include "functions/path_converter.h"
#include "profiles/profile.h"

#include <windows.h>

#include <string.h>

#include <type_traits>

namespace path_converter_impl {

template <class C>
bool sameText(const BasicSharedString<C>& a, const BasicSharedString<C>& b) {
    if (a.data() == b.data()) return true;  // one block: the command's folder item after item
    return a.length() == b.length() &&
           memcmp(a.data(), b.data(), static_cast<size_t>(a.length()) * sizeof(C)) == 0;
}

template <class C>
void appendPath(BasicSharedString<C>& out, const BasicNetworkPath<C>& path) {
    static const C backslash = '\\';
    if (!path.computerName.isEmpty()) {
        out.append(path.computerName.data(), path.computerName.length());
        out.append(&backslash, 1);
    }
    out.append(path.rest.data(), path.rest.length());
    out.append(path.name, path.nameLength);
}

// The pattern with what writeValue appends for each "$1"; no pattern: the value as it is.
template <class C, class WriteValue>
void appendPattern(BasicSharedString<C>& out, const BasicSharedString<C>& pattern,
                   const WriteValue& writeValue) {
    static const C placeholder[] = {'$', '1', 0};
    if (pattern.isEmpty()) {
        writeValue(out);
        return;
    }
    appendReplacingWith(out, pattern.data(), pattern.length(), placeholder, 2, writeValue);
}

// Whether the host would quote the text on its command line: it holds a space, one of
// &()[]{}^=;!'+, or the backquote, or the no-break space.
template <class C>
bool hostWouldQuote(const BasicSharedString<C>& text) {
    static const char kQuoted[] = " &()[]{}^=;!'+,`";
    const int noBreakSpace = Road<C>::panelNoBreakSpace();
    for (int i = 0; i < text.length(); ++i) {
        const C unit = text.data()[i];
        if (noBreakSpace >= 0 && unit == static_cast<C>(noBreakSpace)) return true;
        for (const char* q = kQuoted; *q; ++q)
            if (unit == static_cast<C>(*q)) return true;
    }
    return false;
}

}  // namespace path_converter_impl

template <class C>
void appendByProfile(const BasicProfile<C>& profile, const BasicNetworkPath<C>& path,
                     const BasicSharedString<C>& separator, BasicSharedString<C>& result) {
    using namespace path_converter_impl;
    typedef BasicSharedString<C> SharedString;
    if (!result.isEmpty()) result.append(separator.data(), separator.length());
    const bool quotes = profile.quoteSpaces || profile.quoteLikeHost;
    if (profile.whatList.size() == 0 && !quotes) {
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
    if (!quotes) {
        appendPattern(result, profile.pattern, writeText);
        return;
    }
    SharedString formatted;
    appendPattern(formatted, profile.pattern, writeText);
    if (profile.quoteSpaces) formatted.quoteIfSpaces();
    if (profile.quoteLikeHost && hostWouldQuote(formatted)) formatted.addQuotes();
    result.append(formatted.data(), formatted.length());
}

template <class C>
BasicPathConverter<C>::BasicPathConverter() {
    fillVersionRecord();
}

template <class C>
BasicPathConverter<C>::~BasicPathConverter() = default;

template <class C>
void BasicPathConverter<C>::setEnumerator(Owned<Enumerator> source) {
    enumerator.reset();
    enumerator = static_cast<Owned<Enumerator>&&>(source);
    table.clear();
    sharesRead = false;
    sharesFailed = false;
    listingRefusal = 0;
    placed = false;
    folderSelected = false;
    inputHoldsBase = false;
    forgetWinner();
    asciiKeysReady = false;
}

template <class C>
void BasicPathConverter<C>::setRules(const MatchRules& chosen, bool adminShare) {
    matchRules = chosen;
    useAdminShare = adminShare;
}

template <class C>
void BasicPathConverter<C>::forgetWinner() {
    relative.setLength(0);
    prefixWinner = -1;
    winnerPathReady = false;
}

template <class C>
const BasicSharedString<C>& BasicPathConverter<C>::winnerPathFor(const Text& computerName) {
    if (winnerPathReady && winnerComputer.block() == computerName.block()) return winnerPath;
    winnerPathReady = false;
    winnerPath.setLength(0);
    path_converter_impl::appendPath(winnerPath, BasicNetworkPath<C>{computerName, relative});
    winnerComputer = computerName;
    winnerPathReady = true;
    return winnerPath;
}

template <class C>
bool BasicPathConverter<C>::convert(const Text& folder, const C* itemName,
                                    const BasicProfile<C>& profile, const Text& separator,
                                    Text& result) {
    typedef BasicSharedString<C> SharedString;
    typedef BasicFolderPlace<C> FolderPlace;
    int nameLength = textLength(itemName);
    const FolderPlace& where = placeOf(folder);
    switch (where.kind) {
        case FolderPlace::kNoPath:
            throw kNotLocalPath;
        case FolderPlace::kUnreachable:
            return false;
        case FolderPlace::kNetwork: {
            // On the network already: no share to find, the path without its leading "\\".
            if (lostToCodePage(itemName, nameLength)) return false;
            SharedString none;
            if (networkPrefix < 0) {
                SharedString whole =
                    SharedString::joinPath(where.path, SharedString(itemName)).tail(2);
                appendByProfile(profile, BasicNetworkPath<C>{none, whole}, separator, result);
                return true;
            }
            // The folder's part stays from item to item, the name follows it.
            appendByProfile(profile, BasicNetworkPath<C>{none, networkItem, itemName, nameLength},
                            separator, result);
            return true;
        }
        case FolderPlace::kLocal:
            break;
    }
    // A path that lost characters names no file: no share may take it.
    if (lostToCodePage(itemName, nameLength) || !match(itemName, nameLength)) return false;
    // While a share that holds the folder wins, relative is its part alone and the name follows.
    if (prefixWinner >= 0) {
        appendByProfile(profile,
                        BasicNetworkPath<C>{noComputer, winnerPathFor(profile.computerName),
                                            itemName, nameLength},
                        separator, result);
        return true;
    }
    appendByProfile(profile, BasicNetworkPath<C>{profile.computerName, relative}, separator,
                    result);
    return true;
}

template <class C>
BasicFailureReason<C> BasicPathConverter<C>::whyNotConverted(const Text& folder, const C* itemName) {
    typedef BasicFolderPlace<C> FolderPlace;
    BasicFailureReason<C> reason;
    const FolderPlace& where = placeOf(folder);
    if ((where.kind == FolderPlace::kLocal || where.kind == FolderPlace::kNetwork) &&
        lostToCodePage(itemName, textLength(itemName))) {
        reason.kind = kFailLostCharacters;
        return reason;
    }
    if (sharesFailed) {
        reason.kind = kFailListUnread;
        reason.error = listingError;
        return reason;
    }
    if (where.kind != FolderPlace::kLocal) {
        reason.kind = kFailNotLocal;
        return reason;
    }
    if (!sharesRead) return reason;
    Text path = base;
    path.append(itemName, textLength(itemName));
    Text key = Road<C>::shareOfPanel(path);
    key.makeUpper();
    int length = key.length();
    if (endsWithBackslashIn(key.data(), length, Road<C>::kSharePage)) --length;
    ShareMiss miss = table.explainMiss(key.data(), length, matchRules);
    if (miss.kind == kMissHiddenOnly) reason.kind = kFailHiddenOnly;
    if (miss.kind == kMissSpecialOnly) reason.kind = kFailSpecialOnly;
    // No share contains it, but the system kept a list back: that is what the user must hear.
    if (reason.kind == kFailNoShare && listingRefusal != 0) {
        reason.kind = kFailListUnread;
        reason.error = listingRefusal;
        return reason;
    }
    if (miss.nearest >= 0) {
        const typename BasicShareTable<C>::Entry& e = table.entry(miss.nearest);
        reason.nearestName = Road<C>::panelOfShare(e.name);
        reason.nearestPath = Road<C>::panelOfShare(e.path);
    }
    return reason;
}

template <class C>
void BasicPathConverter<C>::convertEvery(const Text& folder, const C* itemName,
                                         const BasicProfile<C>& profile,
                                         ModuleVector<Text>& results) {
    typedef BasicFolderPlace<C> FolderPlace;
    const Text none;
    const FolderPlace& where = placeOf(folder);
    if (where.kind != FolderPlace::kLocal) {
        Text one;
        if (convert(folder, itemName, profile, none, one)) results.append(one);
        return;
    }
    if (lostToCodePage(itemName, textLength(itemName))) return;
    Text path = base;
    path.append(itemName, textLength(itemName));
    ModuleVector<int> shares{8};
    try {
        BasicShareTable<C>& table = readShares();
        Text key = Road<C>::shareOfPanel(path);
        key.makeUpper();
        table.everyContaining(key.data(), key.length(), matchRules, shares);
        for (int k = 0; k < shares.size(); ++k) {
            Text rest;
            table.appendCandidate(rest, shares[k], path);
            if (rest.isEmpty()) continue;
            Text one;
            appendByProfile(profile, BasicNetworkPath<C>{profile.computerName, rest}, none, one);
            // Shortest first; equal lengths keep the shares' order.
            int at = results.size();
            while (at > 0 && results[at - 1].length() > one.length()) --at;
            results.append(one);
            for (int j = results.size() - 1; j > at; --j) {
                Text moved = results[j - 1];
                results[j - 1] = results[j];
                results[j] = moved;
            }
        }
    } catch (const OutOfMemory&) {
        throw;
    } catch (const ConversionFailure&) {
        throw;
    } catch (...) {
        throw kShareListFailed;
    }
    if (results.size() == 0 && useAdminShare) {
        Text rest = adminShareMatch<C>(path);
        if (rest.isEmpty()) return;
        Text one;
        appendByProfile(profile, BasicNetworkPath<C>{profile.computerName, rest}, none, one);
        results.append(one);
    }
}

template <class C>
const BasicFolderPlace<C>& BasicPathConverter<C>::placeOf(const Text& folder) {
    typedef BasicFolderPlace<C> FolderPlace;
    if (placed && path_converter_impl::sameText(folder, placedFolder)) return place;
    placed = false;
    folderSelected = false;
    inputHoldsBase = false;
    forgetWinner();
    place = placeFolder<C>(folder);
    placeLost = lostCharacters(place.path.data(), place.path.length());
    networkPrefix = -1;
    if (place.kind == FolderPlace::kLocal) {
        base = place.path;
        base.appendBackslash();
    } else if (place.kind == FolderPlace::kNetwork) {
        Text withBackslash = place.path;
        withBackslash.appendBackslash();
        // Two units or more: what the leading "\\" takes lies in the folder's part alone.
        if (withBackslash.length() >= 2) {
            networkItem = withBackslash.tail(2);
            networkPrefix = networkItem.length();
        }
    }
    placedFolder = folder;
    placed = true;
    return place;
}

template <class C>
bool BasicPathConverter<C>::lostToCodePage(const C* itemName, int nameLength) const {
    return placeLost || lostCharacters(itemName, nameLength);
}

// The first match of a command reads the shares; a failed reading fails every later one.
template <class C>
BasicShareTable<C>& BasicPathConverter<C>::readShares() {
    if (sharesFailed) throw kShareListFailed;
    if (!sharesRead) {
        sharesFailed = true;
        table.read(enumerator.get());
        listingRefusal = enumerator ? enumerator->refusal() : 0;
        sharesFailed = false;
        sharesRead = true;
    }
    return table;
}

template <class C>
bool BasicPathConverter<C>::match(const C* itemName, int nameLength) {
    bool found;
    try {
        found = matchShares(itemName, nameLength);
    } catch (const OutOfMemory&) {
        forgetWinner();
        throw;  // not the listing's fault: it ends the whole command
    } catch (...) {
        forgetWinner();
        // The sources raise only over data that does not hold (a share element without its path).
        listingError = ERROR_INVALID_DATA;
        throw kShareListFailed;
    }
    // No share fits: the drive's administrative share, when the user asked for it.
    if (!found && useAdminShare) {
        forgetWinner();
        relative = adminShareMatch<C>(itemPath(itemName, nameLength));
        found = !relative.isEmpty();
    }
    return found;
}

// The item's whole path in input: the folder stays in place, the name follows it.
template <class C>
const BasicSharedString<C>& BasicPathConverter<C>::itemPath(const C* itemName, int nameLength) {
    if (!inputHoldsBase) {
        input.setLength(0);
        input.append(base.data(), base.length());
        inputHoldsBase = true;
    }
    input.setLength(base.length());
    input.append(itemName, nameLength);
    return input;
}

template <class C>
bool BasicPathConverter<C>::matchShares(const C* itemName, int nameLength) {
    BasicShareTable<C>& shares = readShares();
    if (!folderSelected || !(shares.selectedRules() == matchRules)) {
        folderSelected = false;
        Text key = Road<C>::shareOfPanel(base);
        key.makeUpper();
        shares.selectFolder(key.data(), key.length(), matchRules);
        folderSelected = true;
    }
    // Only shares below the folder look at the name: its key is made for them alone.
    const C* restKey = nullptr;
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
        // Only a share below the folder takes the item's whole path.
        shares.appendCandidate(relative, found.winner, itemPath(itemName, nameLength));
        return !relative.isEmpty();
    }
    // A share that holds the folder: its name and the folder's rest stay while it wins, and
    // the name is written after them.
    if (found.winner != prefixWinner) {
        forgetWinner();
        shares.appendCandidate(relative, found.winner, base);
        prefixWinner = found.winner;
    }
    return relative.length() + nameLength > 0;
}

// The name's part of the key: in the shares' texts (ANSI on the byte road), upper-cased.
// ASCII units are characters of their own in every code page and in UTF-16, so a name made of
// them alone is keyed unit by unit from one table.
template <class C>
void BasicPathConverter<C>::makeNameKey(const C* name, int length) {
    typedef typename std::make_unsigned<C>::type Unit;
    nameKey.setLength(length);
    if (length == 0) return;
    nameKey.makeUnique();
    C* key = nameKey.buffer();
    bool ascii = true;
    for (int i = 0; i < length && ascii; ++i) ascii = static_cast<Unit>(name[i]) < 0x80;
    if (!ascii) {
        Road<C>::shareUnitsOfPanel(name, key, static_cast<DWORD>(length));
        upperBuffer(key, static_cast<DWORD>(length));
        return;
    }
    if (!asciiKeysReady) {
        C units[128];
        for (int i = 0; i < 128; ++i) units[i] = static_cast<C>(i);
        Road<C>::shareUnitsOfPanel(units + 1, asciiKeys + 1, 127);
        upperBuffer(asciiKeys + 1, 127);
        asciiKeys[0] = 0;
        asciiKeysReady = true;
    }
    for (int i = 0; i < length; ++i) key[i] = asciiKeys[static_cast<Unit>(name[i])];
}
