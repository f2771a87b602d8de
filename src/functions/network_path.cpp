#include "functions/network_path.h"

#include "core/module_heap.h"
#include "core/owners.h"
#include "core/version_record.h"
#include "functions/functions.h"

#include <windows.h>

#include <string.h>

namespace {

// The provider's answers that matter here, as WNetGetUniversalNameA and WNetGetConnectionA
// document them. Every other failure means the provider knows no connection of the drive.
constexpr DWORD kNoError = 0;
constexpr DWORD kNotSupported = 50;
constexpr DWORD kMoreData = 234;
constexpr DWORD kConnectionUnavailable = 1201;  // a remembered connection, not connected now
constexpr DWORD kExtendedError = 1208;          // the network's own failure

constexpr DWORD kUniversalNameLevel = 1;
constexpr UINT kDriveFixed = 3;
constexpr size_t kFirstSize = 260;
// A universal name holds at most 32,767 characters: a provider asking for more is not believed.
constexpr size_t kMaxRoom = 64 * 1024;
// A provider that keeps asking for more room is not asked for ever.
constexpr int kMaxAsks = 4;

typedef DWORD(WINAPI* GetUniversalNameFn)(LPCSTR localPath, DWORD infoLevel, LPVOID buffer,
                                          LPDWORD bufferSize);
typedef DWORD(WINAPI* GetConnectionFn)(LPCSTR localName, LPSTR remoteName, LPDWORD length);

// The universal-name record; the provider puts its text behind it in the same buffer.
struct UniversalNameInfo {
    LPSTR universalName;
};

// A zero-filled block of the module heap with one spare zero byte at its end.
class HeapBlock {
public:
    explicit HeapBlock(size_t size)
        : data_(static_cast<char*>(moduleAlloc(size + 1))), size_(size) {}
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;
    ~HeapBlock() { moduleFree(data_); }
    char* data() const { return data_; }
    size_t size() const { return size_; }

private:
    char* data_;
    size_t size_;
};

// The text at from, up to its terminator or the end of the block.
SharedString textIn(const HeapBlock& block, const char* from) {
    if (from < block.data() || from >= block.data() + block.size()) return SharedString();
    size_t room = static_cast<size_t>(block.data() + block.size() - from);
    return SharedString(from, static_cast<int>(strnlen(from, room)));
}

// Calls ask with a block that grows as long as the provider wants more room.
template <class Ask>
DWORD askWithRoom(Ask ask) {
    size_t size = kFirstSize;
    for (int i = 0; i < kMaxAsks; ++i) {
        HeapBlock block(size);
        DWORD wanted = static_cast<DWORD>(size);
        DWORD result = ask(block, wanted);
        if (result != kMoreData) return result;
        size_t next = wanted > size ? static_cast<size_t>(wanted) : size * 2;
        if (next > kMaxRoom) return kMoreData;
        size = next;
    }
    return kMoreData;
}

bool startsWithUnc(const SharedString& text) {
    const char* p = text.data();
    return text.length() >= 4 && (p[0] == 'U' || p[0] == 'u') && (p[1] == 'N' || p[1] == 'n') &&
           (p[2] == 'C' || p[2] == 'c') && p[3] == '\\';
}

// path with its trailing backslashes taken off.
SharedString withoutTrailingBackslashes(const SharedString& path) {
    int length = path.length();
    while (endsWithBackslashIn(path.data(), length, kOemText)) --length;  // lead bytes: OEM
    return path.left(length);
}

// A network folder and the rest of a drive-letter path after its first three bytes.
SharedString joinRest(const SharedString& networkFolder, const SharedString& drivePath) {
    SharedString folder = networkFolder;
    folder.appendBackslash();
    return SharedString::concat(folder, drivePath.tail(3));
}

}  // namespace

