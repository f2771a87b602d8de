// The module heap running out. Every allocation that cannot be had throws OutOfMemory; the
// building blocks give back what they held and stay usable, and each entry point ends its
// command or dialog cleanly: nothing delivered or stored, no box on half-built records, every
// block back, and the next call with memory back gives the normal result. The runs below
// refuse the kth allocation, for every k up to the last one the call makes, once or for good.
#include "builder_peek.h"
#include "core/module_heap.h"
#include "core/module_vector.h"
#include "core/reg_key.h"
#include "core/shared_string.h"
#include "core/xml/xml_dom.h"
#include "functions/functions.h"
#include "functions/path_converter.h"
#include "host_double.h"
#include "nothing_held.h"
#include "plugin/host.h"
#include "plugin/dialog_builder.h"
#include "plugin/menu_builder.h"
#include "plugin/message_builder.h"
#include "plugin/string_list.h"
#include "profiles/profile.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <ctype.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string text(const SharedString& value) { return std::string(value.data(), value.length()); }

// Runs op with the kth allocation from now refused (and, when forGood, every one after it).
// True when the refusal came, which op must then have met as OutOfMemory.
bool underFault(long k, bool forGood, const std::function<void()>& op) {
    long before = standin::heapAllocations();
    standin::failHeapAllocation(k, forGood);
    bool threw = false;
    try {
        op();
    } catch (const OutOfMemory&) {
        threw = true;
    }
    standin::failHeapAllocation(0);
    bool reached = standin::heapAllocations() - before >= k;
    EXPECT_EQ(threw, reached) << "allocation " << k;
    return reached;
}

// ---- the building blocks -------------------------------------------------------------------

// One share, C:\Data as DATA, or none.
class OneShare : public ShareEnumerator {
public:
    explicit OneShare(bool listed) : listed(listed), left(listed) {}
    bool next(uint32_t& type, SharedString& name, SharedString& path) override {
        if (!left) {
            left = listed;
            return false;
        }
        left = false;
        type = 0;
        name = "DATA";
        path = "C:\\Data";
        return true;
    }

private:
    bool listed;
    bool left;
};

// A profile's pattern and computer name, the item C:\Data\X (or C:\Other\X, which only the
// administrative share serves) and the text it converts to.
struct PatternCase {
    const char* label;
    const char* pattern;
    const char* computerName;
    bool adminShare;
    const char* expected;
};

const PatternCase kPatternCases[] = {
    {"a converter's first item: pattern and computer name", "\\\\$1", "PC", false,
     "\\\\PC\\DATA\\X"},
    {"a converter's first item: text after the path, no computer name", "<$1>", "", false,
     "<DATA\\X>"},
    {"a converter's first item: no pattern", "", "PC", false, "PC\\DATA\\X"},
    {"a converter's first item: two slots", "$1 $1", "PC", false, "PC\\DATA\\X PC\\DATA\\X"},
    {"a converter's first item: the administrative share", "\\\\$1", "HOST", true,
     "\\\\HOST\\C$\\Other\\X"},
};

// The first conversion a converter makes fails at the kth allocation; the next one, memory
// back, writes the whole text: nothing it keeps for later items is left half made.
bool firstConversion(const PatternCase& c, long k, bool forGood) {
    PathConverter converter;
    converter.setRules(MatchRules(), c.adminShare);
    Profile profile("", -1);
    profile.pattern = c.pattern;
    profile.computerName = c.computerName;
    const char* folder = c.adminShare ? "C:\\Other" : "C:\\Data";
    bool reached = underFault(k, forGood, [&] {
        converter.setEnumerator(Owned<ShareEnumerator>(new OneShare(!c.adminShare)));
        SharedString result;
        converter.convert(folder, "X", profile, "\r\n", result);
    });
    converter.setEnumerator(Owned<ShareEnumerator>(new OneShare(!c.adminShare)));
    SharedString result;
    EXPECT_TRUE(converter.convert(folder, "X", profile, "\r\n", result));
    EXPECT_EQ(text(result), c.expected);
    return reached;
}

