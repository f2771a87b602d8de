// The stand-in machine for the demo and the interactive mode. The stand-in has no files, so
// its disk lives here, in memory; the plug-in's own folder (language files, config.xml) is a
// real temporary folder, since the native module reads them from the file system.
#include "machine.h"

#include <standin/control.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

namespace {

namespace fs = std::filesystem;

struct Node {
    std::string name;  // as made
    bool folder = true;
    std::vector<std::string> children;  // keys, in the order they were made
};

// Keyed by the upper-case path without a trailing backslash, except at a drive root ("C:\");
// a network share's root is \\SERVER\SHARE.
std::map<std::string, Node> gDisk;
fs::path gPluginRoot;

std::string keyOf(const std::string& path) {
    std::string key = path;
    if (key.size() > 3 && key.back() == '\\') key.pop_back();
    if (key.size() == 2 && key[1] == ':') key += '\\';
    if (!key.empty()) CharUpperBuffA(&key[0], static_cast<DWORD>(key.size()));
    return key;
}

// The length of a path's root: 3 for "C:\", the end of SHARE for \\SERVER\SHARE\..., else 0.
size_t rootLength(const std::string& path) {
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') return 3;
    if (path.size() < 3 || path[0] != '\\' || path[1] != '\\') return 0;
    size_t server = path.find('\\', 2);
    if (server == std::string::npos || server == 2) return 0;
    size_t share = path.find('\\', server + 1);
    return share == std::string::npos ? path.size() : share;
}

std::string parentKey(const std::string& key) {
    size_t slash = key.find_last_of('\\');
    size_t root = rootLength(key);
    if (slash == std::string::npos || root == 0 || key.size() <= root) return std::string();
    return slash == 2 ? key.substr(0, 3) : key.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    std::string trimmed = path;
    if (trimmed.size() > 3 && trimmed.back() == '\\') trimmed.pop_back();
    size_t slash = trimmed.find_last_of('\\');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

void freshDisk() {
    gDisk.clear();
    gDisk["C:\\"] = Node{"C:\\", true, {}};
}

// Adds a node below an existing folder; false when the parent is missing or a file.
bool addNode(const std::string& path, bool folder) {
    std::string key = keyOf(path);
    auto found = gDisk.find(key);
    if (found != gDisk.end()) return found->second.folder == folder;
    auto parent = gDisk.find(parentKey(key));
    if (parent == gDisk.end() || !parent->second.folder) return false;
    parent->second.children.push_back(key);
    gDisk[key] = Node{nameOf(path), folder, {}};
    return true;
}

struct DiskStart {
    DiskStart() { freshDisk(); }
} gDiskStart;

}  // namespace

namespace machine {

void startDemo() {
    standin::reset();
    standin::setCodePages(437, 1252);  // Wine's pair in the default locale
    standin::setNetResult(50);         // Wine's network listing: not supported
    freshDisk();
}

void endDemo() {
    std::error_code error;
    if (!gPluginRoot.empty()) fs::remove_all(gPluginRoot, error);
    gPluginRoot.clear();
}

void startTerminal() {}

void write(const std::string& utf8) {
    fwrite(utf8.data(), 1, utf8.size(), stdout);
    fflush(stdout);
}


std::string argumentText(const std::string& argument) { return argument; }

std::string defaultPlugin() { return std::string(RAVELIN_SOURCE_DIR) + "/lang/Ravelin.dll"; }

std::string currentFolder() { return "C:\\"; }

bool makeFolder(const std::string& path) {
    std::string key = keyOf(path);
    size_t root = rootLength(key);
    if (root == 0) return false;
    if (root > 3 && gDisk.find(key.substr(0, root)) == gDisk.end())
        gDisk[key.substr(0, root)] = Node{path.substr(0, root), true, {}};
    if (root == key.size()) return true;
    for (size_t at = key.find('\\', root); ; at = key.find('\\', at + 1)) {
        size_t end = at == std::string::npos ? path.size() : at;
        if (!addNode(path.substr(0, end), true)) return false;
        if (at == std::string::npos) return true;
    }
}

bool writeFile(const std::string& path, const std::string& bytes) { return addNode(path, false); }

bool listFolder(const std::string& path, std::vector<DiskEntry>* entries) {
    entries->clear();
    auto found = gDisk.find(keyOf(path));
    if (found == gDisk.end() || !found->second.folder) return false;
    for (const std::string& key : found->second.children) {
        const Node& node = gDisk[key];
        DiskEntry entry;
        entry.name = node.name;
        entry.folder = node.folder;
        entries->push_back(entry);
    }
    return true;
}

// As the system keeps them: \??\C:\DATA, and \??\UNC\SERVER\SHARE for \\SERVER\SHARE.
bool defineSubst(const std::string& drive, const std::string& target) {
    bool network = target.compare(0, 2, "\\\\") == 0;
    standin::setDosDevice(drive.c_str(), network ? "\\??\\UNC\\" + target.substr(2)
                                                 : "\\??\\" + target);
    return true;
}

// The stand-in's drive table lives and dies with the process; startDemo empties it.
void removeSubst(const std::string& drive, const std::string& target) {}

bool installPlugin(const std::string& dll, const std::string& configXml,
                   std::string* installedDll, std::vector<std::string>* files,
                   std::string* error) {
    std::error_code failure;
    fs::path source = fs::absolute(dll, failure).lexically_normal();
    if (!fs::is_directory(source.parent_path(), failure)) {
        *error = "no plug-in folder " + source.parent_path().string();
        return false;
    }
    endDemo();
    std::string pattern = (fs::temp_directory_path(failure) / "ravelin-demo-XXXXXX").string();
    if (!mkdtemp(&pattern[0])) {
        *error = "cannot make a temporary folder";
        return false;
    }
    gPluginRoot = pattern;
    fs::path folder = gPluginRoot / "Ravelin";
    fs::create_directories(folder, failure);
    for (const auto& entry : fs::directory_iterator(source.parent_path(), failure)) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), folder / entry.path().filename(),
                          fs::copy_options::overwrite_existing, failure);
        }
    }
    // The plug-in puts a backslash before "config.xml" (a Windows path); under a Unix folder
    // that backslash is part of the file's name.
    std::ofstream config(folder / "\\config.xml", std::ios::binary);
    config << configXml;
    config.close();
    if (!config) {
        *error = "cannot write " + (folder / "\\config.xml").string();
        return false;
    }
    *installedDll = (folder / source.filename()).string();
    files->clear();
    for (const auto& entry : fs::directory_iterator(folder, failure)) {
        files->push_back(entry.path().filename().string());
    }
    std::sort(files->begin(), files->end());
    return true;
}

}  // namespace machine
