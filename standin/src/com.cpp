// COM start-up: counted, nested as on Windows (S_FALSE when already started), failure injectable.
#include "internal.h"

#include <standin/control.h>

namespace {

struct Com {
    bool fail = false;
    int depth = 0;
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

}  // namespace standin

extern "C" {

HRESULT WINAPI CoInitialize(LPVOID reserved) {
    ++gCom.initializeCalls;
    if (gCom.fail) return E_FAIL;
    return gCom.depth++ ? S_FALSE : S_OK;
}

void WINAPI CoUninitialize(void) {
    ++gCom.uninitializeCalls;
    if (gCom.depth > 0) --gCom.depth;
}

}  // extern "C"