// The host as the builders see it: message n is "Text n"; what it was shown is kept.
class RecordingHost : public Host {
public:
    bool ready() const override { return true; }
    const char* message(int id) const override {
        texts[id % 32] = "Text " + std::to_string(id);
        return texts[id % 32].c_str();
    }
    int menu(const MenuSpec& request) override {
        std::string shown = request.title;
        for (int i = 0; i < request.itemCount; ++i) shown += std::string("|") + request.items[i].text;
        calls.push_back(shown);
        return 0;
    }
    int messageBox(const BoxSpec& box) override {
        std::string shown = std::to_string(box.buttonCount);
        for (int i = 0; i < box.lineCount; ++i) shown += std::string("|") + box.lines[i];
        calls.push_back(shown);
        return 0;
    }
    int dialog(DialogSpec&) override { return -1; }
    bool activePanel(PanelView&) override { return false; }
    bool setCommandLine(const char*) override { return true; }
    bool insertIntoCommandLine(const char*) override { return true; }
    int copyToClipboard(const char*) override { return 1; }
    void readOptions(Settings&) override {}
    bool storeOptions(const Settings&) override { return true; }
    const char* moduleName() const override { return ""; }

    mutable std::string texts[32];
    std::vector<std::string> calls;
};

struct BlockCase {
    const char* label;
    // Makes its objects, runs the operation that may fail under underFault(k, forGood, ...),
    // checks what a failure left and that the objects still work; returns underFault's answer.
    std::function<bool(long k, bool forGood)> run;
};

const std::string kLong(300, 'x');  // longer than any buffer a value starts with

