// The two commands of ravelin-host made for people rather than scripts: the demo and the
// interactive host.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct ConsoleOptions {
    std::string dll;  // the plug-in (its folder is what the demo copies)
    std::string wideDll;  // the FAR 3 demo: the Unicode plug-in (its folder is copied too)
    std::string rootKey;
    std::string language;
    std::string folder;        // interactive: the folder the panel opens on ("": the default)
    bool demoMachine = false;  // interactive: make the demo machine first
    bool verbose = false;      // interactive: print every host call in one line
    std::vector<std::pair<std::string, std::string>> substs;  // interactive: SUBST drives
};

// Sets up the demo machine, loads the plug-in and runs the demo's steps; 0 when all ran.
int runDemo(const ConsoleOptions& options);
// The FAR 3 demo: the same panels through Ravelin3.dll and through Ravelin.dll as FAR 3's
// wrapper hands them over, what each delivered side by side; 0 when all ran.
int runDemoFar3(const ConsoleOptions& options);
// The host at the keyboard, reading stdin line by line until "q" or the end of the input.
int runInteractive(const ConsoleOptions& options);
