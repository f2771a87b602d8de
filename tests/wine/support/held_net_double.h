// Our netapi32 double held loaded by a test program (see netapi_double.h).
#pragma once

#include "core/owners.h"
#include "support/netapi_double.h"

// Our double loaded for a case, so that the shares scripted into it outlive the plug-in's own
// loading and freeing of the same module. Reset at the start unless the case is to see what the
// script file of RAVELIN_NETAPI_SHARES gave.
struct HeldNetDouble {
    explicit HeldNetDouble(bool fresh = true)
        : module(LoadLibraryA("netapi32")), control(netDouble()) {
        if (control && fresh) control.reset();
    }
    void add(const wchar_t* name, const wchar_t* path, DWORD type = 0) {
        if (control) control.addShare(name, type, path);
    }

    UniqueLibrary module;
    NetDouble control;
};