std::vector<BlockCase> blockCases() {
    std::vector<BlockCase> cases = {
        {"the first empty text",
         [](long k, bool forGood) {
             releaseSharedEmpty();
             bool reached = underFault(k, forGood, [] { SharedString empty; });
             {
                 SharedString empty;  // made now, as if never tried
                 EXPECT_TRUE(empty.isEmpty());
                 EXPECT_EQ(empty.data()[0], 0);
             }
             releaseSharedEmpty();
             return reached;
         }},
        {"append, insert and quoting of a shared text",
         [](long k, bool forGood) {
             SharedString value("a b");
             SharedString copy(value);
             bool reached = underFault(k, forGood, [&] {
                 value.append(kLong.c_str(), -1);
                 SharedString held(value);          // so that the insert needs a block of its own
                 value.insert(1, value.data(), 3);  // from its own buffer
                 value.quoteIfSpaces();
             });
             if (reached) {
                 // Each step is whole or not at all: the text is one of the stages.
                 std::string now = text(value);
                 std::string appended = "a b" + kLong;
                 std::string inserted = "aa b b" + kLong;
                 EXPECT_TRUE(now == "a b" || now == appended || now == inserted) << now;
             }
             EXPECT_EQ(text(copy), "a b");
             value.assign(copy);
             value.append(kLong.c_str(), -1);
             value.insert(1, value.data(), 3);
             value.quoteIfSpaces();
             EXPECT_EQ(text(value), "\"aa b b" + kLong + "\"");
             return reached;
         }},
        {"new values from a text",
         [](long k, bool forGood) {
             SharedString source("C:\\DIR\\X.TXT");
             bool reached = underFault(k, forGood, [&] {
                 SharedString joined = SharedString::joinPath(source, SharedString("Y"));
                 SharedString part = source.mid(3, 3);
                 SharedString oem = source.toOem();
                 SharedString both = SharedString::concat(oem, part);
                 source.replaceFileName("config.xml");
             });
             if (reached) {
                 EXPECT_TRUE(text(source) == "C:\\DIR\\X.TXT" ||
                             text(source) == "C:\\DIR\\config.xml");
             }
             source.replaceFileName("config.xml");
             EXPECT_EQ(text(source), "C:\\DIR\\config.xml");
             return reached;
         }},
        {"a growing array and its copy",
         [](long k, bool forGood) {
             ModuleVector<SharedString> list(1);
             list.append("one");
             bool reached = underFault(k, forGood, [&] {
                 list.append(SharedString("two"));
                 list.append(list[0]);  // an element of the array itself
                 ModuleVector<SharedString> copy(list);
                 list = copy;
             });
             if (reached) {
                 EXPECT_GE(list.size(), 1);
                 EXPECT_EQ(text(list[0]), "one");
             }
             list.append("three");  // still sound after a failed growth
             EXPECT_EQ(text(list[list.size() - 1]), "three");
             return reached;
         }},
        {"a list of menu texts",
         [](long k, bool forGood) {
             StringList list(1);
             list.append("one");
             bool reached = underFault(k, forGood, [&] {
                 list.append("two");
                 list.append(kLong.c_str());
             });
             EXPECT_STREQ(list.texts()[0], "one");
             list.append("last");
             EXPECT_STREQ(list.texts()[list.size() - 1], "last");
             return reached;
         }},
        {"a menu is shown whole or not at all",
         [](long k, bool forGood) {
             RecordingHost host;
             bool reached = underFault(k, forGood, [&] {
                 MenuBuilder menu(host, 0, FMENU_WRAPMODE, nullptr);
                 menu.addItem("A", 0, 0);
                 menu.addSeparator();
                 menu.addItem("B", 0, 0);
                 menu.show();
             });
             std::vector<std::string> whole = {"Text 0|A||B"};
             EXPECT_EQ(host.calls, reached ? std::vector<std::string>() : whole);
             return reached;
         }},
        {"a box is shown whole or not at all",
         [](long k, bool forGood) {
             RecordingHost host;
             bool reached = underFault(k, forGood, [&] {
                 MessageBuilder box(host, FMSG_WARNING, nullptr);
                 box.addLine(12);
                 box.addButton(3);
                 box.addText("C:\\Data");
                 box.addFormattedLine(19, 2, 1, 3);
                 box.show();
             });
             std::vector<std::string> whole = {"1|Text 12|C:\\Data|Text 19|Text 3"};
             EXPECT_EQ(host.calls, reached ? std::vector<std::string>() : whole);
             return reached;
         }},
        {"a dialog's items made whole or not at all",
         [](long k, bool forGood) {
             RecordingHost host;
             uint8_t option = 1;
             DialogBuilder builder(host, 0, nullptr);
             bool reached = underFault(k, forGood, [&] {
                 CheckBoxItem box(&builder, 9, &option);
                 TextItem caption(&builder, 5, -1);
                 ButtonItem ok(&builder, 3, -1);
                 ok.commits = true;
                 builder.run();  // the host answers Esc
             });
             // Every item is gone again: the builder holds none of them, a half-made one
             // included.
             for (int i = 1; i < BuilderPeek::itemCount(builder); ++i)
                 EXPECT_EQ(BuilderPeek::item(builder, i), nullptr) << i;
             EXPECT_EQ(option, 1);
             return reached;
         }},
        {"a SUBST drive with a long target",
         [](long k, bool forGood) {
             standin::setDosDevice("S:", "\\??\\C:\\" + kLong);
             SharedString target;
             bool reached = underFault(k, forGood, [&] { target = resolveDrive("S:"); });
             EXPECT_EQ(text(resolveDrive("S:")), "C:\\" + kLong);
             return reached;
         }},
        {"a registry value longer than the first buffer",
         [](long k, bool forGood) {
             standin::regSetString(HKEY_LOCAL_MACHINE, "Software\\Test", "Long", kLong.c_str());
             RegKey key("Software", "\\Test");
             bool reached = underFault(k, forGood, [&] {
                 key.readString("", "Long", "", HKEY_LOCAL_MACHINE);
             });
             EXPECT_EQ(text(key.readString("", "Long", "", HKEY_LOCAL_MACHINE)), kLong);
             EXPECT_EQ(standin::regOpenKeys(), 0);
             return reached;
         }},
        {"config.xml read through the XML wrapper",
         [](long k, bool forGood) {
             std::string path = RAVELIN_SOURCE_DIR "/tests/fixtures/config/shares.xml";
             auto read = [&] {
                 XmlDocument document;
                 EXPECT_TRUE(document.create());
                 EXPECT_TRUE(document.load(path.c_str()));
                 XmlNodeList shares = document.selectNodes("/profiles/shares/share");
                 SharedString name;
                 EXPECT_TRUE(shares.item(0).attribute("name", name));
                 return text(name);
             };
             bool reached = underFault(k, forGood, [&] { read(); });
             EXPECT_FALSE(read().empty());
             return reached;
         }},
    };
    for (const PatternCase& c : kPatternCases)
        cases.push_back(
            {c.label, [&c](long k, bool forGood) { return firstConversion(c, k, forGood); }});
    return cases;
}

class HeapBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(HeapBlocks, EveryAllocationMayFail) {
    for (bool forGood : {false, true}) {
        SCOPED_TRACE(forGood ? "refused for good" : "refused once");
        standin::reset();
        releaseSharedEmpty();    // an earlier test may have left the wide empty text alive
        SharedString keepEmpty;  // the shared empty block stays out of the balance
        long k = 1;
        for (;; ++k) {
            SCOPED_TRACE(k);
            long blocks = standin::liveHeapBlocks();
            bool reached = GetParam().run(k, forGood);
            EXPECT_EQ(standin::liveHeapBlocks(), blocks);
            if (!reached || HasFailure()) break;
            ASSERT_LT(k, 1000);
        }
        EXPECT_GT(k, 1) << "the operation allocates nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Each, HeapBlocks, ::testing::ValuesIn(blockCases()),
                         [](const ::testing::TestParamInfo<BlockCase>& info) {
                             std::string name;
                             for (const char* c = info.param.label; *c; ++c)
                                 if (isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// ---- the entry points, through the host double ---------------------------------------------

const char kRoot[] = "Software\\Far Manager\\Plugins";
const char kNtKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";

const char kConfigXml[] =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
    "<profiles computerName=\"SERVER\">\n"
    "  <shares>\n"
    "    <share name=\"REPORTS\" path=\"C:\\Data\\Reports\"/>\n"
    "    <share name=\"ANNUAL REPORTS\" path=\"C:\\Data\\Annual Reports\"/>\n"
    "  </shares>\n"
    "  <profile name=\"Quoted\" resultTo=\"Clipboard\" QuoteSpaces=\"true\" pattern=\"\\\\$1\">\n"
    "    <replace what=\"ANNUAL\" to=\"YEARLY\"/>\n"
    "  </profile>\n"
    "  <profile name=\"Own\" resultTo=\"CommandLine\" QuoteSpaces=\"false\">\n"
    "    <shares><share name=\"R\" path=\"C:\\Data\\Reports\"/></shares>\n"
    "  </profile>\n"
    "</profiles>\n";

// The person at the keyboard: the menu entry of the run, the first button of every box, and
// OK in the dialog with every check box flipped.
class Person : public HostResponder {
public:
    int menuAnswer = 0;
    HostAnswer answerMenu(const MenuCall&) override { return HostAnswer{menuAnswer, {}}; }
    HostAnswer answerMessage(const MessageCall&) override { return HostAnswer{0, {}}; }
    HostAnswer answerDialog(const DialogCall& call) override {
        HostAnswer answer;
        for (int i = 0; i < call.itemsNumber; ++i) {
            if (call.items[i].Type == DI_CHECKBOX) answer.toggles.push_back(i);
            if (call.items[i].Type == DI_BUTTON && answer.index < 0) answer.index = i;
        }
        return answer;
    }
};

// What the host was shown, one text per Menu, Message or Dialog call.
std::vector<std::string> shownCalls(const HostDouble& host) {
    std::vector<std::string> shown;
    for (const HostCallRef& ref : host.sequence) {
        if (ref.kind == HostCallKind::Menu) shown.push_back(HostDouble::describe(host.menus[ref.index]));
        if (ref.kind == HostCallKind::Message)
            shown.push_back(HostDouble::describe(host.messageBoxes[ref.index]));
        if (ref.kind == HostCallKind::Dialog)
            shown.push_back(HostDouble::describe(host.dialogs[ref.index]));
    }
    return shown;
}

// One convert command: the share sources switched on, the menu entry and what must arrive.
struct CommandCase {
    const char* label;
    DWORD enumXML, enumNet, enumReg;
    int menuAnswer;
    bool toCommandLine;
    const char* delivered;
    int boxes;  // the question after the failed item(s) and the error box
};

const CommandCase kCommands[] = {
    {"config.xml shares, its own profile", 1, 0, 0, 3, false,
     "\\\\SERVER\\REPORTS\r\n\"\\\\SERVER\\YEARLY REPORTS\"", 2},
    // The built-in command-line profile quotes a path with a space, as the host quotes names.
    {"network listing, command-line profile", 0, 1, 0, 1, true,
     "\\\\HOST\\REPORTS \"\\\\HOST\\ANNUAL REPORTS\"", 2},
    {"NT registry, clipboard profile", 0, 0, 1, 0, false,
     "\\\\HOST\\REPORTS\r\n\\\\HOST\\ANNUAL REPORTS", 2},
    {"all three sources", 1, 1, 1, 3, false,
     "\\\\SERVER\\REPORTS\r\n\"\\\\SERVER\\YEARLY REPORTS\"", 2},
    {"a profile's own shares", 1, 1, 1, 4, true, "SERVER\\R", 2},
};

class HeapExhaustion : public ::testing::Test {
protected:
    void SetUp() override {
        standin::reset();
        dir = fs::temp_directory_path() /
              ("ravelin-heap-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* file : {"RavelinEng.lng", "RavelinRus.lng"})
            fs::copy_file(fs::path(RAVELIN_SOURCE_DIR) / "lang" / file, dir / file);
        // Under a Unix folder the module's "\config.xml" is a file of that name.
        std::ofstream(dir / "\\config.xml", std::ios::binary) << kConfigXml;

        // S: stands for C:\Data; two shares below it, each in every source.
        standin::setDosDevice("S:", "\\??\\C:\\Data");
        standin::setNetShares({{u"REPORTS", 0, u"C:\\Data\\Reports"},
                               {u"ANNUAL REPORTS", 0, u"C:\\Data\\Annual Reports"}});
        for (const char* share : {"REPORTS", "ANNUAL REPORTS"}) {
            std::string path = std::string("Path=C:\\Data\\") +
                               (strcmp(share, "REPORTS") == 0 ? "Reports" : "Annual Reports");
            standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtKey, share,
                                       {"CSCFlags=0", "MaxUses=4294967295", path, "Type=0"});
        }
        clearStoredOptions(kRoot);

        releaseSharedEmpty();  // ExitFAR frees it, so it must not count in the baseline
        baseline = standin::liveHeapBlocks();
    }
    void TearDown() override {
        host.reset();
        EXPECT_EQ(standin::liveHeapBlocks(), baseline);
        EXPECT_EQ(standin::regOpenKeys(), 0);
        EXPECT_EQ(standin::netLiveBuffers(), 0);
        EXPECT_EQ(standin::liveGlobalBlocks(), 0);
        fs::remove_all(dir);
    }

    std::string modulePath() const { return (dir / "Ravelin.dll").string(); }

    void storeSources(const CommandCase& c) {
        writeStoredOption(kRoot, "enumXML", c.enumXML);
        writeStoredOption(kRoot, "enumNet", c.enumNet);
        writeStoredOption(kRoot, "enumReg", c.enumReg);
    }
    // A new host; load() runs moduleLoad and SetStartupInfo.
    void makeHost() {
        host.reset(new HostDouble(testsupport::checkedPlugin(modulePath())));
        host->setRootKey(kRoot);
        host->setResponder(&person);
    }
    void close() {
        host->exitFar();
        host->unload();
        host.reset();
    }

    // The panel of every command: S:\ with one unshared folder between two shared ones.
    static PanelSetup panel() {
        PanelSetup setup;
        setup.curDir = "S:\\";
        setup.items = {{"Reports", true, 0x10}, {"Private", true, 0x10},
                       {"Annual Reports", true, 0x10}};
        return setup;
    }
    void command(int menuAnswer) {
        host->clearRecords();
        host->setPanel(panel());
        host->typeCommandLine("");  // the text goes in at the cursor: each command on an empty line
        person.menuAnswer = menuAnswer;
        // The clipboard as another program left it: one text.
        OpenClipboard(nullptr);
        EmptyClipboard();
        CloseClipboard();
        hostClipboardSet(CF_TEXT, "before");
        host->openPlugin();
    }
    // What the command delivered: the command line, or the clipboard's OEM text ("" for none).
    std::string delivered(bool toCommandLine) const {
        if (toCommandLine) return host->commandLineSet ? host->commandLine : "";
        std::string oem;
        return hostClipboardText(CF_OEMTEXT, &oem) ? oem : "";
    }
    bool untouchedDelivery() const {
        std::string ansi;
        return !host->commandLineSet && standin::clipboardFormats() == std::vector<UINT>{CF_TEXT} &&
               hostClipboardText(CF_TEXT, &ansi) && ansi == "before";
    }
    std::string announced() {
        PluginInfoCall info = host->getPluginInfo();
        std::string text;
        for (const std::string& item : info.pluginMenu) text += item;
        text += "|";
        for (const std::string& item : info.configMenu) text += item;
        return text;
    }
    std::string options() {
        uint8_t flags[7] = {};
        if (!host->module().options(flags)) return "none";
        std::string text;
        for (uint8_t flag : flags) text += std::to_string(flag);
        return text;
    }
    std::string stored() {
        std::string text;
        for (const StoredOption& option : readStoredOptions(kRoot))
            text += option.present ? std::to_string(option.number()) : "-";
        return text;
    }

    fs::path dir;
    Person person;
    std::unique_ptr<HostDouble> host;
    long baseline = 0;
};

TEST_F(HeapExhaustion, ConvertCommandEndsCleanlyAtEveryAllocation) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.label);
        storeSources(c);
        makeHost();
        ASSERT_TRUE(host->load());
        command(c.menuAnswer);  // the first command also makes what later ones reuse
        ASSERT_EQ(delivered(c.toCommandLine), c.delivered);

        long before = standin::heapAllocations();
        command(c.menuAnswer);
        const long allocations = standin::heapAllocations() - before;
        const long afterCommand = standin::liveHeapBlocks();
        const std::vector<std::string> normal = shownCalls(*host);
        ASSERT_EQ(delivered(c.toCommandLine), c.delivered);
        ASSERT_EQ(host->messageBoxes.size(), static_cast<size_t>(c.boxes));
        EXPECT_EQ(host->messageBoxes[0].lines[2].text, "S:\\Private");  // the question's item
        ASSERT_GT(allocations, 10);

        for (bool forGood : {false, true}) {
            for (long k = 1; k <= allocations; ++k) {
                SCOPED_TRACE(std::string(forGood ? "for good from " : "once at ") +
                             std::to_string(k));
                bool reached = false;
                {
                    long start = standin::heapAllocations();
                    standin::failHeapAllocation(k, forGood);
                    command(c.menuAnswer);
                    standin::failHeapAllocation(0);
                    reached = standin::heapAllocations() - start >= k;
                }
                EXPECT_TRUE(reached);
                // Nothing delivered, and the host was shown only whole calls of a normal run.
                EXPECT_TRUE(untouchedDelivery());
                std::vector<std::string> shown = shownCalls(*host);
                ASSERT_LE(shown.size(), normal.size());
                for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], normal[i]);

                // Memory back: the normal result, and the module holds what it held before.
                command(c.menuAnswer);
                EXPECT_EQ(delivered(c.toCommandLine), c.delivered);
                EXPECT_EQ(shownCalls(*host), normal);
                EXPECT_EQ(standin::liveHeapBlocks(), afterCommand);
                if (HasFailure()) break;
            }
        }
        close();
        EXPECT_EQ(standin::liveHeapBlocks(), baseline);
        if (HasFailure()) return;
    }
}

