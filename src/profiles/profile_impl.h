// The profiles' code for both character types;
// the layer's bytes.cpp (bytes) and wide.cpp (UTF-16) instantiate it. Not for callers.
#pragma once

#include "core/file_probe.h"
#include "core/owners.h"
#include "core/platform_text.h"
#include "core/road.h"
#include "profiles/profile.h"
#include "profiles/profile_file.h"

#include <windows.h>

namespace profile_impl {

// The reader's own failures, beside the component's HRESULTs; the guard treats all alike.
const int32_t kMissingAttribute = 1;
const int32_t kMissingRoot = 2;

// A needed attribute's text; its absence ends the reading.
template <class C>
BasicSharedString<C> needed(const XmlNode& element, const char* name) {
    BasicSharedString<C> value;
    if (!element.attribute(name, value)) throw XmlError{kMissingAttribute};
    return value;
}

template <class C>
bool isAscii(const BasicSharedString<C>& text, const char* ascii) {
    return equalsAscii(text.data(), text.length(), ascii);
}

}  // namespace profile_impl

template <class C>
BasicSharedString<C> localComputerName() {
    C buffer[16] = {};
    DWORD size = sizeof(buffer) / sizeof(C);
    if (!computerName(buffer, &size)) return BasicSharedString<C>();
    // A name that fills the buffer to the end has no terminator to rely on.
    int length = 0;
    while (length < 16 && buffer[length]) ++length;
    if (length == 0) return BasicSharedString<C>();
    return Road<C>::panelOfShare(BasicSharedString<C>(buffer, length));
}

template <class C>
BasicSharedString<C> localDnsName() {
    typedef BOOL(WINAPI * NameEx)(int format, C * buffer, DWORD * size);
    const int kDnsFullyQualified = 3;  // ComputerNameDnsFullyQualified
    // Looked up, not imported: Windows 9x's kernel32 lacks it and must still load the module.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    if (!kernel) return BasicSharedString<C>();
    typedef void (*AnyFunction)();
    NameEx nameEx = reinterpret_cast<NameEx>(reinterpret_cast<AnyFunction>(
        GetProcAddress(kernel, computerNameExExport(static_cast<C*>(nullptr)))));
    if (!nameEx) return BasicSharedString<C>();
    C buffer[256] = {};
    DWORD size = sizeof(buffer) / sizeof(C);
    if (!nameEx(kDnsFullyQualified, buffer, &size)) return BasicSharedString<C>();
    int length = 0;
    while (length < 256 && buffer[length]) ++length;
    if (length == 0) return BasicSharedString<C>();
    return Road<C>::panelOfShare(BasicSharedString<C>(buffer, length));
}

template <class C>
BasicProfile<C>::BasicProfile(const C* name, int32_t elementIndex)
    : name(name), computerName(localComputerName<C>()), elementIndex(elementIndex) {}

template <class C>
BasicSharedString<C> loadProfiles(BasicProfileList<C>& list,
                                  const BasicSharedString<C>& defaultComputerName,
                                  const C* path, BuiltInProfileNames names) {
    static const C none = 0;
    BasicProfile<C> clipboard(&none, -1);
    clipboard.nameMessage = names.clipboard;
    clipboard.pattern = Road<C>::ascii("\\\\$1");
    list.append(clipboard);

    BasicProfile<C> commandLine(&none, -1);
    commandLine.nameMessage = names.commandLine;
    commandLine.pattern = Road<C>::ascii("\\\\$1");
    commandLine.toCommandLine = true;
    commandLine.quoteLikeHost = true;
    list.append(commandLine);

    return readProfileFile<C>(list, defaultComputerName, path);
}

