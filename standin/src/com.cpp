// COM start-up: counted, nested as on Windows (S_FALSE when already started, RPC_E_CHANGED_MODE
// when started in the other concurrency model), failure injectable.
#include "internal.h"

#include <standin/control.h>

namespace {

struct Com {
    bool fail = false;
    int depth = 0;
    DWORD model = COINIT_APARTMENTTHREADED;  // of the start that depth counts
    int initializeCalls = 0;
    int uninitializeCalls = 0;
};

Com gCom;

}  // namespace

namespace standin_internal {

void resetCom() { gCom = Com(); }

}  // namespace standin_internal

namespace standin {

void failCoInitialize(bool fail) { gCom.fail = fail; }

int coInitializeCalls() { return gCom.initializeCalls; }

int coUninitializeCalls() { return gCom.uninitializeCalls; }

bool comStarted() { return gCom.depth > 0; }

}  // namespace standin

extern "C" {

HRESULT WINAPI CoInitializeEx(LPVOID reserved, DWORD model) {
    ++gCom.initializeCalls;
    if (gCom.fail) return E_FAIL;
    if (gCom.depth > 0 && model != gCom.model) return RPC_E_CHANGED_MODE;
    gCom.model = model;
    return gCom.depth++ ? S_FALSE : S_OK;
}

HRESULT WINAPI CoInitialize(LPVOID reserved) {
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

void WINAPI CoUninitialize(void) {
    ++gCom.uninitializeCalls;
    if (gCom.depth > 0) --gCom.depth;
}

}  // extern "C"