TEST_F(HeapExhaustion, FirstCommandFailingLeavesTheNextOneWhole) {
    // The first command of a life makes what later ones reuse: a refusal there must leave
    // nothing half made for the second one.
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.label);
        storeSources(c);
        makeHost();
        ASSERT_TRUE(host->load());
        long before = standin::heapAllocations();
        command(c.menuAnswer);
        const long allocations = standin::heapAllocations() - before;
        const std::vector<std::string> normal = shownCalls(*host);
        ASSERT_EQ(delivered(c.toCommandLine), c.delivered);
        close();
        ASSERT_GT(allocations, 10);

        for (bool forGood : {false, true}) {
            for (long k = 1; k <= allocations; ++k) {
                SCOPED_TRACE(std::string(forGood ? "for good from " : "once at ") +
                             std::to_string(k));
                makeHost();
                ASSERT_TRUE(host->load());
                standin::failHeapAllocation(k, forGood);
                command(c.menuAnswer);
                standin::failHeapAllocation(0);
                EXPECT_TRUE(untouchedDelivery());
                command(c.menuAnswer);
                EXPECT_EQ(delivered(c.toCommandLine), c.delivered);
                EXPECT_EQ(shownCalls(*host), normal);
                close();
                EXPECT_EQ(standin::liveHeapBlocks(), baseline);
                if (HasFailure()) return;
            }
        }
    }
}

