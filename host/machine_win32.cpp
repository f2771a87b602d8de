// The real machine (under Wine, the prefix's) for the demo and the interactive mode.
#include "machine.h"

#include <stdio.h>
#include <string.h>

namespace {

const UINT kUtf8 = 65001;
const char kPluginFolder[] = "C:\\Ravelin Demo\\Ravelin";

std::string withoutSlash(std::string path) {
    if (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

std::string child(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

// A Unix path given on Wine's command line names the file through drive Z:.
std::string windowsPath(const std::string& path) {
    std::string out = path;
    if (!out.empty() && out[0] == '/') out = "Z:" + out;
    for (char& c : out) {
        if (c == '/') c = '\\';
    }
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(out.c_str(), MAX_PATH, full, nullptr);
    return n > 0 && n < MAX_PATH ? std::string(full, n) : out;
}

template <class Visit>
bool eachEntry(const std::string& folder, Visit visit) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(child(withoutSlash(folder), "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    do {
        if (strcmp(data.cFileName, ".") == 0 || strcmp(data.cFileName, "..") == 0) continue;
        visit(data);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return true;
}

bool isFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

namespace machine {

void startDemo() {}
void endDemo() {}

void startTerminal() {
    // Typed text arrives as UTF-8; what is written goes out as UTF-16 to a console.
    SetConsoleCP(kUtf8);
}

void write(const std::string& utf8) {
    fflush(stdout);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD done = 0;
    if (isConsole(out)) {
        int n = MultiByteToWideChar(kUtf8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    nullptr, 0);
        if (n <= 0) return;
        std::wstring wide(static_cast<size_t>(n), L'\0');
        MultiByteToWideChar(kUtf8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], n);
        WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &done, nullptr);
    } else {
        WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &done, nullptr);
    }
}


std::string argumentText(const std::string& argument) {
    int n = MultiByteToWideChar(CP_ACP, 0, argument.data(), static_cast<int>(argument.size()),
                                nullptr, 0);
    if (n <= 0) return std::string();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, argument.data(), static_cast<int>(argument.size()), &wide[0], n);
    int size = WideCharToMultiByte(kUtf8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(kUtf8, 0, wide.data(), n, &out[0], size, nullptr, nullptr);
    return out;
}

std::string defaultPlugin() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string exe(path, n < MAX_PATH ? n : 0);
    size_t slash = exe.find_last_of('\\');
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "\\Ravelin.dll";
}

std::string currentFolder() {
    char path[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(MAX_PATH, path);
    return n > 0 && n < MAX_PATH ? withoutSlash(std::string(path, n)) : std::string("C:\\");
}

// \\SERVER\SHARE as Wine serves it: the folder dosdevices\unc\SERVER\SHARE of its prefix.
bool makeShare(const std::string& share) {
    if (isFolder(share)) return true;
    char prefix[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH);
    if (n == 0 || n >= MAX_PATH || prefix[0] != '/') return false;
    std::string folder = windowsPath(std::string(prefix, n)) + "\\dosdevices\\unc" + share.substr(1);
    return makeFolder(folder) && isFolder(share);
}

bool makeFolder(const std::string& path) {
    std::string folder = withoutSlash(path);
    size_t start = 3;
    if (folder.compare(0, 2, "\\\\") == 0) {
        size_t server = folder.find('\\', 2);
        if (server == std::string::npos) return false;
        start = folder.find('\\', server + 1);
        if (start == std::string::npos) start = folder.size();
        if (!makeShare(folder.substr(0, start))) return false;
        if (start == folder.size()) return true;
    }
    for (size_t at = folder.find('\\', start); ; at = folder.find('\\', at + 1)) {
        std::string part = at == std::string::npos ? folder : folder.substr(0, at);
        if (!CreateDirectoryA(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            return false;
        }
        if (at == std::string::npos) return true;
    }
}

bool writeFile(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(file);
    return ok;
}

bool listFolder(const std::string& path, std::vector<DiskEntry>* entries) {
    entries->clear();
    return eachEntry(path, [entries](const WIN32_FIND_DATAA& data) {
        DiskEntry entry;
        entry.name = data.cFileName;
        entry.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entries->push_back(entry);
    });
}

bool defineSubst(const std::string& drive, const std::string& target) {
    return DefineDosDeviceA(0, drive.c_str(), target.c_str()) != 0;
}

void removeSubst(const std::string& drive, const std::string& target) {
    DefineDosDeviceA(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, drive.c_str(),
                     target.c_str());
}

bool installPlugin(const std::string& dll, const std::string& configXml,
                   std::string* installedDll, std::vector<std::string>* files,
                   std::string* error) {
    std::string source = windowsPath(dll);
    size_t slash = source.find_last_of('\\');
    std::string from = slash == std::string::npos ? std::string(".") : source.substr(0, slash);
    std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
    if (GetFileAttributesA(source.c_str()) == INVALID_FILE_ATTRIBUTES) {
        *error = "no plug-in at " + source;
        return false;
    }
    if (!makeFolder(kPluginFolder)) {
        *error = std::string("cannot make ") + kPluginFolder;
        return false;
    }
    // Loading the installed copy again only renews its config.xml.
    bool same = lstrcmpiA(withoutSlash(from).c_str(), kPluginFolder) == 0;
    bool copied = true;
    if (!same) {
        eachEntry(kPluginFolder, [](const WIN32_FIND_DATAA& data) {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA(child(kPluginFolder, data.cFileName).c_str());
        });
        eachEntry(from, [&](const WIN32_FIND_DATAA& data) {
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return;
            if (!CopyFileA(child(from, data.cFileName).c_str(),
                           child(kPluginFolder, data.cFileName).c_str(), FALSE)) {
                copied = false;
            }
        });
    }
    if (!copied || !writeFile(child(kPluginFolder, "config.xml"), configXml)) {
        *error = std::string("cannot copy the plug-in into ") + kPluginFolder;
        return false;
    }
    *installedDll = child(kPluginFolder, name);
    files->clear();
    std::vector<DiskEntry> entries;
    listFolder(kPluginFolder, &entries);
    for (const DiskEntry& entry : entries) files->push_back(entry.name);
    return true;
}

}  // namespace machine
