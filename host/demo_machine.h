// The demo machine: a few folders under C:\ (one with spaces, one with a non-ASCII name), a
// folder on a network share (\\FILESERVER\Team), two shares in the server's registry key (one
// holding the other's folder), a share
// and profiles in config.xml beside a copy of the plug-in, a SUBST drive into a shared folder,
// another onto the network share, and the option enumReg. Made anew (or over the last one) by
// the demo and by "interactive --demo-machine".
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct DemoMachine {
    std::string computerName;  // ANSI, as GetComputerNameA gives it
    // GetComputerNameExA(ComputerNameDnsFullyQualified): whether it answered, and the name.
    bool dnsNameAnswered = false;
    std::string dnsName;
    std::string pluginDll;     // the installed copy, to load
    std::vector<std::string> pluginFiles;
    DWORD netListResult = 0;  // what the system's NetShareEnum (level 2) answers here
    DWORD netListEntries = 0;
    std::string substTarget;  // QueryDosDeviceA("S:")
    std::string networkSubstTarget;  // QueryDosDeviceA("T:")
    // What the network provider (mpr) answers: the letters it knows as connected, and its
    // answer for C:.
    std::vector<std::string> mappedDrives;
    DWORD providerAnswerForC = 0;
    bool providerPresent = false;
};

extern const char* const kDemoStartFolder;  // the folder the interactive panel opens on
extern const char* const kDemoSubstDrive;
extern const char* const kDemoSubstTarget;
extern const char* const kDemoNetworkDrive;   // a SUBST drive onto the network share
extern const char* const kDemoNetworkShare;

// dll: the plug-in whose folder is copied. Sets the options under rootKey. False with error.
bool setUpDemoMachine(const std::string& dll, const std::string& rootKey, DemoMachine* machine,
                      std::string* error);
void tearDownDemoMachine();

// Lines (UTF-8) telling what the machine holds.
std::vector<std::string> describeDemoMachine(const DemoMachine& machine,
                                             const std::string& rootKey);
// The demo's config.xml (UTF-8).
const std::string& demoConfigXml();