TEST_F(HeapExhaustion, StartUpFailingHalfWayLeavesThePluginInertAndLoadableAgain) {
    const CommandCase& c = kCommands[3];  // every source, so start-up reads every option
    storeSources(c);
    // What loading the module alone takes, then the whole start-up.
    long before = standin::heapAllocations();
    {
        std::unique_ptr<PluginModule> alone = makePluginModule(modulePath());
        alone->load();
        alone->unload();
    }
    const long moduleAllocations = standin::heapAllocations() - before;
    releaseSharedEmpty();
    ASSERT_EQ(standin::liveHeapBlocks(), baseline);
    makeHost();
    before = standin::heapAllocations();
    ASSERT_TRUE(host->load());
    const long allocations = standin::heapAllocations() - before;
    const std::string alive = announced();
    ASSERT_NE(alive, "|");
    close();
    ASSERT_GT(allocations, moduleAllocations);

    for (bool forGood : {false, true}) {
        for (long k = 1; k <= allocations; ++k) {
            SCOPED_TRACE(std::string(forGood ? "for good from " : "once at ") + std::to_string(k));
            makeHost();
            long start = standin::heapAllocations();
            standin::failHeapAllocation(k, forGood);
            ASSERT_TRUE(host->load());
            standin::failHeapAllocation(0);
            EXPECT_GE(standin::heapAllocations() - start, k);

            // A module the loading could not make is made by the start-up after it.
            bool startedAfterAll = !forGood && k <= moduleAllocations;
            if (startedAfterAll) {
                EXPECT_EQ(announced(), alive);
            } else {
                host->clearRecords();
                EXPECT_EQ(announced(), "|");
                host->setPanel(panel());
                EXPECT_EQ(host->openPlugin(), INVALID_HANDLE_VALUE);
                EXPECT_EQ(host->configure(), 0);
                EXPECT_TRUE(host->sequence.empty());  // the host heard nothing
            }

            // The host's next start-up, memory back, brings it to life as usual.
            host->module().setStartupInfo(
                reinterpret_cast<const PluginStartupInfo*>(host->startupRecord()));
            EXPECT_EQ(announced(), alive);
            command(c.menuAnswer);
            EXPECT_EQ(delivered(c.toCommandLine), c.delivered);
            close();
            EXPECT_EQ(standin::liveHeapBlocks(), baseline);
            if (HasFailure()) return;
        }
    }
}

