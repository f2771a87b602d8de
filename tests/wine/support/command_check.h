// The check after every command of the real DLL: what no command keeps once it returns. COM on
// this thread is as the command found it (where the host had none, its own multithreaded start
// succeeds), netapi32 is loaded only if it was before, no listing buffer is out. mpr is not
// compared: Wine's XML component, which stays loaded once used, keeps it loaded through
// wininet; the native tests see the plug-in's own use of it, and the keys, heap and global
// blocks, which Wine gives no count of here.
#pragma once

#include "../../common/checked_module.h"
#include "core/owners.h"
#include "host_double.h"
#include "support/netapi_double.h"
#include "support/wine_check.h"

#include <memory>
#include <string>

struct CommandSnapshot {
    bool netapi = false;
    HRESULT hostCom = S_OK;  // what the host's multithreaded start of COM answers now

    static CommandSnapshot now() {
        CommandSnapshot seen;
        {
            ComInitialization probe(true, COINIT_MULTITHREADED);
            seen.hostCom = probe.result();
        }
        seen.netapi = GetModuleHandleA("netapi32") != nullptr;
        return seen;
    }
};

inline void checkNothingHeld(const char* after, const CommandSnapshot& before) {
    SCOPE("after %s", after);
    CommandSnapshot seen = CommandSnapshot::now();
    CHECK_EQ_INT(seen.hostCom, before.hostCom);
    CHECK_EQ_INT(seen.netapi, before.netapi);
    NetDouble net = netDouble();
    if (net) CHECK_EQ_INT(net.counters().liveBuffers, 0);
}

// The DLL at path, checked after each of its commands against what held before the call.
inline std::unique_ptr<PluginModule> checkedDll(const std::string& path) {
    std::shared_ptr<CommandSnapshot> before = std::make_shared<CommandSnapshot>();
    return checkedModule(
        makePluginModule(path),
        [before](const char* entryPoint) { checkNothingHeld(entryPoint, *before); },
        [before](const char*) { *before = CommandSnapshot::now(); });
}
