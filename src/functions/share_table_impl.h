// The share table's code for both character types;
// the layer's bytes.cpp (bytes) and wide.cpp (UTF-16) instantiate it. Not for callers.
#pragma once

#include "core/code_page_text.h"
#include "core/road.h"
#include "functions/share_table.h"

#include <string.h>

template <class C>
void BasicShareTable<C>::clear() {
    entries.clear();
    upperPaths.setLength(0);
    below.clear();
    folderLength = 0;
    folderFound = false;
    folderWinner = -1;
}

template <class C>
void BasicShareTable<C>::read(BasicShareEnumerator<C>* source) {
    clear();
    if (!source) return;
    try {
        uint32_t type = 0;
        Text name;
        Text path;
        while (source->next(type, name, path)) {
            Entry& e = entries[entries.appendZero()];
            e.type = type;
            e.name = name;
            e.path = path;
            e.upperStart = upperPaths.length();
            upperPaths.append(path.data(), path.length());
            static const C zero = 0;
            upperPaths.append(&zero, 1);
            e.hidden = !name.isEmpty() && name.data()[name.length() - 1] == '$';
            e.special = type == kShareSpecial;
            e.lost = lostCharacters(name.data(), name.length()) ||
                     lostCharacters(path.data(), path.length());
        }
        // One upper-casing for all paths: each is a whole text, its zero a character of its own.
        upperPaths.makeUpper();
        for (int i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            int length = e.path.length();
            // The paths are ANSI, where a trail byte may be 0x5C; the checks below use this.
            const bool slash = endsWithBackslashIn(e.path.data(), length, Road<C>::kSharePage);
            e.folderLength = slash ? length - 1 : length;
        }
    } catch (...) {
        clear();
        throw;
    }
}

template <class C>
const BasicSharedString<C>& BasicShareTable<C>::oemName(int i) {
    Entry& e = entries[i];
    if (!e.oemReady) {
        e.oemName = Road<C>::panelOfShare(e.name);
        e.oemReady = true;
    }
    return e.oemName;
}

template <class C>
void BasicShareTable<C>::selectFolder(const C* folderKey, int length, const MatchRules& chosen) {
    rules = chosen;
    folderLength = length;
    folderFound = false;
    folderWinner = -1;
    below.clear();
    int bestValue = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        int pathLength = e.path.length();
        if (pathLength == 0 || e.lost) continue;  // no folder, or a lost name: never matches
        const C* path = upperPath(i);
        if (pathLength < length) {
            // Shorter than the folder: the byte after it is the folder's own, the same for all.
            if (memcmp(folderKey, path, static_cast<size_t>(pathLength) * sizeof(C)) != 0) continue;
            if (folderKey[pathLength] != '\\' && e.folderLength == pathLength) continue;
        } else {
            if (memcmp(folderKey, path, static_cast<size_t>(length) * sizeof(C)) != 0) continue;
            // Only the folder itself with its backslash contains every item; the rest depends
            // on the item's name.
            if (pathLength > length || e.folderLength == pathLength) {
                below.append(i);
                continue;
            }
        }
        folderFound = true;
        if (!survives(e)) continue;
        // Every item adds the same rest length, so the order among these shares is fixed.
        int value = e.name.length() - e.folderLength;
        if (folderWinner < 0 || (!rules.isFirstMatch && value < bestValue)) {
            folderWinner = i;
            bestValue = value;
        }
    }
}

