// The network paths' code for both character types;
// the layer's bytes.cpp (bytes) and wide.cpp (UTF-16) instantiate it. Not for callers.
#pragma once

#include "core/module_heap.h"
#include "core/owners.h"
#include "core/platform_text.h"
#include "core/road.h"
#include "core/version_record.h"
#include "functions/functions.h"
#include "functions/network_path.h"

#include <windows.h>

namespace network_path_impl {

// The provider's answers that matter here, as WNetGetUniversalName and WNetGetConnection
// document them. Every other failure means the provider knows no connection of the drive.
constexpr DWORD kNoError = 0;
constexpr DWORD kNotSupported = 50;
constexpr DWORD kMoreData = 234;
constexpr DWORD kConnectionUnavailable = 1201;  // a remembered connection, not connected now
constexpr DWORD kExtendedError = 1208;          // the network's own failure

constexpr DWORD kUniversalNameLevel = 1;
constexpr UINT kDriveFixed = 3;
constexpr size_t kFirstSize = 260;  // in bytes
// A universal name holds at most 32,767 characters: a provider asking for more is not believed.
constexpr size_t kMaxRoom = 64 * 1024;
// A provider that keeps asking for more room is not asked for ever.
constexpr int kMaxAsks = 4;

// The universal-name record; the provider puts its text behind it in the same buffer.
template <class C>
struct UniversalNameInfo {
    C* universalName;
};

// A zero-filled block of the module heap with one spare zero character at its end.
template <class C>
class HeapBlock {
public:
    explicit HeapBlock(size_t size)
        : data_(static_cast<char*>(moduleAlloc(size + sizeof(C)))), size_(size) {}
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;
    ~HeapBlock() { moduleFree(data_); }
    char* data() const { return data_; }
    C* text() const { return reinterpret_cast<C*>(data_); }
    size_t size() const { return size_; }  // in bytes

private:
    char* data_;
    size_t size_;
};

// The text at from, up to its terminator or the end of the block.
template <class C>
BasicSharedString<C> textIn(const HeapBlock<C>& block, const C* from) {
    const char* at = reinterpret_cast<const char*>(from);
    if (at < block.data() || at >= block.data() + block.size()) return BasicSharedString<C>();
    size_t room = static_cast<size_t>(block.data() + block.size() - at) / sizeof(C);
    size_t n = 0;
    while (n < room && from[n]) ++n;
    return BasicSharedString<C>(from, static_cast<int>(n));
}

// Calls ask with a block that grows as long as the provider wants more room (sizes in bytes).
template <class C, class Ask>
DWORD askWithRoom(Ask ask) {
    size_t size = kFirstSize;
    for (int i = 0; i < kMaxAsks; ++i) {
        HeapBlock<C> block(size);
        DWORD wanted = static_cast<DWORD>(size);
        DWORD result = ask(block, wanted);
        if (result != kMoreData) return result;
        size_t next = wanted > size ? static_cast<size_t>(wanted) : size * 2;
        if (next > kMaxRoom) return kMoreData;
        size = next;
    }
    return kMoreData;
}

template <class C>
bool startsWithUnc(const BasicSharedString<C>& text) {
    const C* p = text.data();
    return text.length() >= 4 && (p[0] == 'U' || p[0] == 'u') && (p[1] == 'N' || p[1] == 'n') &&
           (p[2] == 'C' || p[2] == 'c') && p[3] == '\\';
}

// path with its trailing backslashes taken off.
template <class C>
BasicSharedString<C> withoutTrailingBackslashes(const BasicSharedString<C>& path) {
    int length = path.length();
    while (endsWithBackslashIn(path.data(), length, kOemText)) --length;  // lead bytes: OEM
    return path.left(length);
}

// A network folder and the rest of a drive-letter path after its first three units.
template <class C>
BasicSharedString<C> joinRest(const BasicSharedString<C>& networkFolder,
                              const BasicSharedString<C>& drivePath) {
    BasicSharedString<C> folder = networkFolder;
    folder.appendBackslash();
    return BasicSharedString<C>::concat(folder, drivePath.tail(3));
}

// The folder as the byte road has it: the device forms are not known there.
inline const SharedString& withoutDevicePrefix(const SharedString& folder) { return folder; }
// \\?\X:... is X:..., \\?\UNC\S\X... is \\S\X...; any other text stays as it is.
inline WideString withoutDevicePrefix(const WideString& folder) {
    const WCHAR* p = folder.data();
    const int length = folder.length();
    if (!startsWithAscii(p, length, "\\\\?\\")) return folder;
    if (startsWithAscii(p, length, "\\\\?\\UNC\\") ||
        (length >= 8 && (p[4] == 'U' || p[4] == 'u') && (p[5] == 'N' || p[5] == 'n') &&
         (p[6] == 'C' || p[6] == 'c') && p[7] == '\\')) {
        WideString network = Road<WCHAR>::ascii("\\\\");
        network.append(p + 8, length - 8);
        return network;
    }
    WideString rest = folder.tail(4);
    return isDriveLetterPath<WCHAR>(rest) ? rest : folder;
}

}  // namespace network_path_impl

