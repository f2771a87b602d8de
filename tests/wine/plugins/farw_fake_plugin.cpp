// A Unicode plug-in of the tests' own, FakeW.dll: the six exports, for the host double's
// Unicode face across a real DLL boundary (the hosts' calling convention, plain export names).
// OpenW puts the selected names on the clipboard and the sizes of the records it was handed on
// the command line; ConfigureW stores one value in the settings.
#include "plugin/farw_api.h"

#include <string.h>

#include <string>
#include <vector>

using namespace farw;

namespace {

const Uuid kGuid = {0x0FA4E001, 0x7E57, 0x4D11, {0x9A, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};
const Uuid kItemGuid = {0x0FA4E002, 0x7E57, 0x4D11, {0x9A, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};
PluginStartupInfo gInfo;
FarStandardFunctions gFsf;
size_t gStartupSize = 0, gFsfSize = 0;

}  // namespace

extern "C" {

void WINAPI GetGlobalInfoW(GlobalInfo* info) {
    info->StructSize = sizeof(*info);
    info->MinFarVersion = VersionInfo{3, 0, 0, 5000, VS_RELEASE};
    info->Version = VersionInfo{1, 0, 0, 1, VS_RELEASE};
    info->Guid = kGuid;
    info->Title = L"FakeW";
    info->Description = L"The tests' Unicode plug-in";
    info->Author = L"Tests";
}

void WINAPI SetStartupInfoW(const PluginStartupInfo* info) {
    gStartupSize = info->StructSize;
    memcpy(&gInfo, info, sizeof(gInfo));
    gFsfSize = info->FSF->StructSize;
    memcpy(&gFsf, info->FSF, sizeof(gFsf));
    gInfo.FSF = &gFsf;
}

void WINAPI GetPluginInfoW(PluginInfo* info) {
    static const WCHAR* const strings[] = {L"FakeW"};
    info->StructSize = sizeof(*info);
    info->PluginMenu.Guids = &kItemGuid;
    info->PluginMenu.Strings = strings;
    info->PluginMenu.Count = 1;
}

HANDLE WINAPI OpenW(const OpenInfo* info) {
    FarMenuItem item = {};
    item.Text = L"&1 \u65E5\u672C";
    if (gInfo.Menu(&kGuid, &kItemGuid, -1, -1, 0, 0, gInfo.GetMsg(&kGuid, 0), nullptr, nullptr,
                   nullptr, nullptr, &item, 1) != 0) {
        return nullptr;
    }
    PanelInfo panel = {};
    panel.StructSize = sizeof(panel);
    if (!gInfo.PanelControl(panelActive(), FCTL_GETPANELINFO, 0, &panel)) return nullptr;
    std::wstring text;
    for (size_t i = 0; i < panel.SelectedItemsNumber; ++i) {
        intptr_t size = gInfo.PanelControl(panelActive(), FCTL_GETSELECTEDPANELITEM, i, nullptr);
        if (size < static_cast<intptr_t>(sizeof(PluginPanelItem))) return nullptr;
        std::vector<unsigned char> block(static_cast<size_t>(size));
        FarGetPluginPanelItem request = {sizeof(request), block.size(),
                                         reinterpret_cast<PluginPanelItem*>(block.data())};
        if (gInfo.PanelControl(panelActive(), FCTL_GETSELECTEDPANELITEM, i, &request) != size) {
            return nullptr;
        }
        text += request.Item->FileName;
        text += L"\r\n";
    }
    gFsf.CopyToClipboard(FCT_STREAM, text.c_str());
    std::wstring sizes = std::to_wstring(gStartupSize) + L" " + std::to_wstring(gFsfSize);
    gInfo.PanelControl(panelActive(), FCTL_SETCMDLINE, 0, const_cast<WCHAR*>(sizes.c_str()));
    return nullptr;
}

intptr_t WINAPI ConfigureW(const ConfigureInfo* info) {
    FarSettingsCreate create = {sizeof(create), kGuid, INVALID_HANDLE_VALUE};
    if (!gInfo.SettingsControl(INVALID_HANDLE_VALUE, SCTL_CREATE, PSL_ROAMING, &create)) return 0;
    FarSettingsItem item = {sizeof(item), 0, L"Runs", FST_QWORD, {}};
    unsigned long long runs = gInfo.SettingsControl(create.Handle, SCTL_GET, 0, &item) ? item.Number : 0;
    item.Number = runs + 1;
    gInfo.SettingsControl(create.Handle, SCTL_SET, 0, &item);
    gInfo.SettingsControl(create.Handle, SCTL_FREE, 0, nullptr);
    return 1;
}

void WINAPI ExitFARW(const ExitInfo* info) {}

}  // extern "C"
