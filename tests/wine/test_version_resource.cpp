// Each DLL of the plug-in carries the version resource that the host's plug-in information,
// Explorer and installers read, read back here through the system's own version API.
#include "plugin/plugin_version.h"
#include "support/wine_check.h"

#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

namespace {

// The built DLLs beside this program, with what their resources must say.
struct Dll {
    const wchar_t* file;
    const wchar_t* description;
    const wchar_t* folder;  // below this program's, "" or ending in a backslash
};
const Dll kDlls[] = {
    {L"Ravelin.dll", sizeof(void*) == 8
                         ? L"Network paths of the panel's files, for the 64-bit FAR Manager 2 and 3"
                         : L"Network paths of the panel's files, for FAR Manager 1.x, 2 and 3",
     L""},
    {L"Ravelin3.dll", sizeof(void*) == 8
                          ? L"Network paths of the panel's files, for the 64-bit FAR Manager 3 (Unicode)"
                          : L"Network paths of the panel's files, for FAR Manager 3 (Unicode)",
     L"Ravelin3\\"},
};

std::wstring besideThisProgram(const wchar_t* file) {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1) + file;
}

// One string of the block the resource's first translation names; "" when there is none.
std::wstring stringValue(const std::vector<BYTE>& info, const wchar_t* name) {
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void**>(&translations), &size) ||
        size < sizeof(Translation)) {
        return L"";
    }
    wchar_t path[96];
    swprintf(path, 96, L"\\StringFileInfo\\%04x%04x\\%ls", translations[0].language,
             translations[0].codePage, name);
    wchar_t* text = nullptr;
    if (!VerQueryValueW(info.data(), path, reinterpret_cast<void**>(&text), &size) || !text) {
        return L"";
    }
    return std::wstring(text);
}

}  // namespace

TEST_CASE(every_dll_names_itself_its_version_and_author) {
    wchar_t version[32];
    swprintf(version, 32, L"%d.%d.%d.%d", RAVELIN_VERSION_MAJOR, RAVELIN_VERSION_MINOR,
             RAVELIN_VERSION_PATCH, RAVELIN_VERSION_BUILD);
    for (const Dll& dll : kDlls) {
        std::wstring path = besideThisProgram((std::wstring(dll.folder) + dll.file).c_str());
        SCOPE("%ls", path.c_str());
        DWORD handle = 0;
        DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
        REQUIRE(size != 0);
        std::vector<BYTE> info(size);
        REQUIRE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT fixedSize = 0;
        REQUIRE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize));
        REQUIRE(fixedSize >= sizeof(VS_FIXEDFILEINFO));
        CHECK_EQ_INT(fixed->dwSignature, 0xFEEF04BDu);
        CHECK_EQ_INT(HIWORD(fixed->dwFileVersionMS), RAVELIN_VERSION_MAJOR);
        CHECK_EQ_INT(LOWORD(fixed->dwFileVersionMS), RAVELIN_VERSION_MINOR);
        CHECK_EQ_INT(HIWORD(fixed->dwFileVersionLS), RAVELIN_VERSION_PATCH);
        CHECK_EQ_INT(LOWORD(fixed->dwFileVersionLS), RAVELIN_VERSION_BUILD);
        CHECK_EQ_INT(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
        CHECK_EQ_INT(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
        CHECK_EQ_INT(fixed->dwFileType, VFT_DLL);

        const struct {
            const wchar_t* name;
            std::wstring expected;
        } strings[] = {
            {L"FileVersion", version},
            {L"ProductVersion", version},
            {L"ProductName", L"Ravelin"},
            {L"InternalName", L"Ravelin"},
            {L"CompanyName", L"Ravelin developers"},
            {L"FileDescription", dll.description},
            {L"OriginalFilename", dll.file},
        };
        for (const auto& value : strings) {
            SCOPE("%ls", value.name);
            CHECK_EQ_WSTR(stringValue(info, value.name), value.expected);
        }
    }
}
