// The six exports of the Unicode DLL, for the programs that link the binding in.
#pragma once

#include "plugin/farw_api.h"

extern "C" {
void WINAPI GetGlobalInfoW(farw::GlobalInfo* info);
void WINAPI SetStartupInfoW(const farw::PluginStartupInfo* info);
void WINAPI GetPluginInfoW(farw::PluginInfo* info);
HANDLE WINAPI OpenW(const farw::OpenInfo* info);
intptr_t WINAPI ConfigureW(const farw::ConfigureInfo* info);
void WINAPI ExitFARW(const farw::ExitInfo* info);
}