template <class C>
ShareMatch BasicShareTable<C>::matchItem(const C* restKey, int restKeyLength) const {
    ShareMatch match;
    match.found = folderFound;
    match.winner = folderWinner;
    const int pathLength = folderLength + restKeyLength;
    int bestLength = 0;
    if (match.winner >= 0) {
        const Entry& e = entries[match.winner];
        bestLength = e.name.length() + restLength(e, pathLength);
    }
    for (int k = 0; k < below.size(); ++k) {
        const int i = below[k];
        const Entry& e = entries[i];
        const int sharePathLength = e.path.length();
        const int tail = sharePathLength - folderLength;
        if (tail > restKeyLength) continue;
        const C* path = upperPath(i);
        if (tail > 0 && memcmp(restKey, path + folderLength, static_cast<size_t>(tail) * sizeof(C)) != 0)
            continue;
        if (restKeyLength != tail && restKey[tail] != '\\' && e.folderLength == sharePathLength)
            continue;
        match.found = true;
        if (!survives(e)) continue;
        if (rules.isFirstMatch) {
            if (match.winner < 0 || i < match.winner) match.winner = i;
            continue;
        }
        int length = e.name.length() + restLength(e, pathLength);
        // An empty candidate never stands as the best: the next one takes its place.
        if (length == 0) continue;
        if (match.winner < 0 || length < bestLength || (length == bestLength && i < match.winner)) {
            match.winner = i;
            bestLength = length;
        }
    }
    return match;
}

// The backslashes of text's first length units: the folders they end.
template <class C>
int foldersEnded(const C* text, int length) {
    int folders = 0;
    for (int at = findBackslashIn(text, length, 0, Road<C>::kSharePage); at >= 0;
         at = findBackslashIn(text, length, at + 1, Road<C>::kSharePage))
        ++folders;
    return folders;
}

template <class C>
ShareMiss BasicShareTable<C>::explainMiss(const C* key, int length, const MatchRules& filters) const {
    ShareMiss miss;
    bool contained = false;
    bool allHidden = true;  // every share that contains the path is left out as hidden
    // The drive and one folder below its root at least: a common drive alone is no nearness.
    int bestFolders = 1;
    int bestDepth = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.path.length() == 0 || e.lost) continue;
        const C* path = upperPath(i);
        const int folder = e.folderLength;
        int same = 0;
        while (same < folder && same < length && key[same] == path[same]) ++same;
        if (same == folder && (length == folder || key[folder] == '\\')) {
            if (survivesWith(e, filters)) continue;  // it holds the path: not why it failed
            contained = true;
            if (filters.allowHidden || !e.hidden) allHidden = false;
            continue;
        }
        if (!survivesWith(e, filters)) continue;
        // The folders both begin with: each backslash of the common start ends one, and so
        // does the path's end where the share's folder lies below it.
        int folders = foldersEnded(key, same);
        if (same == length && path[same] == '\\') ++folders;
        // Of equally near shares, the one fewest folders away: the shallowest.
        const int depth = foldersEnded(path, folder);
        if (folders > bestFolders || (folders == bestFolders && miss.nearest >= 0 && depth < bestDepth)) {
            bestFolders = folders;
            bestDepth = depth;
            miss.nearest = i;
        }
    }
    if (contained) {
        miss.kind = allHidden ? kMissHiddenOnly : kMissSpecialOnly;
        miss.nearest = -1;
    }
    return miss;
}

template <class C>
void BasicShareTable<C>::appendCandidate(Text& out, int winner, const Text& path) {
    const Text& name = oemName(winner);
    const Entry& e = entries[winner];
    out.append(name.data(), name.length());
    out.append(path.data() + e.folderLength, restLength(e, path.length()));
}

template <class C>
void BasicShareTable<C>::everyContaining(const C* pathKey, int length, const MatchRules& chosen,
                                         ModuleVector<int>& out) const {
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if ((!chosen.allowSpecial && e.special) || (!chosen.allowHidden && e.hidden)) continue;
        const int pathLength = e.path.length();
        if (pathLength == 0 || e.lost) continue;  // no folder, or a lost name: never matches
        const C* path = upperPath(i);
        if (length >= pathLength) {
            if (memcmp(pathKey, path, static_cast<size_t>(pathLength) * sizeof(C)) != 0) continue;
            if (length != pathLength && pathKey[pathLength] != '\\' &&
                e.folderLength == pathLength)
                continue;
        } else if (length != e.folderLength ||
                   memcmp(pathKey, path, static_cast<size_t>(length) * sizeof(C)) != 0) {
            continue;  // only the share's folder without its backslash is shorter and inside
        }
        out.append(i);
    }
}