template <class C>
bool isNetworkPath(const BasicSharedString<C>& path) {
    const C* p = path.data();
    if (path.length() < 3 || p[0] != '\\' || p[1] != '\\') return false;
    int end = findBackslashIn(p, path.length(), 2, kOemText);  // lead bytes: OEM
    int serverLength = (end < 0 ? path.length() : end) - 2;
    if (serverLength == 0) return false;
    return !(serverLength == 1 && (p[2] == '?' || p[2] == '.'));
}

template <class C>
DriveConnection askProvider(const BasicSharedString<C>& drive, BasicSharedString<C>& remote) {
    using namespace network_path_impl;
    typedef BasicSharedString<C> Text;
    remote = Text();
    DynamicLibrary mpr("mpr.dll");
    auto universal =
        mpr.function<typename MprCalls<C>::GetUniversalName>(MprCalls<C>::universalName());
    auto connection = mpr.function<typename MprCalls<C>::GetConnection>(MprCalls<C>::connection());
    Text name = Road<C>::shareOfPanel(drive);
    Text answer;

    DWORD result = kNotSupported;
    // Windows 9x gives no universal names: the drive's connection serves there, and wherever
    // the universal name is not supported.
    if (universal && platformId() == VER_PLATFORM_WIN32_NT) {
        static const C backslash[] = {'\\', 0};
        Text root = Text::concat(name, backslash);
        result = askWithRoom<C>([&](HeapBlock<C>& block, DWORD& size) {
            DWORD answered = universal(root.data(), kUniversalNameLevel, block.data(), &size);
            if (answered == kNoError)
                answer = textIn(block,
                                reinterpret_cast<UniversalNameInfo<C>*>(block.data())->universalName);
            return answered;
        });
    }
    if (result == kNotSupported && connection) {
        result = askWithRoom<C>([&](HeapBlock<C>& block, DWORD& size) {
            // The connection's length counts characters.
            DWORD length = static_cast<DWORD>(size / sizeof(C));
            DWORD answered = connection(name.data(), block.text(), &length);
            // In bytes a length past any room stays past it: 2 G characters of two bytes would
            // wrap to a small size.
            size = length > kMaxRoom / sizeof(C) ? static_cast<DWORD>(kMaxRoom + 1)
                                                 : static_cast<DWORD>(length * sizeof(C));
            if (answered == kNoError) answer = textIn(block, block.text());
            return answered;
        });
    }

    if (result == kConnectionUnavailable || result == kExtendedError || result == kMoreData)
        return DriveConnection::kUnreachable;
    if (result != kNoError) return DriveConnection::kLocal;
    remote = withoutTrailingBackslashes(Text(Road<C>::panelOfShare(answer)));
    // Connected, but to a name that is no network path: nothing to write for it.
    if (!isNetworkPath<C>(remote)) {
        remote = Text();
        return DriveConnection::kUnreachable;
    }
    return DriveConnection::kConnected;
}

template <class C>
BasicFolderPlace<C> placeFolder(const BasicSharedString<C>& panelFolder) {
    using namespace network_path_impl;
    typedef BasicSharedString<C> Text;
    BasicFolderPlace<C> place;
    const Text folder = withoutDevicePrefix(panelFolder);
    if (isNetworkPath<C>(folder)) {
        place.kind = BasicFolderPlace<C>::kNetwork;
        place.path = folder;
        return place;
    }
    if (!isDriveLetterPath<C>(folder)) return place;

    Text local = folder;
    Text target = resolveDrive<C>(folder.left(2).data());
    if (!target.isEmpty()) {
        // A drive substituted for a network folder: its target comes as UNC\SERVER\SHARE\...
        if (startsWithUnc(target)) {
            place.path = joinRest(Text::concat(Road<C>::ascii("\\\\"), target.tail(4)), folder);
            place.kind = isNetworkPath<C>(place.path) ? BasicFolderPlace<C>::kNetwork
                                                      : BasicFolderPlace<C>::kUnreachable;
            return place;
        }
        target.appendBackslash();
        local = Text::concat(target, folder.tail(3));
    }

    if (isDriveLetterPath<C>(local)) {
        Text remote;
        switch (askProvider<C>(local.left(2), remote)) {
            case DriveConnection::kConnected:
                place.kind = BasicFolderPlace<C>::kNetwork;
                place.path = joinRest(remote, local);
                return place;
            case DriveConnection::kUnreachable:
                place.kind = BasicFolderPlace<C>::kUnreachable;
                return place;
            case DriveConnection::kLocal:
                break;
        }
    }
    place.kind = BasicFolderPlace<C>::kLocal;
    place.path = local;
    return place;
}

template <class C>
BasicSharedString<C> adminShareMatch(const BasicSharedString<C>& localPath) {
    using namespace network_path_impl;
    if (!isDriveLetterPath<C>(localPath)) return BasicSharedString<C>();
    C letter = localPath.data()[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<C>(letter - 'a' + 'A');
    const C root[4] = {letter, ':', '\\', 0};
    if (driveType(root) != kDriveFixed) return BasicSharedString<C>();
    const C share[3] = {letter, '$', 0};
    static const C backslash = '\\';
    BasicSharedString<C> match(share);
    BasicSharedString<C> rest = localPath.tail(2);
    if (rest.isEmpty() || rest.data()[0] != '\\') match.append(&backslash, 1);
    match.append(rest);
    return match;
}
