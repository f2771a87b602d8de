// The network listing: netapi32's level-2 records, walked for both roads.
#include "enumerators/net_share_enumerator.h"

#include <stddef.h>
#include <lm.h>  // the level-2 share record, SHARE_INFO_2

namespace {

constexpr DWORD kNerrSuccess = 0;
constexpr DWORD kShareLevel = 2;
constexpr DWORD kMaxPreferredLength = 0xFFFFFFFFu;  // the whole list in one buffer

// 32 bytes in a 32-bit process, 56 in a 64-bit one (pointers of 8 bytes, aligned on 8).
static_assert(sizeof(SHARE_INFO_2) == (sizeof(void*) == 4 ? 32 : 56), "level-2 share record");
static_assert(offsetof(SHARE_INFO_2, shi2_remark) == (sizeof(void*) == 4 ? 8 : 16), "shi2_remark");
static_assert(offsetof(SHARE_INFO_2, shi2_path) == (sizeof(void*) == 4 ? 24 : 40), "shi2_path");

}  // namespace

NetShareListing::NetShareListing() : library("netapi32.dll") {
    NetApiBufferFreeFn release = library.function<NetApiBufferFreeFn>("NetApiBufferFree");
    NetShareEnumFn listing = library.function<NetShareEnumFn>("NetShareEnum");
    // Without its own release call a listing's buffers could not be given back.
    buffer.setFree(release);
    if (release) netShareEnum = listing;
}

NetShareListing::~NetShareListing() = default;

bool NetShareListing::next(uint32_t& type, const WCHAR*& name, const WCHAR*& path) {
    if (!netShareEnum) return false;

    const SHARE_INFO_2* records = static_cast<const SHARE_INFO_2*>(buffer.get());
    bool haveRecord = false;
    if (!records) {
        resumeHandle = 0;
        handedOut = 0;
    } else if (reinterpret_cast<const SHARE_INFO_2*>(current) < records + entriesRead &&
               static_cast<DWORD>(handedOut) < totalEntries) {
        haveRecord = true;
    } else {
        buffer.reset();
    }

    if (!haveRecord) {
        BYTE* received = nullptr;
        DWORD result = netShareEnum(nullptr, kShareLevel, &received, kMaxPreferredLength,
                                    &entriesRead, &totalEntries, &resumeHandle);
        buffer.reset(received);
        // A listing that answers with no records, or a total already reached, ends the pass,
        // so a misbehaving server can neither make us read past its buffer nor loop forever.
        bool listed = result == kNerrSuccess || result == ERROR_MORE_DATA;
        refused = listed ? 0 : result;
        if (!listed || !received || entriesRead == 0 ||
            static_cast<DWORD>(handedOut) >= totalEntries) {
            buffer.reset();
            return false;
        }
        current = received;
    }

    const SHARE_INFO_2* record = reinterpret_cast<const SHARE_INFO_2*>(current);
    type = record->shi2_type;
    name = record->shi2_netname;
    path = record->shi2_path;
    ++handedOut;
    current = reinterpret_cast<const BYTE*>(record + 1);
    return true;
}