template <class C>
void readProfile(BasicProfileList<C>& list, const BasicSharedString<C>& defaultComputerName,
                 const XmlNode& element, int32_t elementIndex) {
    using namespace profile_impl;
    typedef BasicSharedString<C> Text;
    using R = Road<C>;
    BasicProfile<C> profile(Text(R::panelOfShare(needed<C>(element, "name"))).data(),
                            elementIndex);
    profile.toCommandLine = isAscii(needed<C>(element, "resultTo"), "CommandLine");
    profile.quoteSpaces = isAscii(needed<C>(element, "QuoteSpaces"), "true");

    XmlNodeList rules = element.selectNodes("replace");
    for (int32_t k = 0; k < rules.length(); ++k) {
        XmlNode rule = rules.item(k);
        profile.whatList.append(R::panelOfShare(needed<C>(rule, "what")));
        profile.toList.append(R::panelOfShare(needed<C>(rule, "to")));
    }
    rules.reset();

    Text value;
    if (element.attribute("pattern", value)) profile.pattern = R::panelOfShare(value);
    // Results are OEM text on the byte road, so the computer name in front of them is too.
    if (element.attribute("computerName", value)) {
        profile.computerName = R::panelOfShare(value);
    } else {
        profile.computerName = defaultComputerName;
    }
    profile.hasShares = !element.selectSingleNode("shares").isNull();
    list.append(profile);
}

namespace profile_impl {

// The file's profiles after the default computer name, with no look for the file first; a
// document the component could not load sets unreadable where the file will not even open.
template <class C>
BasicSharedString<C> readProfileDocument(BasicProfileList<C>& list,
                                         const BasicSharedString<C>& defaultComputerName,
                                         const C* path, bool& unreadable) {
    BasicSharedString<C> computerName = defaultComputerName;
    unreadable = false;
    ComInitialization com;
    try {
        XmlDocument document;
        if (document.create()) {
            if (!document.load(path)) {
                // A broken file is read as far as it goes; one the system refuses is not read.
                unreadable = !fileOpensForReading(path);
                return computerName;
            }
            XmlNode root = document.selectSingleNode("/profiles");
            if (root.isNull()) throw XmlError{kMissingRoot};
            BasicSharedString<C> named;
            // The default computer name is OEM like the results it goes into (byte road).
            if (root.attribute("computerName", named)) computerName = Road<C>::panelOfShare(named);
            root.reset();
            XmlNodeList profiles = document.selectNodes("/profiles/profile");
            for (int32_t i = 0; i < profiles.length(); ++i) {
                readProfile<C>(list, computerName, profiles.item(i), i);
            }
        }
    } catch (const OutOfMemory&) {
        throw;  // the reading fails as a whole
    } catch (...) {
        // A broken file leaves the profiles read so far; nothing is reported.
    }
    return computerName;
}

}  // namespace profile_impl

template <class C>
BasicSharedString<C> readProfileFile(BasicProfileList<C>& list,
                                     const BasicSharedString<C>& defaultComputerName,
                                     const C* path) {
    // Nothing to read: COM and the component are not started.
    if (fileIsMissing(path)) return defaultComputerName;
    bool unreadable = false;
    return profile_impl::readProfileDocument<C>(list, defaultComputerName, path, unreadable);
}

template <class C>
bool readProfiles(BasicProfileList<C>& list, const BasicSharedString<C>& computerName,
                  const C* path, BuiltInProfileNames names) {
    static const C none = 0;
    BasicProfile<C> clipboard(&none, -1);
    clipboard.nameMessage = names.clipboard;
    clipboard.pattern = Road<C>::ascii("\\\\$1");
    clipboard.computerName = computerName;
    list.append(clipboard);

    BasicProfile<C> commandLine(&none, -1);
    commandLine.nameMessage = names.commandLine;
    commandLine.pattern = Road<C>::ascii("\\\\$1");
    commandLine.toCommandLine = true;
    commandLine.quoteLikeHost = true;
    commandLine.computerName = computerName;
    list.append(commandLine);

    if (!path) return true;
    bool unreadable = false;
    profile_impl::readProfileDocument<C>(list, computerName, path, unreadable);
    return !unreadable;
}
