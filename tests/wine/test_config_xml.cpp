// config.xml through the real XML component: the profiles and share passes of every fixture
// of the shared table for this machine's code pages, COM's lifetime, the start-up with the
// built-in profiles, bad input made here, what the component is asked (watched by its double)
// and the real DLL beside a config.xml in a folder whose name a URL would misread.
#include "../common/shared_text.h"
#include "../fixtures/config/bad_inputs.h"
#include "../fixtures/config/expectations.h"
#include "core/com_owners.h"
#include "core/file_probe.h"
#include "core/owners.h"
#include "enumerators/xml_share_enumerator.h"
#include "profiles/profile.h"
#include "profiles/profile.h"
#include "profiles/profile_file.h"
#include "support/plugin_session.h"
#include "support/wine_check.h"
#include "support/xml_component_double.h"

#include <objbase.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The fixture folder as the Windows programs see the build machine's files.
std::string fixturePath(const char* file) {
    std::string path = std::string("Z:") + RAVELIN_SOURCE_DIR + "/tests/fixtures/config/" + file;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

const BuiltInProfileNames kBuiltInNames{1, 2};

// COM is not left initialised on this thread: a new initialisation is the first again.
bool comIsOff() {
    ComInitialization probe;
    return probe.result() == S_OK;
}

XmlShareEnumerator* makeSource(const std::string& path, int profileIndex) {
    if (profileIndex < 0) return new XmlShareEnumerator(path.c_str(), "/profiles/shares/share");
    return new XmlShareEnumerator(path.c_str(), "/profiles/profile", profileIndex, "shares/share");
}

bool holds(const SharedString& value, const char* outside) {
    return outside && text(value).find(outside) != std::string::npos;
}

// One pass: the expected shares in order, then the end, or the error that repeats. No share
// holds text from outside the file (outside, or nullptr).
void checkPass(ShareEnumerator& source, const configfix::ExpectedShareSet& set, bool refused,
               const char* outside) {
    int count = refused ? 0 : set.count;
    bool fails = !refused && set.failsAfter;
    uint32_t type = 7;
    SharedString name, path;
    for (int i = 0; i < count; ++i) {
        SCOPE("share %d", i);
        bool more = false;
        try {
            more = source.next(type, name, path);
        } catch (const XmlError&) {
            CHECK(!"next raised an error");
        }
        REQUIRE(more);
        CHECK(!holds(name, outside) && !holds(path, outside));
        CHECK_EQ_INT(type, 0);
        CHECK_EQ_STR(text(name), set.shares[i].name);
        CHECK_EQ_STR(text(path), set.shares[i].path);
    }
    for (int again = 0; again < (fails ? 2 : 1); ++again) {
        bool raised = false, more = true;
        try {
            more = source.next(type, name, path);
        } catch (const XmlError&) {
            raised = true;
        }
        if (fails) {
            CHECK(raised);
        } else {
            CHECK(!raised);
            CHECK(!more);
            CHECK(!holds(name, outside) && !holds(path, outside));
        }
    }
}

void checkProfile(const Profile& actual, const configfix::ExpectedProfile& expected,
                  const std::string& ownName) {
    CHECK_EQ_STR(text(actual.name), expected.name);
    CHECK_EQ_INT(actual.toCommandLine, expected.toCommandLine);
    CHECK_EQ_INT(actual.quoteSpaces, expected.quoteSpaces);
    CHECK_EQ_STR(text(actual.pattern), expected.pattern);
    CHECK_EQ_STR(text(actual.computerName),
                 expected.computerName ? std::string(expected.computerName) : ownName);
    REQUIRE(actual.whatList.size() == expected.ruleCount);
    REQUIRE(actual.toList.size() == expected.ruleCount);
    for (int k = 0; k < expected.ruleCount; ++k) {
        SCOPE("rule %d", k);
        CHECK_EQ_STR(text(actual.whatList[k]), expected.rules[k].what);
        CHECK_EQ_STR(text(actual.toList[k]), expected.rules[k].to);
    }
    CHECK_EQ_INT(actual.hasShares, expected.hasShares);
    CHECK_EQ_INT(actual.elementIndex, expected.elementIndex);
}

TEST_CASE(fixture_table) {
    int rows = 0;
    for (int f = 0; f < configfix::kFixtureCount; ++f) {
        const configfix::ExpectedFixture& row = configfix::kFixtures[f];
        if (row.oemCodePage != GetOEMCP() || row.ansiCodePage != GetACP()) continue;
        ++rows;
        SCOPE("%s", row.file);
        const std::string path = fixturePath(row.file);
        // Wine's component refuses the file: nothing comes of it, and nothing breaks.
        const bool refused = row.wineLacksEncoding;
        {
            SharedString defaultName = localComputerName();
            const std::string ownName = wc::computerName(CP_OEMCP);
            ProfileList list;
            defaultName = readProfileFile(list, defaultName, path.c_str());
            CHECK(comIsOff());
            CHECK_EQ_STR(text(defaultName),
                         row.defaultComputerName && !refused ? std::string(row.defaultComputerName)
                                                             : ownName);
            CHECK(!holds(defaultName, row.outside));
            for (int i = 0; i < list.size(); ++i) {
                SCOPE("profile %d", i);
                const Profile& profile = list[i];
                CHECK(!holds(profile.name, row.outside) && !holds(profile.pattern, row.outside) &&
                      !holds(profile.computerName, row.outside));
                for (int k = 0; k < profile.whatList.size(); ++k)
                    CHECK(!holds(profile.whatList[k], row.outside) &&
                          !holds(profile.toList[k], row.outside));
            }
            CHECK_EQ_INT(list.size(), refused ? 0 : row.profileCount);
            for (int i = 0; i < list.size() && i < row.profileCount; ++i) {
                SCOPE("profile %d", i);
                checkProfile(list[i], row.profiles[i], ownName);
            }
        }
        for (int s = 0; s < row.shareSetCount; ++s) {
            const configfix::ExpectedShareSet& set = row.shareSets[s];
            SCOPE("shares of profile index %d", set.profileIndex);
            std::unique_ptr<XmlShareEnumerator> source(makeSource(path, set.profileIndex));
            checkPass(*source, set, refused, row.outside);
            if (!set.failsAfter) checkPass(*source, set, refused, row.outside);  // the same again
        }
        CHECK(comIsOff());
    }
    CHECK(rows > 0);  // the table has rows for this machine's code pages
}

TEST_CASE(com_lives_as_long_as_the_source) {
    {
        XmlShareEnumerator source(fixturePath("shares.xml").c_str(), "/profiles/shares/share");
        ComInitialization inner;
        CHECK_EQ_INT(inner.result(), S_FALSE);  // already initialised by the source
    }
    CHECK(comIsOff());
}

TEST_CASE(missing_file) {
    const std::string path = fixturePath("no-such-config.xml");
    SharedString defaultName = localComputerName();
    const std::string ownName = wc::computerName(CP_OEMCP);
    REQUIRE(!ownName.empty());
    ProfileList list;
    defaultName = readProfileFile(list, defaultName, path.c_str());
    CHECK_EQ_INT(list.size(), 0);
    CHECK_EQ_STR(text(defaultName), ownName);
    XmlShareEnumerator global(path.c_str(), "/profiles/shares/share");
    XmlShareEnumerator own(path.c_str(), "/profiles/profile", 0, "shares/share");
    uint32_t type = 7;
    SharedString name, sharePath;
    CHECK(!global.next(type, name, sharePath));
    CHECK(!own.next(type, name, sharePath));
    CHECK_EQ_INT(type, 0);
}

// FAR switches the file functions to OEM paths: config.xml in a folder whose name differs
// between the two code pages is found either way (1252 0xE9 and 437 0x82 are both e-acute).
TEST_CASE(config_file_found_with_the_file_functions_in_either_code_page) {
    const std::string folder = wc::makeTempDir() + "\\Donn\xE9" "es";
    REQUIRE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string path = folder + "\\config.xml";
    REQUIRE(wc::writeFile(path,
                          "<profiles><profile name=\"A\" resultTo=\"Clipboard\" "
                          "QuoteSpaces=\"false\"/><profile name=\"B\" resultTo=\"Clipboard\" "
                          "QuoteSpaces=\"false\"/></profiles>"));
    for (bool ansi : {true, false}) {
        SCOPE("%s", ansi ? "ANSI file functions" : "OEM file functions");
        if (ansi)
            SetFileApisToANSI();
        else
            SetFileApisToOEM();
        CHECK(!fileIsMissing(path.c_str()));
        CHECK_EQ_INT(AreFileApisANSI() ? 1 : 0, ansi ? 1 : 0);
        ProfileList list;
        readProfileFile(list, localComputerName(), path.c_str());
        SetFileApisToANSI();
        CHECK_EQ_INT(list.size(), 2);
    }
    DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST_CASE(built_in_profiles_keep_this_computers_name) {
    SharedString defaultName = localComputerName();
    const std::string ownName = wc::computerName(CP_OEMCP);
    REQUIRE(!ownName.empty());
    CHECK_EQ_STR(text(defaultName), ownName);
    ProfileList list;
    defaultName = loadProfiles(list, defaultName, fixturePath("computer_names.xml").c_str(), kBuiltInNames);
    REQUIRE(list.size() == 4);
    CHECK(list[0].nameMessage == 1);
    CHECK(list[1].nameMessage == 2);
    CHECK_EQ_STR(text(list[0].computerName), ownName);
    CHECK_EQ_STR(text(list[1].computerName), ownName);
    CHECK_EQ_STR(text(list[2].computerName), "OTHER");
    CHECK_EQ_STR(text(list[3].computerName), "HOST2");
}

// --- bad input, made here rather than kept in the repository ---

using badinput::BadInput;
using badinput::longAttributes;

TEST_CASE(bad_input_leaves_the_built_in_profiles) {
    const std::string folder = wc::makeTempDir();
    for (const BadInput& input : badinput::kBadInputs) {
        SCOPE("%s", input.label);
        const std::string path = folder + "\\" + input.label + ".xml";
        REQUIRE(wc::writeFile(path, input.make()));
        SharedString defaultName = localComputerName();
        ProfileList list;
        defaultName = loadProfiles(list, defaultName, path.c_str(), kBuiltInNames);
        CHECK(comIsOff());
        REQUIRE(list.size() >= 2);
        CHECK(list[0].nameMessage == 1);
        CHECK(list[1].nameMessage == 2);
        CHECK_EQ_INT(list.size() - 2, input.fileProfiles);
        if (list.size() > 2) CHECK_EQ_INT(list[list.size() - 1].elementIndex, list.size() - 3);
        if (input.fileProfiles == 1 && list.size() == 3 && input.make == longAttributes) {
            CHECK_EQ_INT(list[2].name.length(), 100000);
            CHECK_EQ_INT(list[2].pattern.length(), 100000);
            CHECK_EQ_INT(defaultName.length(), 100000);
        }
        XmlShareEnumerator source(path.c_str(), "/profiles/shares/share");
        uint32_t type;
        SharedString name, sharePath;
        int count = 0;
        try {
            while (source.next(type, name, sharePath)) ++count;
        } catch (const XmlError&) {
            CHECK(!"next raised an error");
        }
        CHECK_EQ_INT(count, input.globalShares);
    }
}

// --- what the component is asked, and a folder a URL would misread ---

// '#' would end a URL's path and "%41" would be 'A': read as a URL, this is another file.
const char kMarkedFolder[] = "C#\\Far%41\\Plugins\\Ravelin";

std::string markedConfig(const std::string& xml) {
    const std::string path = makeFolderBelow(kMarkedFolder) + "\\config.xml";
    CHECK(wc::writeFile(path, xml));
    return path;
}

TEST_CASE(component_is_asked_to_load_the_files_bytes_synchronously) {
    const std::string xml = "<?xml version='1.0' encoding='UTF-8'?><profiles computerName='\xD0\x90'/>";
    const std::string path = markedConfig(xml);
    XmlComponentDouble component(CLSCTX_INPROC_SERVER);
    REQUIRE(component.registered());
    {
        XmlDocument document;
        REQUIRE(document.create());
        CHECK(document.load(path.c_str()));
        SharedString name;
        CHECK(document.selectSingleNode("/profiles").attribute("computerName", name));
        CHECK_EQ_INT(name.length(), 1);  // one letter from two bytes: the declared encoding
    }
    CHECK_EQ_INT(component.documentsMade(), 1);
    const std::vector<std::string> calls = component.calls();
    REQUIRE(calls.size() == 2);
    CHECK_EQ_STR(calls[0], "async=false");
    CHECK_EQ_STR(calls[1], "load async=false bytes");
    REQUIRE(component.loadedBytes().size() == 1);
    CHECK_EQ_STR(component.loadedBytes()[0], xml);
}

// COM's CoCreateInstance as the linked module finds it (the calls it looks up in the ole32 that
// a live ComInitialization loaded), passed through a recorder of the class contexts asked for
// while the watch lives.
typedef HRESULT(WINAPI* CreateInstanceFunction)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
CreateInstanceFunction gRealCreateInstance = nullptr;
std::vector<DWORD> gContexts;

HRESULT WINAPI recordingCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context,
                                       REFIID iid, LPVOID* object) {
    gContexts.push_back(context);
    return gRealCreateInstance(clsid, outer, context, iid, object);
}

class CreateInstanceWatch {
public:
    // COM must be started: the call is the one of the library its start loaded.
    CreateInstanceWatch() : calls_(const_cast<ComCalls&>(comCalls())) {
        gContexts.clear();
        gRealCreateInstance = calls_.createInstance;
        if (gRealCreateInstance) calls_.createInstance = recordingCreateInstance;
    }
    ~CreateInstanceWatch() {
        if (gRealCreateInstance) calls_.createInstance = gRealCreateInstance;
    }
    bool watching() const { return gRealCreateInstance != nullptr; }

private:
    ComCalls& calls_;
};

TEST_CASE(component_is_made_in_this_process_only) {
    ComInitialization com;
    REQUIRE(com.started());
    {
        CreateInstanceWatch watch;
        REQUIRE(watch.watching());
        XmlDocument document;
        CHECK(document.create());
    }
    REQUIRE(gContexts.size() == 1);
    CHECK_EQ_INT(gContexts[0], CLSCTX_INPROC_SERVER);
}

// The real DLL in a folder with '#' and "%41" in its path converts by its config.xml's share,
// with the plain component and with the watched one.
TEST_CASE(plugin_in_a_marked_folder_reads_its_config_xml) {
    const std::string xml =
        "<profiles><shares><share name='MARKED' path='C:\\windows'/></shares></profiles>";
    for (bool watched : {false, true}) {
        SCOPE("%s component", watched ? "watched" : "plain");
        std::unique_ptr<XmlComponentDouble> component;
        if (watched) component.reset(new XmlComponentDouble(CLSCTX_INPROC_SERVER));
        {
            PluginSession session("Software\\Ravelin Config Tests\\Plugins", xml, "000100",
                                  kMarkedFolder);
            REQUIRE(session.started);
            CHECK(wc::setClipboardBytes(CF_OEMTEXT, "old"));
            session.convert(panel("C:\\windows", {"win.ini"}), 0);
            CHECK(session.boxes().empty());
            CHECK_EQ_STR(clipboard(), unc("MARKED\\win.ini"));
        }
        if (!watched) continue;
        CHECK(component->documentsMade() >= 1);
        const std::vector<std::string> calls = component->calls();
        CHECK_EQ_INT(calls.size(), 2 * component->documentsMade());
        for (size_t i = 0; i < calls.size(); ++i)
            CHECK_EQ_STR(calls[i], i % 2 ? "load async=false bytes" : "async=false");
        for (const std::string& bytes : component->loadedBytes()) CHECK_EQ_STR(bytes, xml);
    }
}

}  // namespace