TEST_F(HeapExhaustion, AnnouncingTheMenusFailsWhole) {
    // The first announcement makes the lists; after a switch of languages the old ones retire.
    for (bool switched : {false, true}) {
        SCOPED_TRACE(switched ? "after a language switch" : "first announcement");
        std::ofstream(dir / "RavelinGer.lng", std::ios::binary)
            << ".Language=German,Deutsch\r\n\"Netzpfade\"\r\n";
        auto start = [&] {
            makeHost();
            ASSERT_TRUE(host->load());
            if (switched) {
                announced();
                host->switchLanguage("German");
            }
        };
        start();
        const std::string item = host->messages().at(0);
        const std::string alive = item + "|" + item;
        long before = standin::heapAllocations();
        ASSERT_EQ(announced(), alive);
        const long allocations = standin::heapAllocations() - before;
        close();
        ASSERT_GT(allocations, 0);
        for (bool forGood : {false, true}) {
            for (long k = 1; k <= allocations; ++k) {
                SCOPED_TRACE(std::string(forGood ? "for good from " : "once at ") +
                             std::to_string(k));
                start();
                standin::failHeapAllocation(k, forGood);
                std::string shown = announced();
                standin::failHeapAllocation(0);
                EXPECT_EQ(shown, "|");  // both items or none
                EXPECT_EQ(announced(), alive);
                close();
                EXPECT_EQ(standin::liveHeapBlocks(), baseline);
                if (HasFailure()) return;
            }
        }
    }
}

