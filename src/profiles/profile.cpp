#include "profiles/profile.h"

#include "profiles/profile_file.h"

#include <windows.h>

#include <string.h>

SharedString localComputerName() {
    char buffer[16] = {};
    DWORD size = sizeof(buffer);
    if (!GetComputerNameA(buffer, &size)) return SharedString();
    // A name that fills the buffer to the end has no terminator to rely on.
    size_t length = strnlen(buffer, sizeof(buffer));
    if (length == 0) return SharedString();
    return SharedString(buffer, static_cast<int>(length)).toOem();
}

Profile::Profile(const char* name, int32_t elementIndex)
    : name(name), computerName(localComputerName()), elementIndex(elementIndex) {}

SharedString loadProfiles(ProfileList& list, const SharedString& defaultComputerName,
                          const char* path, BuiltInProfileNames names) {
    Profile clipboard("", -1);
    clipboard.nameMessage = names.clipboard;
    clipboard.pattern = "\\\\$1";
    list.append(clipboard);

    Profile commandLine("", -1);
    commandLine.nameMessage = names.commandLine;
    commandLine.pattern = "\\\\$1";
    commandLine.toCommandLine = true;
    list.append(commandLine);

    return readProfileFile(list, defaultComputerName, path);
}
