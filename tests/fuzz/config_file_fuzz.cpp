// Any bytes as config.xml: the reader and both forms of the XML share source must survive,
// give consistent profiles, and hand back every block and every COM start-up.
#include "core/shared_string.h"
#include "enumerators/xml_share_enumerator.h"
#include "profiles/profile.h"
#include "fuzz_support.h"
#include "profiles/profile_file.h"

#include <standin/control.h>
#include <unistd.h>

namespace {

std::string& configFile() {
    static std::string path;
    return path;
}

// One file per process, removed when the process ends normally.
const char* configPath() {
    std::string& path = configFile();
    if (path.empty()) {
        char name[] = "/tmp/ravelin-fuzz-config-XXXXXX";
        int fd = mkstemp(name);
        FUZZ_CHECK(fd >= 0);
        close(fd);
        path = name;
        atexit([] { unlink(configFile().c_str()); });
    }
    return path.c_str();
}

// One pass, bounded; a share element without its attributes ends it with an error.
void walk(ShareEnumerator& source) {
    uint32_t type = 0;
    SharedString name, path;
    try {
        for (int i = 0; i < 1000 && source.next(type, name, path); ++i) FUZZ_CHECK(type == 0);
    } catch (...) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SharedString keepEmpty;  // the shared empty block stays out of the balance
    FILE* file = fopen(configPath(), "wb");
    FUZZ_CHECK(file);
    fwrite(data, 1, size, file);
    fclose(file);

    long blocks = standin::liveHeapBlocks();
    int starts = standin::coInitializeCalls() - standin::coUninitializeCalls();
    {
        ProfileList list(4);
        SharedString defaultName = localComputerName();
        defaultName = readProfileFile(list, defaultName, configPath());
        for (int i = 0; i < list.size(); ++i) {
            const Profile& profile = list[i];
            FUZZ_CHECK(profile.whatList.size() == profile.toList.size());
            FUZZ_CHECK(profile.elementIndex == i);
            if (profile.hasShares) {
                XmlShareEnumerator own(configPath(), "/profiles/profile", profile.elementIndex,
                                       "shares/share");
                walk(own);
            }
        }
        XmlShareEnumerator shares(configPath(), "/profiles/shares/share");
        walk(shares);
        walk(shares);
    }
    FUZZ_CHECK(standin::liveHeapBlocks() == blocks);
    FUZZ_CHECK(standin::coInitializeCalls() - standin::coUninitializeCalls() == starts);
    return 0;
}