TEST_F(HeapExhaustion, ConfigureWritesNothingWhenMemoryRunsOut) {
    // Every box flipped from the defaults 0001100 and OK.
    const std::string chosen = "1110011";
    const std::string chosenStored = "11100111";  // and useDnsName, which the module view leaves out
    makeHost();
    ASSERT_TRUE(host->load());
    long before = standin::heapAllocations();
    ASSERT_EQ(host->configure(), 1);
    const long allocations = standin::heapAllocations() - before;
    const std::vector<std::string> normal = shownCalls(*host);
    ASSERT_EQ(stored(), chosenStored);
    ASSERT_EQ(options(), chosen);
    close();
    ASSERT_GT(allocations, 10);

    for (bool forGood : {false, true}) {
        for (long k = 1; k <= allocations; ++k) {
            SCOPED_TRACE(std::string(forGood ? "for good from " : "once at ") + std::to_string(k));
            clearStoredOptions(kRoot);
            makeHost();
            ASSERT_TRUE(host->load());
            host->clearRecords();
            long start = standin::heapAllocations();
            standin::failHeapAllocation(k, forGood);
            EXPECT_EQ(host->configure(), 0);
            standin::failHeapAllocation(0);
            EXPECT_GE(standin::heapAllocations() - start, k);
            EXPECT_EQ(stored(), "--------");
            EXPECT_EQ(options(), "0001100");
            std::vector<std::string> shown = shownCalls(*host);
            EXPECT_TRUE(shown.empty() || shown == normal);  // the dialog whole, no box after it

            host->clearRecords();
            EXPECT_EQ(host->configure(), 1);
            EXPECT_EQ(stored(), chosenStored);
            EXPECT_EQ(options(), chosen);
            close();
            EXPECT_EQ(standin::liveHeapBlocks(), baseline);
            if (HasFailure()) return;
        }
    }
}

}  // namespace
