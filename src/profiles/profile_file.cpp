#include "profiles/profile_file.h"

#include "core/file_probe.h"
#include "core/owners.h"

namespace {

// The reader's own failures, beside the component's HRESULTs; the guard treats all alike.
const int32_t kMissingAttribute = 1;
const int32_t kMissingRoot = 2;

// A needed attribute's ANSI text; its absence ends the reading.
SharedString needed(const XmlNode& element, const char* name) {
    SharedString value;
    if (!element.attribute(name, value)) throw XmlError{kMissingAttribute};
    return value;
}

}  // namespace

void readProfile(ProfileList& list, const SharedString& defaultComputerName,
                 const XmlNode& element, int32_t elementIndex) {
    Profile profile(needed(element, "name").toOem().data(), elementIndex);
    profile.toCommandLine = needed(element, "resultTo").equals("CommandLine");
    profile.quoteSpaces = needed(element, "QuoteSpaces").equals("true");

    XmlNodeList rules = element.selectNodes("replace");
    for (int32_t k = 0; k < rules.length(); ++k) {
        XmlNode rule = rules.item(k);
        profile.whatList.append(needed(rule, "what").toOem());
        profile.toList.append(needed(rule, "to").toOem());
    }
    rules.reset();

    SharedString value;
    if (element.attribute("pattern", value)) profile.pattern = value.toOem();
    // Results are OEM text, so the computer name in front of them is converted too.
    if (element.attribute("computerName", value)) {
        profile.computerName = value.toOem();
    } else {
        profile.computerName = defaultComputerName;
    }
    profile.hasShares = !element.selectSingleNode("shares").isNull();
    list.append(profile);
}

SharedString readProfileFile(ProfileList& list, const SharedString& defaultComputerName,
                             const char* path) {
    SharedString computerName = defaultComputerName;
    // Nothing to read: COM and the component are not started.
    if (fileIsMissing(path)) return computerName;
    ComInitialization com;
    try {
        XmlDocument document;
        if (document.create() && document.load(path)) {
            XmlNode root = document.selectSingleNode("/profiles");
            if (root.isNull()) throw XmlError{kMissingRoot};
            SharedString named;
            // The default computer name is OEM like the results it goes into.
            if (root.attribute("computerName", named)) computerName = named.toOem();
            root.reset();
            XmlNodeList profiles = document.selectNodes("/profiles/profile");
            for (int32_t i = 0; i < profiles.length(); ++i) {
                readProfile(list, computerName, profiles.item(i), i);
            }
        }
    } catch (const OutOfMemory&) {
        throw;  // the start-up fails as a whole
    } catch (...) {
        // A broken file leaves the profiles read so far; nothing is reported.
    }
    return computerName;
}
