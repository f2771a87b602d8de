// The machine under the console host, for the demo and the interactive mode: its disk, its
// SUBST drives, where the plug-in is installed, and the terminal. Windows build: the real
// machine (under Wine, the prefix's). Native build: the stand-in, with a disk in memory, since
// the stand-in has no files. Paths and names are in the ANSI code page unless said otherwise.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct DiskEntry {
    std::string name;
    bool folder = false;
};

namespace machine {

// Native: a fresh stand-in machine as Wine shows one (code pages OEM 437 / ANSI 1252, the
// network listing answering 50, an empty drive C:). Windows: nothing to do.
void startDemo();
// Removes what the demo put outside the machine (native: the plug-in's temporary folder).
void endDemo();

// The terminal speaks UTF-8 both ways, whatever the console's code pages.
void startTerminal();
void write(const std::string& utf8);
// The next line without its line end; false when the input has ended.
bool readLine(std::string* utf8);

// A command-line argument as UTF-8 (Windows hands them over in the ANSI code page).
std::string argumentText(const std::string& argument);

// The plug-in loaded when no --dll is given: the build's own, beside its language files.
std::string defaultPlugin();
// The folder the panel shows first when none is given.
std::string currentFolder();

// The disk. makeFolder makes the missing parents too; for a network folder (\\SERVER\SHARE\...)
// also the share where the machine can (native: its disk; Wine: its unc device).
bool makeFolder(const std::string& path);
bool writeFile(const std::string& path, const std::string& bytes);
bool listFolder(const std::string& path, std::vector<DiskEntry>* entries);  // no "." or ".."

// SUBST drives ("S:"), as the system's drive table holds them.
bool defineSubst(const std::string& drive, const std::string& target);
void removeSubst(const std::string& drive, const std::string& target);

// Copies every file of the folder of dll into the demo's plug-in folder (emptied first) and
// writes config.xml there. installedDll: the copy to load; files: the names now there.
bool installPlugin(const std::string& dll, const std::string& configXml,
                   std::string* installedDll, std::vector<std::string>* files,
                   std::string* error);

}  // namespace machine