bool isNetworkPath(const SharedString& path) {
    const char* p = path.data();
    if (path.length() < 3 || p[0] != '\\' || p[1] != '\\') return false;
    int end = findBackslashIn(p, path.length(), 2, kOemText);  // lead bytes: OEM
    int serverLength = (end < 0 ? path.length() : end) - 2;
    if (serverLength == 0) return false;
    return !(serverLength == 1 && (p[2] == '?' || p[2] == '.'));
}

DriveConnection askProvider(const SharedString& drive, SharedString& remote) {
    remote = SharedString();
    DynamicLibrary mpr("mpr");
    GetUniversalNameFn universal = mpr.function<GetUniversalNameFn>("WNetGetUniversalNameA");
    GetConnectionFn connection = mpr.function<GetConnectionFn>("WNetGetConnectionA");
    SharedString name = drive.toAnsi();
    SharedString answer;

    DWORD result = kNotSupported;
    // Windows 9x gives no universal names: the drive's connection serves there, and wherever
    // the universal name is not supported.
    if (universal && platformId() == VER_PLATFORM_WIN32_NT) {
        SharedString root = SharedString::concat(name, "\\");
        result = askWithRoom([&](HeapBlock& block, DWORD& size) {
            DWORD answered = universal(root.data(), kUniversalNameLevel, block.data(), &size);
            if (answered == kNoError)
                answer = textIn(block,
                                reinterpret_cast<UniversalNameInfo*>(block.data())->universalName);
            return answered;
        });
    }
    if (result == kNotSupported && connection) {
        result = askWithRoom([&](HeapBlock& block, DWORD& size) {
            DWORD answered = connection(name.data(), block.data(), &size);
            if (answered == kNoError) answer = textIn(block, block.data());
            return answered;
        });
    }

    if (result == kConnectionUnavailable || result == kExtendedError || result == kMoreData)
        return DriveConnection::kUnreachable;
    if (result != kNoError) return DriveConnection::kLocal;
    remote = withoutTrailingBackslashes(answer.toOem());
    // Connected, but to a name that is no network path: nothing to write for it.
    if (!isNetworkPath(remote)) {
        remote = SharedString();
        return DriveConnection::kUnreachable;
    }
    return DriveConnection::kConnected;
}

FolderPlace placeFolder(const SharedString& folder) {
    FolderPlace place;
    if (isNetworkPath(folder)) {
        place.kind = FolderPlace::kNetwork;
        place.path = folder;
        return place;
    }
    if (!isDriveLetterPath(folder)) return place;

    SharedString local = folder;
    SharedString target = resolveDrive(folder.left(2).data());
    if (!target.isEmpty()) {
        // A drive substituted for a network folder: its target comes as UNC\SERVER\SHARE\...
        if (startsWithUnc(target)) {
            place.path = joinRest(SharedString::concat("\\\\", target.tail(4)), folder);
            place.kind =
                isNetworkPath(place.path) ? FolderPlace::kNetwork : FolderPlace::kUnreachable;
            return place;
        }
        target.appendBackslash();
        local = SharedString::concat(target, folder.tail(3));
    }

    if (isDriveLetterPath(local)) {
        SharedString remote;
        switch (askProvider(local.left(2), remote)) {
            case DriveConnection::kConnected:
                place.kind = FolderPlace::kNetwork;
                place.path = joinRest(remote, local);
                return place;
            case DriveConnection::kUnreachable:
                place.kind = FolderPlace::kUnreachable;
                return place;
            case DriveConnection::kLocal:
                break;
        }
    }
    place.kind = FolderPlace::kLocal;
    place.path = local;
    return place;
}

SharedString adminShareMatch(const SharedString& localPath) {
    if (!isDriveLetterPath(localPath)) return SharedString();
    char letter = localPath.data()[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    const char root[4] = {letter, ':', '\\', 0};
    if (GetDriveTypeA(root) != kDriveFixed) return SharedString();
    const char share[3] = {letter, '$', 0};
    SharedString match(share);
    SharedString rest = localPath.tail(2);
    if (rest.isEmpty() || rest.data()[0] != '\\') match.append("\\", 1);
    match.append(rest);
    return match;
}
