#include "enumerators/registry_enumerator.h"

#include "enumerators/registry_enumerator_impl.h"

namespace {
const char kWin9xShareKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Network\\LanMan";
}  // namespace

Win9xRegistryEnumerator::Win9xRegistryEnumerator() : RegistryEnumerator(kWin9xShareKey) {}

Win9xRegistryEnumerator::~Win9xRegistryEnumerator() = default;

bool Win9xRegistryEnumerator::next(uint32_t& type, SharedString& name, SharedString& path) {
    if (!subkeyIterator) subkeyIterator.reset(regKey->subkeys("", HKEY_LOCAL_MACHINE));
    SharedString subkey;
    if (subkeyIterator->nextSubkey(subkey)) {
        type = 0;
        name = subkey;
        path = regKey->readString(subkey.data(), "Path", "", HKEY_LOCAL_MACHINE);
        return true;
    }
    subkeyIterator.reset();
    return false;
}