namespace {

std::string profilesXml(const std::vector<std::string>& names) {
    std::string xml = "<profiles>";
    for (const std::string& name : names)
        xml += "<profile name='" + name + "' resultTo='Clipboard' QuoteSpaces='false'/>";
    return xml + "</profiles>";
}

// The file's profiles in the last menu: the entries after the built-ins and the separator.
std::vector<std::string> menuProfiles(const HostDouble& host) {
    std::vector<std::string> names;
    const std::vector<FarMenuItem>& items = host.menus.back().items;
    for (size_t i = 3; i < items.size(); ++i) names.push_back(items[i].Text);
    return names;
}

void checkNames(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    CHECK_EQ_INT(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size() && i < expected.size(); ++i)
        CHECK_EQ_STR(actual[i], expected[i]);
}

}  // namespace

// The start-up reads nothing of a config.xml that is there; each command sees the file as it
// is then: edited, changed while another program holds it without sharing (the last profiles
// and one box), released, rewritten to another size with the same write time, removed.
TEST_CASE(config_xml_changes_count_at_the_next_command) {
    XmlComponentDouble component(CLSCTX_INPROC_SERVER);
    PluginSession session("Software\\Ravelin Config Tests\\Plugins", profilesXml({"One"}),
                          "000100");
    REQUIRE(session.started);
    // No document made (COM as before is checked after every call by the session).
    CHECK_EQ_INT(component.documentsMade(), 0);
    const std::string path = session.folder + "\\config.xml";
    const PanelSetup view = panel("C:\\windows", {"win.ini"});

    session.convert(view, -1);
    checkNames(menuProfiles(*session.host), {"One"});
    CHECK(session.boxes().empty());
    const int made = component.documentsMade();
    CHECK(made >= 1);

    session.convert(view, -1);  // unchanged: not read again
    CHECK_EQ_INT(component.documentsMade(), made);

    CHECK(wc::writeFile(path, profilesXml({"Two", "Three"})));
    session.convert(view, -1);
    checkNames(menuProfiles(*session.host), {"Two", "Three"});
    CHECK(session.boxes().empty());

    CHECK(wc::writeFile(path, profilesXml({"Four"})));
    {
        UniqueFile held(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
        REQUIRE(static_cast<bool>(held));
        session.convert(view, 0, {-1});  // the box comes before the menu
        checkNames(menuProfiles(*session.host), {"Two", "Three"});
        checkBoxes(session.boxes(), {session.box({session.message(33)})});
    }
    session.convert(view, -1);
    checkNames(menuProfiles(*session.host), {"Four"});
    CHECK(session.boxes().empty());

    // Rewritten to another size within the write time's resolution (FAT keeps 2 seconds): the
    // size tells.
    {
        WIN32_FILE_ATTRIBUTE_DATA before = {};
        REQUIRE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &before));
        CHECK(wc::writeFile(path, profilesXml({"Five", "Six", "Seven"})));
        UniqueFile file(CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
        REQUIRE(static_cast<bool>(file));
        REQUIRE(SetFileTime(file.get(), nullptr, nullptr, &before.ftLastWriteTime));
    }
    session.convert(view, -1);
    checkNames(menuProfiles(*session.host), {"Five", "Six", "Seven"});
    CHECK(session.boxes().empty());

    CHECK(DeleteFileA(path.c_str()) != 0);
    session.convert(view, -1);
    CHECK_EQ_INT(session.host->menus.back().items.size(), 2);
    CHECK(session.boxes().empty());
}
