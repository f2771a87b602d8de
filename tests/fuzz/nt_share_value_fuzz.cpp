// Any bytes as an NT share value (REG_MULTI_SZ) in the stand-in's registry, through the NT
// registry source: one share per pass, named by the value, its folder as the model says.
#include "core/shared_string.h"
#include "enumerators/registry_enumerator.h"
#include "fuzz_support.h"
#include "nt_share_model.h"

#include <standin/control.h>
#include <windows.h>

#include <string.h>

namespace {

const char kNtKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";

bool same(const SharedString& value, const std::string& model) {
    return value.length() == static_cast<int>(model.size()) &&
           memcmp(value.data(), model.data(), model.size()) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SharedString keepEmpty;  // the shared empty block stays out of the balance
    const std::string value(reinterpret_cast<const char*>(data), size);
    const std::string expected = modelSharePath(value);
    FUZZ_CHECK(same(ntSharePath(SharedString(value.data(), static_cast<int>(value.size()))),
                    expected));

    standin::regDeleteTree(HKEY_LOCAL_MACHINE, kNtKey);
    standin::regSetValue(HKEY_LOCAL_MACHINE, kNtKey, "DATA", REG_MULTI_SZ, value.data(),
                         static_cast<DWORD>(value.size()));
    long blocks = standin::liveHeapBlocks();
    {
        NtRegistryEnumerator source;
        for (int passes = 0; passes < 2; ++passes) {
            uint32_t type = 7;
            SharedString name, path;
            FUZZ_CHECK(source.next(type, name, path));
            FUZZ_CHECK(type == 0);
            FUZZ_CHECK(name.equals("DATA"));
            FUZZ_CHECK(same(path, expected));
            FUZZ_CHECK(!source.next(type, name, path));
        }
    }
    FUZZ_CHECK(standin::regOpenKeys() == 0);
    FUZZ_CHECK(standin::liveHeapBlocks() == blocks);
    return 0;
}
