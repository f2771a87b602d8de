// The host double's Unicode face, driven by a fake plug-in of six C++ functions: the load-time
// checks of GlobalInfo, the start-up record, and each service's rules as the FAR 3 host keeps
// them (sizes and flags from the hosts' own answers, not from the face).
#include "wide_face.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <stddef.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace farw;

namespace {

namespace fs = std::filesystem;

const bool k64 = sizeof(void*) == 8;
const Uuid kPluginGuid = {0x1B2C3D4E, 0x5F60, 0x4172, {0x83, 0x94, 0xA5, 0xB6, 0xC7, 0xD8, 0xE9, 0xFA}};
const Uuid kMenuGuid = {0x22222222, 0x3333, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};
const Uuid kOtherGuid = {0x99999999, 0x1111, 0x2222, {8, 7, 6, 5, 4, 3, 2, 1}};

const WCHAR* W(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }

// The fake plug-in: what it gives and what it saw.
struct Fake {
    GlobalInfo global{};
    std::function<void(GlobalInfo&)> editGlobal;
    int startupCalls = 0;
    PluginStartupInfo startup{};
    HostStandardFunctions fsf{};
    size_t startupSize = 0, fsfSize = 0;
    std::u16string moduleName;
    std::function<void()> body;  // run inside OpenW and ConfigureW
    const Uuid* openGuid = nullptr;
    int exits = 0;
};
Fake* gFake = nullptr;

void WINAPI fakeGlobalInfo(GlobalInfo* info) {
    info->MinFarVersion = VersionInfo{3, 0, 0, 5000, VS_RELEASE};
    info->Version = VersionInfo{1, 2, 0, 3, VS_RELEASE};
    info->Guid = kPluginGuid;
    info->Title = W(u"Fake");
    info->Description = W(u"A fake plug-in");
    info->Author = W(u"Tests");
    if (gFake->editGlobal) gFake->editGlobal(*info);
}
void WINAPI fakeStartup(const PluginStartupInfo* info) {
    ++gFake->startupCalls;
    gFake->startupSize = info->StructSize;
    memcpy(&gFake->startup, info, std::min(info->StructSize, sizeof(PluginStartupInfo)));
    if (info->StructSize > offsetof(PluginStartupInfo, FSF) && info->FSF) {
        gFake->fsfSize = info->FSF->StructSize;
        memcpy(&gFake->fsf, info->FSF, std::min(info->FSF->StructSize, sizeof(FarStandardFunctions)));
        // the host's record is gone after the call
        gFake->startup.FSF = reinterpret_cast<const FarStandardFunctions*>(&gFake->fsf);
    }
    for (const WCHAR* c = info->ModuleName; c && *c; ++c) gFake->moduleName += static_cast<char16_t>(*c);
}
const WCHAR* const kMenuStrings[] = {W(u"Fake Ωmega")};
void WINAPI fakePluginInfo(PluginInfo* info) {
    info->StructSize = sizeof(*info);
    info->PluginMenu.Guids = &kMenuGuid;
    info->PluginMenu.Strings = kMenuStrings;
    info->PluginMenu.Count = 1;
}
HANDLE WINAPI fakeOpen(const OpenInfo* info) {
    gFake->openGuid = info->Guid;
    if (gFake->body) gFake->body();
    return nullptr;
}
intptr_t WINAPI fakeConfigure(const ConfigureInfo*) {
    if (gFake->body) gFake->body();
    return 1;
}
void WINAPI fakeExit(const ExitInfo*) { ++gFake->exits; }

WideEntryPoints allSix() {
    WideEntryPoints e;
    e.getGlobalInfo = &fakeGlobalInfo;
    e.setStartupInfo = &fakeStartup;
    e.getPluginInfo = &fakePluginInfo;
    e.open = &fakeOpen;
    e.configure = &fakeConfigure;
    e.exitFar = &fakeExit;
    return e;
}

std::string bom(const std::string& text) { return "\xEF\xBB\xBF" + text; }

class WideFaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::reset();
        gFake = &fake;
        dir = fs::temp_directory_path() /
              ("wide-face-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        host.reset();
        gFake = nullptr;
        fs::remove_all(dir);
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    WideHostDouble& make(const WideEntryPoints& entries = allSix()) {
        host.reset(new WideHostDouble(makeWidePluginModule((dir / "Fake3.dll").string(), entries)));
        return *host;
    }
    WideHostDouble& start() {
        make();
        EXPECT_TRUE(host->load()) << host->rejection();
        return *host;
    }
    void run(std::function<void()> body) {
        fake.body = std::move(body);
        host->open(&kMenuGuid);
    }
    const PluginStartupInfo& psi() const { return fake.startup; }

    Fake fake;
    fs::path dir;
    std::unique_ptr<WideHostDouble> host;
};

// ---- loading --------------------------------------------------------------------------------

TEST_F(WideFaceTest, GlobalInfoIsCheckedAsTheHostDoes) {
    struct Case {
        const char* label;
        std::function<void(GlobalInfo&)> edit;
        bool loads;
    };
    const Case cases[] = {
        {"complete", nullptr, true},
        {"StructSize 0", [](GlobalInfo& g) { g.StructSize = 0; }, false},
        {"empty Title", [](GlobalInfo& g) { g.Title = W(u""); }, false},
        {"null Description", [](GlobalInfo& g) { g.Description = nullptr; }, false},
        {"empty Author", [](GlobalInfo& g) { g.Author = W(u""); }, false},
        {"zero Guid", [](GlobalInfo& g) { g.Guid = Uuid{}; }, false},
        {"the host's own version", [](GlobalInfo& g) { g.MinFarVersion = {3, 0, 0, 6270, VS_RELEASE}; }, true},
        {"a newer build", [](GlobalInfo& g) { g.MinFarVersion = {3, 0, 0, 6271, VS_RELEASE}; }, false},
        {"a newer revision", [](GlobalInfo& g) { g.MinFarVersion = {3, 0, 1, 6270, VS_RELEASE}; }, false},
        {"a newer minor, older build", [](GlobalInfo& g) { g.MinFarVersion = {3, 1, 0, 1, VS_RELEASE}; }, false},
        {"FAR 4", [](GlobalInfo& g) { g.MinFarVersion = {4, 0, 0, 0, VS_RELEASE}; }, false},
        {"stage ignored", [](GlobalInfo& g) { g.MinFarVersion = {3, 0, 0, 6270, VS_ALPHA}; }, true},
        {"FAR 2", [](GlobalInfo& g) { g.MinFarVersion = {2, 9, 9, 9999, VS_RELEASE}; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fake = Fake();
        fake.editGlobal = c.edit;
        make();
        EXPECT_EQ(host->load(), c.loads) << host->rejection();
        EXPECT_EQ(fake.startupCalls, c.loads ? 1 : 0);
        EXPECT_EQ(host->module().loaded(), c.loads);
        EXPECT_EQ(host->rejection().empty(), c.loads);
        EXPECT_TRUE(host->messageBoxes.empty());
        host.reset();
    }
}

TEST_F(WideFaceTest, AnyMissingExportIsToleratedButTheTwoTheHostNeeds) {
    struct Case {
        const char* label;
        std::function<void(WideEntryPoints&)> drop;
        bool loads;
    };
    const Case cases[] = {
        {"no GetGlobalInfoW", [](WideEntryPoints& e) { e.getGlobalInfo = nullptr; }, false},
        {"no SetStartupInfoW", [](WideEntryPoints& e) { e.setStartupInfo = nullptr; }, false},
        {"no GetPluginInfoW", [](WideEntryPoints& e) { e.getPluginInfo = nullptr; }, true},
        {"no OpenW", [](WideEntryPoints& e) { e.open = nullptr; }, true},
        {"no ConfigureW", [](WideEntryPoints& e) { e.configure = nullptr; }, true},
        {"no ExitFARW", [](WideEntryPoints& e) { e.exitFar = nullptr; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fake = Fake();
        WideEntryPoints entries = allSix();
        c.drop(entries);
        make(entries);
        EXPECT_EQ(host->load(), c.loads);
        // The calls a missing export would take are quiet.
        EXPECT_EQ(host->open(&kMenuGuid), nullptr);
        host->getPluginInfo();
        host->configure(&kMenuGuid);
        host->exitFar();
        host.reset();
    }
}

TEST_F(WideFaceTest, StartupRecordHasTheHostsSizesAndServices) {
    WideHostDouble& h = start();
    EXPECT_EQ(fake.startupSize, k64 ? 280u : 140u);
    EXPECT_EQ(fake.fsfSize, k64 ? 392u : 196u);
    EXPECT_EQ(wideToUtf8(fake.moduleName), (dir / "Fake3.dll").string());
    EXPECT_TRUE(psi().Menu && psi().Message && psi().GetMsg && psi().PanelControl &&
                psi().DialogInit && psi().DialogRun && psi().DialogFree && psi().SendDlgMessage &&
                psi().SettingsControl);
    EXPECT_TRUE(fake.fsf.CopyToClipboard && fake.fsf.PasteFromClipboard && fake.fsf.ConvertPath &&
                fake.fsf.AddEndSlash && fake.fsf.PointToName && fake.fsf.QuoteSpaceOnly &&
                fake.fsf.GetPathRoot && fake.fsf.GetCurrentDirectory && fake.fsf.GetReparsePointInfo);
    WidePluginInfoCall info = h.getPluginInfo();
    EXPECT_EQ(info.record.StructSize, k64 ? 104u : 64u);
    ASSERT_EQ(info.pluginMenu.size(), 1u);
    EXPECT_EQ(info.pluginMenu[0].text, u8"Fake Ωmega");
    EXPECT_TRUE(sameUuid(info.pluginMenu[0].guid, kMenuGuid));
    run(nullptr);
    EXPECT_EQ(fake.openGuid, &kMenuGuid);
    h.exitFar();
    EXPECT_EQ(fake.exits, 1);
}

TEST_F(WideFaceTest, ShorterStartupRecordIsHandedAsAShorterBlock) {
    make();
    host->setStartupSizes(offsetof(PluginStartupInfo, SettingsControl), 132);
    ASSERT_TRUE(host->load());
    EXPECT_EQ(fake.startupSize, offsetof(PluginStartupInfo, SettingsControl));
    EXPECT_EQ(fake.fsfSize, 132u);
    EXPECT_EQ(fake.startup.SettingsControl, nullptr);  // past the end: never copied
    host->setStartupEdit([](PluginStartupInfo& info, FarStandardFunctions&) { info.Menu = nullptr; });
    host->sendStartupInfo();
    EXPECT_EQ(fake.startupCalls, 2);
    EXPECT_EQ(fake.startup.Menu, nullptr);
}

// ---- GetMsg ---------------------------------------------------------------------------------

TEST_F(WideFaceTest, GetMsgReadsTheLanguageFilesInUtf16) {
    write("FakeEng.lng", bom(".Language=English,English\r\n\"Hello\"\r\n\"Ωmega \\\"q\\\" 日本語\"\r\n"));
    write("FakeRus.lng", bom(".Language=Russian,Russian (Русский)\r\n\"Привет\"\r\n"));
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : std::u16string(u".Language=Polish,Polski\n\"Łódź 𝄞\"\n")) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    write("FakePol.lng", utf16);
    WideHostDouble& h = start();
    struct Case {
        const Uuid* plugin;
        intptr_t id;
        const char* text;
        bool known;
    };
    const Case cases[] = {
        {&kPluginGuid, 0, "Hello", true},
        {&kPluginGuid, 1, u8"Ωmega \"q\" 日本語", true},
        {&kPluginGuid, 2, "", false},
        {&kPluginGuid, -1, "", false},
        {&kOtherGuid, 0, "", false},
        {nullptr, 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(wideToUtf8(psi().GetMsg(c.plugin, c.id)), c.text);
        EXPECT_EQ(h.getMsgs.back().known, c.known);
        EXPECT_EQ(h.getMsgs.back().text, c.known ? c.text : "");
    }
    EXPECT_EQ(h.wrongPluginIds, 2);
    const WCHAR* before = psi().GetMsg(&kPluginGuid, 0);
    h.switchLanguage("Russian");
    EXPECT_EQ(wideToUtf8(psi().GetMsg(&kPluginGuid, 0)), u8"Привет");
    EXPECT_EQ(wideToUtf8(before), "Hello");  // a text handed out earlier stays readable
    h.switchLanguage("Polish");
    EXPECT_EQ(wideToUtf8(psi().GetMsg(&kPluginGuid, 0)), u8"Łódź 𝄞");
    h.switchLanguage("Klingon");  // none: English
    EXPECT_EQ(wideToUtf8(psi().GetMsg(&kPluginGuid, 0)), "Hello");
    h.setMessages({u8"Own ΩΩ"});
    EXPECT_EQ(wideToUtf8(psi().GetMsg(&kPluginGuid, 0)), u8"Own ΩΩ");
}

TEST_F(WideFaceTest, GetMsgWithoutLanguageFilesIsEmpty) {
    start();
    EXPECT_EQ(wideToUtf8(psi().GetMsg(&kPluginGuid, 0)), "");
}

// ---- Menu -----------------------------------------------------------------------------------

TEST_F(WideFaceTest, MenuRecordsEverythingAndAnswersAsScripted) {
    WideHostDouble& h = start();
    const FarKey keys[] = {{0x2E, 0}, {0x71, 8}, {0, 0}};
    struct Case {
        const char* label;
        std::vector<Flags64> flags;
        int answer;
        std::vector<int> breakKey;
        int selected;
        intptr_t result, breakCode;
    };
    const Case cases[] = {
        {"no MIF_SELECTED: the first", {0, 0, 0}, 1, {}, 0, 1, -1},
        {"the first MIF_SELECTED counts", {0, MIF_SELECTED, MIF_SELECTED}, 2, {}, 1, 2, -1},
        {"Esc", {0, 0, 0}, -1, {}, 0, -1, -1},
        {"a break key on item 0", {MIF_SELECTED, 0, 0}, 0, {1}, 0, 0, 1},
        {"separator and disabled flags kept", {MIF_SEPARATOR, MIF_DISABLE | MIF_GRAYED, 0}, 2, {}, 0, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        h.clearRecords();
        FarMenuItem items[3] = {};
        const char16_t* texts[3] = {u"&1 日本語", u"&2 𝄞", u"&3 Ωmega"};
        for (int i = 0; i < 3; ++i) {
            items[i].Flags = c.flags[i];
            items[i].Text = W(texts[i]);
        }
        h.queueAnswer(c.answer, c.breakKey);
        intptr_t breakCode = 77;
        run([&] {
            EXPECT_EQ(psi().Menu(&kPluginGuid, &kMenuGuid, -1, -1, 0, FMENU_WRAPMODE, W(u"Titel Ω"),
                                 W(u"bottom"), W(u"Topic"), keys, &breakCode, items, 3),
                      c.result);
        });
        EXPECT_EQ(breakCode, c.breakCode);
        ASSERT_EQ(h.menus.size(), 1u);
        const WideMenuCall& m = h.menus[0];
        EXPECT_EQ(m.title.text, u8"Titel Ω");
        EXPECT_EQ(m.bottom.text, "bottom");
        EXPECT_EQ(m.helpTopic.text, "Topic");
        EXPECT_TRUE(sameUuid(m.id.value, kMenuGuid));
        EXPECT_EQ(m.flags, FMENU_WRAPMODE);
        EXPECT_EQ(m.breakKeys.size(), 2u);
        EXPECT_EQ(m.breakKeys[1].ControlKeyState, 8u);
        ASSERT_EQ(m.items.size(), 3u);
        EXPECT_EQ(m.items[1].text.text, u8"&2 𝄞");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(m.items[i].flags, c.flags[i]);
        EXPECT_EQ(m.selected, c.selected);
        EXPECT_EQ(h.sequence.size(), 1u);
    }
    EXPECT_EQ(h.wrongPluginIds, 0);
    EXPECT_EQ(h.unansweredCalls, 0);
}

// ---- Message --------------------------------------------------------------------------------

TEST_F(WideFaceTest, MessageRulesOfItemsFlagsAndButtons) {
    WideHostDouble& h = start();
    const WCHAR* three[] = {W(u"Title"), W(u"Line Ω"), W(u"OK")};
    const char16_t* allInOne = u"Title\nBody 日本語\nOK\nCancel\n";
    struct Case {
        const char* label;
        Flags64 flags;
        const WCHAR* const* items;
        size_t itemsNumber;
        intptr_t buttons;
        bool queue;
        bool shown;
        std::vector<std::string> lines;
        size_t hostButtons;
        intptr_t result;
    };
    const Case cases[] = {
        {"title, line, button", FMSG_WARNING, three, 3, 1, true, true, {"Title", u8"Line Ω", "OK"}, 0, 0},
        {"one item: nothing", 0, three, 1, 0, false, false, {"Title"}, 0, -1},
        {"no items: nothing", 0, three, 0, 0, false, false, {}, 0, -1},
        {"one item with ERRORTYPE", FMSG_ERRORTYPE, three, 1, 0, false, true, {"Title"}, 0, -1},
        {"no buttons: at once", 0, three, 2, 0, false, true, {"Title", u8"Line Ω"}, 0, -1},
        {"ALLINONE", FMSG_ALLINONE, reinterpret_cast<const WCHAR* const*>(allInOne), 0, 2, true, true,
         {"Title", u8"Body 日本語", "OK", "Cancel"}, 0, 1},
        {"the host's buttons", FMSG_MB_YESNOCANCEL, three, 2, 9, true, true, {"Title", u8"Line Ω"}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        h.clearRecords();
        if (c.queue) h.queueAnswer(static_cast<int>(c.result));
        run([&] {
            EXPECT_EQ(psi().Message(&kPluginGuid, &kOtherGuid, c.flags, W(u"Help"), c.items,
                                    c.itemsNumber, c.buttons),
                      c.result);
        });
        ASSERT_EQ(h.messageBoxes.size(), 1u);
        const WideMessageCall& m = h.messageBoxes[0];
        EXPECT_EQ(m.shown, c.shown);
        ASSERT_EQ(m.lines.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(m.lines[i].text, c.lines[i]);
        EXPECT_EQ(m.hostButtons.size(), c.hostButtons);
        EXPECT_EQ(m.helpTopic.text, "Help");
        EXPECT_EQ(h.pendingAnswers(), 0u);
    }
}

// ---- dialogs --------------------------------------------------------------------------------

TEST_F(WideFaceTest, DialogCopiesItemsAndAnswersChecksAfterTheRun) {
    WideHostDouble& h = start();
    FarDialogItem items[5] = {};
    items[0].Type = DI_DOUBLEBOX;
    items[0].Data = W(u"Options Ω");
    items[1].Type = DI_CHECKBOX;
    items[1].Selected = 1;
    items[1].Data = W(u"&One");
    items[2].Type = DI_CHECKBOX;
    items[2].Data = W(u"&Two");
    items[3].Type = DI_CHECKBOX;
    items[3].Flags = DIF_DISABLE;
    items[4].Type = DI_BUTTON;
    items[4].Flags = DIF_DEFAULTBUTTON;
    items[4].Data = W(u"OK");
    h.queueAnswer(4, {1, 2, 3, 4});
    run([&] {
        HANDLE d = psi().DialogInit(&kPluginGuid, &kOtherGuid, -1, -1, 40, 10, W(u"Config"), items,
                                    5, 0, 0, nullptr, nullptr);
        ASSERT_NE(d, INVALID_HANDLE_VALUE);
        EXPECT_EQ(psi().DialogRun(d), 4);
        EXPECT_EQ(psi().SendDlgMessage(d, DM_GETCHECK, 1, nullptr), BSTATE_UNCHECKED);
        EXPECT_EQ(psi().SendDlgMessage(d, DM_GETCHECK, 2, nullptr), BSTATE_CHECKED);
        EXPECT_EQ(psi().SendDlgMessage(d, DM_GETCHECK, 3, nullptr), BSTATE_UNCHECKED);
        EXPECT_EQ(psi().SendDlgMessage(d, DM_SETCHECK, 3, reinterpret_cast<void*>(BSTATE_CHECKED)), 0);
        EXPECT_EQ(psi().SendDlgMessage(d, DM_GETCHECK, 3, nullptr), BSTATE_CHECKED);
        EXPECT_EQ(psi().SendDlgMessage(d, DM_GETCHECK, 4, nullptr), 0);  // a button
        psi().DialogFree(d);
        EXPECT_EQ(psi().DialogRun(d), -1);  // freed
    });
    EXPECT_EQ(items[1].Selected, 1);  // never written back
    EXPECT_EQ(items[2].Selected, 0);
    ASSERT_EQ(h.dialogs.size(), 1u);
    const WideDialog& d = h.dialogs[0];
    EXPECT_EQ(d.items[0].data.text, u8"Options Ω");
    EXPECT_EQ(d.toggled, (std::vector<int>{1, 2}));
    EXPECT_EQ(d.refused, (std::vector<int>{3, 4}));
    EXPECT_EQ(d.helpTopic.text, "Config");
    EXPECT_TRUE(d.ran && d.freed);
    EXPECT_EQ(h.dialogCalls.size(), 10u);
    EXPECT_EQ(h.wrongHandles, 1);
}

TEST_F(WideFaceTest, DialogInitRefusals) {
    WideHostDouble& h = start();
    FarDialogItem item = {};
    item.Type = DI_TEXT;
    struct Case {
        const char* label;
        const Uuid* plugin;
        const Uuid* id;
        const FarDialogItem* items;
        size_t count;
        intptr_t x2;
    };
    const Case cases[] = {
        {"another plug-in", &kOtherGuid, &kMenuGuid, &item, 1, 40},
        {"no Id", &kPluginGuid, nullptr, &item, 1, 40},
        {"no items", &kPluginGuid, &kMenuGuid, &item, 0, 40},
        {"bad place", &kPluginGuid, &kMenuGuid, &item, 1, -5},
    };
    run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            EXPECT_EQ(psi().DialogInit(c.plugin, c.id, -1, -1, c.x2, 10, nullptr, c.items, c.count, 0,
                                       0, nullptr, nullptr),
                      INVALID_HANDLE_VALUE);
        }
    });
    EXPECT_EQ(h.dialogs.size(), 4u);
}

// ---- panels ---------------------------------------------------------------------------------

PanelSetup panelOf(const std::string& folder, std::vector<PanelEntry> items, const std::string& cursor,
                   bool parent = true) {
    PanelSetup setup;
    setup.curDir = folder;
    setup.items = std::move(items);
    setup.cursor = cursor;
    setup.parentEntry = parent;
    return setup;
}

// An item by the two calls, the block as the plug-in gets it.
struct Got {
    intptr_t size = 0;
    std::vector<unsigned char> block;
    const PluginPanelItem* item() const {
        return block.empty() ? nullptr : reinterpret_cast<const PluginPanelItem*>(block.data());
    }
};
Got getItem(const PluginStartupInfo& psi, FILE_CONTROL_COMMANDS command, intptr_t index) {
    Got got;
    got.size = psi.PanelControl(panelActive(), command, index, nullptr);
    if (got.size <= 0) return got;
    got.block.assign(static_cast<size_t>(got.size), 0);
    FarGetPluginPanelItem request = {sizeof(request), got.block.size(),
                                     reinterpret_cast<PluginPanelItem*>(got.block.data())};
    if (psi.PanelControl(panelActive(), command, index, &request) != got.size) got.block.clear();
    return got;
}

TEST_F(WideFaceTest, PanelInfoAndSelectionAsTheHostReportsThem) {
    WideHostDouble& h = start();
    struct Case {
        const char* label;
        PanelSetup panel;
        size_t items, selected;
        std::vector<std::string> names;
        std::vector<Flags64> flags;
    };
    const Case cases[] = {
        {"cursor on ..", panelOf("C:\\Data", {{"a.txt"}, {"b.txt"}}, ".."), 3, 0, {".."}, {PPIF_PARENT}},
        {"cursor on a file", panelOf("C:\\Data", {{"a.txt"}, {u8"日本語.txt"}}, u8"日本語.txt"), 3, 1,
         {u8"日本語.txt"}, {0}},
        {"three selected", panelOf("C:\\Data", {{u8"Ωmega ŁÓDŹ.doc", true}, {"x"}, {u8"𝄞 clef.txt", true},
                                                {"Dir", true, 0x10}}, "x"),
         5, 3, {u8"Ωmega ŁÓDŹ.doc", u8"𝄞 clef.txt", "Dir"}, {PPIF_SELECTED, PPIF_SELECTED, PPIF_SELECTED}},
        {"a root: no ..", panelOf("C:\\", {{"a.txt"}}, "", false), 1, 1, {"a.txt"}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        h.setPanel(c.panel);
        run([&] {
            PanelInfo info = {};
            info.StructSize = sizeof(info) - 1;
            EXPECT_EQ(psi().PanelControl(panelActive(), FCTL_GETPANELINFO, 0, &info), 0);
            info.StructSize = sizeof(info);
            ASSERT_EQ(psi().PanelControl(nullptr, FCTL_GETPANELINFO, 0, &info), 1);
            EXPECT_EQ(info.ItemsNumber, c.items);
            EXPECT_EQ(info.SelectedItemsNumber, c.selected);
            EXPECT_EQ(info.PanelType, PTYPE_FILEPANEL);
            EXPECT_TRUE(info.Flags & PFLAGS_REALNAMES);
            for (size_t i = 0; i < c.names.size(); ++i) {
                Got got = getItem(psi(), FCTL_GETSELECTEDPANELITEM, static_cast<intptr_t>(i));
                ASSERT_TRUE(got.item());
                EXPECT_EQ(wideToUtf8(got.item()->FileName), c.names[i]);
                EXPECT_EQ(got.item()->Flags, c.flags[i]);
                // The name lies in the block, right after the record.
                EXPECT_EQ(reinterpret_cast<const unsigned char*>(got.item()->FileName),
                          got.block.data() + sizeof(PluginPanelItem));
            }
            Got past = getItem(psi(), FCTL_GETSELECTEDPANELITEM, static_cast<intptr_t>(c.names.size()));
            EXPECT_EQ(past.size, 0);  // past the selection
            Got current = getItem(psi(), FCTL_GETCURRENTPANELITEM, 0);
            ASSERT_TRUE(current.item());
        });
    }
}

TEST_F(WideFaceTest, PanelItemAndFolderSizesAreTheHostsInBytes) {
    WideHostDouble& h = start();
    h.setPanel(panelOf("C:\\Data\\Reports",
                       {{"May.doc"}, {u8"Résumé.txt"}, {"Annual summary.txt"}}, "May.doc"));
    h.setAlternateNames({{u8"Résumé.txt", "RESUME~1.TXT"}, {"Annual summary.txt", "ANNUAL~1.TXT"}});
    struct Case {
        intptr_t index;
        intptr_t size32, size64;
        const char* alternate;
    };
    const Case cases[] = {{1, 128, 176, ""}, {2, 160, 208, "RESUME~1.TXT"}, {3, 176, 224, "ANNUAL~1.TXT"}};
    run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.index);
            Got got = getItem(psi(), FCTL_GETPANELITEM, c.index);
            EXPECT_EQ(got.size, k64 ? c.size64 : c.size32);
            ASSERT_TRUE(got.item());
            EXPECT_EQ(wideToUtf8(got.item()->AlternateFileName), c.alternate);
        }
        // A block one byte short is left alone and the size told again.
        intptr_t size = psi().PanelControl(panelActive(), FCTL_GETPANELITEM, 1, nullptr);
        std::vector<unsigned char> block(static_cast<size_t>(size), 0xAB);
        FarGetPluginPanelItem request = {sizeof(request), block.size() - 1,
                                         reinterpret_cast<PluginPanelItem*>(block.data())};
        EXPECT_EQ(psi().PanelControl(panelActive(), FCTL_GETPANELITEM, 1, &request), size);
        EXPECT_EQ(block[0], 0xAB);
        // The folder: 68 / 84 bytes for C:\Data\Reports, StructSize set inside the block.
        intptr_t dirSize = psi().PanelControl(panelActive(), FCTL_GETPANELDIRECTORY, 0, nullptr);
        EXPECT_EQ(dirSize, k64 ? 84 : 68);
        std::vector<unsigned char> dirBlock(static_cast<size_t>(dirSize));
        FarPanelDirectory* dir = reinterpret_cast<FarPanelDirectory*>(dirBlock.data());
        dir->StructSize = sizeof(FarPanelDirectory);
        EXPECT_EQ(psi().PanelControl(panelActive(), FCTL_GETPANELDIRECTORY, dirSize - 1, dir), dirSize);
        EXPECT_EQ(dir->Name, nullptr);
        EXPECT_EQ(psi().PanelControl(panelActive(), FCTL_GETPANELDIRECTORY, dirSize, dir), dirSize);
        EXPECT_EQ(wideToUtf8(dir->Name), "C:\\Data\\Reports");
        EXPECT_EQ(wideToUtf8(dir->Param), "");
        EXPECT_EQ(wideToUtf8(dir->File), "");
    });
}

TEST_F(WideFaceTest, PanelOfWideNamesAndALongFolder) {
    WideHostDouble& h = start();
    std::u16string wide = u"C:";
    while (wide.size() < 600) wide += u"\\Папка";
    wide.resize(600);  // 600 characters
    std::string folder = wideToUtf8(wide);
    std::u16string lone = u"lone \xD800 half";
    h.setPanel(panelOf(folder, {{u8"日本語.txt", true}, {u8"𝄞𝄞.txt", true}}, ""));
    run([&] {
        intptr_t size = psi().PanelControl(panelActive(), FCTL_GETPANELDIRECTORY, 0, nullptr);
        std::vector<unsigned char> block(static_cast<size_t>(size));
        FarPanelDirectory* dir = reinterpret_cast<FarPanelDirectory*>(block.data());
        dir->StructSize = sizeof(*dir);
        ASSERT_EQ(psi().PanelControl(panelActive(), FCTL_GETPANELDIRECTORY, size, dir), size);
        EXPECT_EQ(wideToUtf8(dir->Name), folder);
        Got got = getItem(psi(), FCTL_GETSELECTEDPANELITEM, 1);
        ASSERT_TRUE(got.item());
        std::u16string name;
        for (const WCHAR* c = got.item()->FileName; *c; ++c) name += static_cast<char16_t>(*c);
        EXPECT_EQ(name, u"𝄞𝄞.txt");
        EXPECT_EQ(name.size(), 8u);  // two surrogate pairs
    });
    EXPECT_EQ(utf8ToWide(wideToUtf8(lone)), lone);  // the records keep a lone surrogate
}

TEST_F(WideFaceTest, PanelFaultsAnswerWhatTheTestAsked) {
    WideHostDouble& h = start();
    h.setPanel(panelOf("C:\\Data", {{"a.txt", true}}, ""));
    struct Case {
        const char* label;
        WidePanelFault fault;
        intptr_t sizing;
        bool filled;
    };
    const Case cases[] = {
        {"answers 0", {FCTL_GETSELECTEDPANELITEM, 0}, 0, false},
        {"a size that does not fit", {FCTL_GETSELECTEDPANELITEM, 8, true}, 8, false},
        {"a size too big", {FCTL_GETSELECTEDPANELITEM, 100000, true}, 100000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        h.setPanelFaults({c.fault});
        h.clearRecords();
        run([&] {
            intptr_t size = psi().PanelControl(panelActive(), FCTL_GETSELECTEDPANELITEM, 0, nullptr);
            EXPECT_EQ(size, c.sizing);
            if (size <= 0) return;
            std::vector<unsigned char> block(static_cast<size_t>(size));
            FarGetPluginPanelItem request = {sizeof(request), block.size(),
                                             reinterpret_cast<PluginPanelItem*>(block.data())};
            psi().PanelControl(panelActive(), FCTL_GETSELECTEDPANELITEM, 0, &request);
        });
        EXPECT_TRUE(h.controls[0].faulted);
        EXPECT_EQ(h.controls.back().filled, c.filled);
    }
    h.setPanelFaults({{FCTL_GETPANELINFO, 0}});
    run([&] {
        PanelInfo info = {};
        info.StructSize = sizeof(info);
        EXPECT_EQ(psi().PanelControl(panelActive(), FCTL_GETPANELINFO, 0, &info), 0);
        EXPECT_EQ(info.ItemsNumber, 0u);
    });
}

// FCTL_INSERTCMDLINE puts the text in at the cursor and the cursor after it; FCTL_SETCMDLINE
// replaces the line and puts the cursor at its end; FCTL_SETCMDLINEPOS moves it.
TEST_F(WideFaceTest, CommandLineInsertsAtTheCursor) {
    WideHostDouble& h = start();
    h.typeCommandLine(u8"copy  Ω:\\", 5);
    run([&] {
        auto control = [this](int command, intptr_t param1, const char16_t* text) {
            return psi().PanelControl(panelActive(), static_cast<FILE_CONTROL_COMMANDS>(command),
                                      param1, const_cast<WCHAR*>(W(text)));
        };
        EXPECT_EQ(control(FCTL_INSERTCMDLINE, 0, u"\\\\S\\a"), 1);
        EXPECT_EQ(control(FCTL_INSERTCMDLINE, 0, u"b"), 1);
        EXPECT_EQ(psi().PanelControl(panelActive(), FCTL_INSERTCMDLINE, 0, nullptr), 0);
        EXPECT_EQ(wideToUtf8(h.commandLineWide), u8"copy \\\\S\\ab Ω:\\");
        EXPECT_EQ(control(FCTL_SETCMDLINE, 0, u"x"), 1);
        EXPECT_EQ(control(FCTL_INSERTCMDLINE, 0, u"y"), 1);
        EXPECT_EQ(psi().PanelControl(panelActive(), FCTL_SETCMDLINEPOS, 0, nullptr), 1);
        EXPECT_EQ(control(FCTL_INSERTCMDLINE, 0, u"z"), 1);
    });
    EXPECT_EQ(h.commandLine, "zxy");
    EXPECT_EQ(h.controls[0].command, FCTL_INSERTCMDLINE);
    EXPECT_EQ(h.controls[0].text.text, "\\\\S\\a");
}

// PanelInfo.Flags as the host sets them: PFLAGS_PLUGIN on a plug-in's panel, PFLAGS_REALNAMES
// everywhere but on a plug-in's panel whose owner does not declare real names.
TEST_F(WideFaceTest, PanelFlagsTellAPluginsPanelAndItsRealNames) {
    WideHostDouble& h = start();
    struct Case {
        bool plugin, realNames;
        unsigned long long flags;
    } cases[] = {{false, true, 0x3123}, {false, false, 0x3123}, {true, true, 0x3923},
                 {true, false, 0x3903}};
    for (const Case& c : cases) {
        PanelSetup panel = temporaryPanel({{"C:\\Data\\a&b.txt", true, 0}});
        panel.plugin = c.plugin;
        panel.realNames = c.realNames;
        h.setPanel(panel);
        run([&] {
            PanelInfo info = {};
            info.StructSize = sizeof(info);
            EXPECT_EQ(psi().PanelControl(panelActive(), FCTL_GETPANELINFO, 0, &info), 1);
            EXPECT_EQ(info.Flags, c.flags);
            EXPECT_EQ(info.ItemsNumber, 2u);  // ".." and the full path
        });
    }
}

TEST_F(WideFaceTest, CommandLineSetAndGet) {
    WideHostDouble& h = start();
    run([&] {
        EXPECT_EQ(psi().PanelControl(panelActive(), FCTL_SETCMDLINE, 0, const_cast<WCHAR*>(W(u"\\\\S\\日本 𝄞"))), 1);
        WCHAR buffer[32];
        EXPECT_EQ(psi().PanelControl(panelActive(), FCTL_GETCMDLINE, 32, buffer), 10);
        EXPECT_EQ(wideToUtf8(buffer), u8"\\\\S\\日本 𝄞");
        EXPECT_EQ(psi().PanelControl(panelActive(), FCTL_GETCMDLINE, 4, buffer), 10);
        EXPECT_EQ(wideToUtf8(buffer), u8"\\\\S");
    });
    EXPECT_TRUE(h.commandLineSet);
    EXPECT_EQ(h.commandLine, u8"\\\\S\\日本 𝄞");
    EXPECT_EQ(h.controls[0].text.text, u8"\\\\S\\日本 𝄞");
}

// ---- settings -------------------------------------------------------------------------------

HANDLE createSettings(const PluginStartupInfo& psi, const Uuid& guid, intptr_t location) {
    FarSettingsCreate create = {sizeof(create), guid, INVALID_HANDLE_VALUE};
    if (!psi.SettingsControl(INVALID_HANDLE_VALUE, SCTL_CREATE, location, &create)) return nullptr;
    return create.Handle;
}

TEST_F(WideFaceTest, SettingsPersistAcrossLoadsOnceFreed) {
    WideHostDouble& h = start();
    run([&] {
        HANDLE s = createSettings(psi(), kPluginGuid, PSL_ROAMING);
        ASSERT_TRUE(s);
        FarSettingsItem item = {sizeof(item), 0, W(u"enumNet"), FST_QWORD, {}};
        EXPECT_EQ(psi().SettingsControl(s, SCTL_GET, 0, &item), 0);  // not yet: the default
        item.Number = 1;
        EXPECT_EQ(psi().SettingsControl(s, SCTL_SET, 0, &item), 1);
        FarSettingsItem text = {sizeof(text), 0, W(u"Ωname"), FST_STRING, {}};
        text.String = W(u"日本語 𝄞");
        EXPECT_EQ(psi().SettingsControl(s, SCTL_SET, 0, &text), 1);
        FarSettingsValue sub = {sizeof(sub), 0, W(u"Profiles")};
        intptr_t root = psi().SettingsControl(s, SCTL_CREATESUBKEY, 0, &sub);
        EXPECT_GT(root, 0);
        FarSettingsItem data = {sizeof(data), static_cast<size_t>(root), W(u"blob"), FST_DATA, {}};
        data.Data.Size = 3;
        data.Data.Data = "a\0b";
        EXPECT_EQ(psi().SettingsControl(s, SCTL_SET, 0, &data), 1);
        EXPECT_EQ(h.setting(kPluginGuid, "enumNet"), nullptr);  // committed only at SCTL_FREE
        EXPECT_EQ(psi().SettingsControl(s, SCTL_FREE, 0, nullptr), 1);
        EXPECT_EQ(psi().SettingsControl(s, SCTL_FREE, 0, nullptr), 0);  // freed
        HANDLE local = createSettings(psi(), kPluginGuid, PSL_LOCAL);
        FarSettingsItem localItem = {sizeof(localItem), 0, W(u"enumNet"), FST_QWORD, {}};
        EXPECT_EQ(psi().SettingsControl(local, SCTL_GET, 0, &localItem), 0);  // another store
        psi().SettingsControl(local, SCTL_FREE, 0, nullptr);
    });
    ASSERT_TRUE(h.setting(kPluginGuid, "enumNet"));
    EXPECT_EQ(h.setting(kPluginGuid, "enumNet")->number, 1u);
    ASSERT_TRUE(h.setting(kPluginGuid, "blob", "Profiles"));
    EXPECT_EQ(h.setting(kPluginGuid, "blob", "Profiles")->data, std::string("a\0b", 3));
    h.settings(kPluginGuid).values[u"isHidden"] = WideSetting{FST_QWORD, 7, u"", ""};
    h.unload();
    ASSERT_TRUE(h.load());
    run([&] {
        HANDLE s = createSettings(psi(), kPluginGuid, PSL_ROAMING);
        FarSettingsItem item = {sizeof(item), 0, W(u"isHidden"), FST_QWORD, {}};
        EXPECT_EQ(psi().SettingsControl(s, SCTL_GET, 0, &item), 1);
        EXPECT_EQ(item.Number, 7u);
        FarSettingsItem text = {sizeof(text), 0, W(u"Ωname"), FST_STRING, {}};
        EXPECT_EQ(psi().SettingsControl(s, SCTL_GET, 0, &text), 1);
        EXPECT_EQ(wideToUtf8(text.String), u8"日本語 𝄞");
        text.Type = FST_QWORD;
        EXPECT_EQ(psi().SettingsControl(s, SCTL_GET, 0, &text), 0);  // another type
        FarSettingsEnum list = {sizeof(list), 0, 0, nullptr};
        EXPECT_EQ(psi().SettingsControl(s, SCTL_ENUM, 0, &list), 1);
        ASSERT_EQ(list.Count, 4u);
        EXPECT_EQ(wideToUtf8(list.Items[0].Name), "Profiles");
        EXPECT_EQ(list.Items[0].Type, FST_SUBKEY);
        FarSettingsValue sub = {sizeof(sub), 0, W(u"Profiles")};
        intptr_t root = psi().SettingsControl(s, SCTL_OPENSUBKEY, 0, &sub);
        EXPECT_GT(root, 0);
        FarSettingsItem data = {sizeof(data), static_cast<size_t>(root), W(u"blob"), FST_DATA, {}};
        EXPECT_EQ(psi().SettingsControl(s, SCTL_GET, 0, &data), 1);
        EXPECT_EQ(data.Data.Size, 3u);
        FarSettingsValue bad[] = {{sizeof(sub), 0, W(u"")}, {sizeof(sub), 0, W(u"a\\b")},
                                  {sizeof(sub), 0, W(u"Missing")}};
        for (FarSettingsValue& v : bad) EXPECT_EQ(psi().SettingsControl(s, SCTL_OPENSUBKEY, 0, &v), 0);
        FarSettingsValue gone = {sizeof(gone), 0, W(u"enumNet")};
        EXPECT_EQ(psi().SettingsControl(s, SCTL_DELETE, 0, &gone), 1);
        EXPECT_EQ(psi().SettingsControl(s, SCTL_DELETE, 0, &gone), 0);
        psi().SettingsControl(s, SCTL_FREE, 0, nullptr);
    });
    EXPECT_EQ(h.setting(kPluginGuid, "enumNet"), nullptr);
    EXPECT_EQ(h.wrongHandles, 0);
}

TEST_F(WideFaceTest, SettingsRefusals) {
    WideHostDouble& h = start();
    run([&] {
        EXPECT_EQ(createSettings(psi(), kOtherGuid, PSL_ROAMING), nullptr);
        EXPECT_EQ(createSettings(psi(), kPluginGuid, 5), nullptr);
        FarSettingsCreate shortRecord = {sizeof(shortRecord) - 1, kPluginGuid, INVALID_HANDLE_VALUE};
        EXPECT_EQ(psi().SettingsControl(INVALID_HANDLE_VALUE, SCTL_CREATE, 0, &shortRecord), 0);
        HANDLE hostOwn = createSettings(psi(), Uuid{}, PSL_ROAMING);  // the host's own: read-only
        ASSERT_TRUE(hostOwn);
        FarSettingsItem item = {sizeof(item), 0, W(u"x"), FST_QWORD, {}};
        EXPECT_EQ(psi().SettingsControl(hostOwn, SCTL_SET, 0, &item), 0);
        psi().SettingsControl(hostOwn, SCTL_FREE, 0, nullptr);
        HANDLE s = createSettings(psi(), kPluginGuid, PSL_ROAMING);
        item.Root = 9;
        EXPECT_EQ(psi().SettingsControl(s, SCTL_SET, 0, &item), 0);  // no such root
        // Never freed: nothing is committed.
        item.Root = 0;
        EXPECT_EQ(psi().SettingsControl(s, SCTL_SET, 0, &item), 1);
    });
    EXPECT_EQ(h.setting(kPluginGuid, "x"), nullptr);
}

// ---- FSF ------------------------------------------------------------------------------------

TEST_F(WideFaceTest, CopyToClipboardPutsUnicodeText) {
    WideHostDouble& h = start();
    struct Case {
        FARCLIPBOARD_TYPE type;
        const char16_t* text;
        BOOL result;
        bool present;
    };
    const Case cases[] = {
        {FCT_STREAM, u"\\\\HOST\\ПРОЕКТЫ\\日本語 𝄞.txt\r\n", TRUE, true},
        {FCT_ANY, u"ignored", FALSE, true},  // the earlier text stays
        {FCT_STREAM, nullptr, TRUE, false},  // null empties
    };
    for (const Case& c : cases) {
        run([&] { EXPECT_EQ(psi().FSF->CopyToClipboard(c.type, W(c.text)), c.result); });
        std::u16string text;
        EXPECT_EQ(hostClipboardUnicode(&text), c.present);
        if (c.present) {
            EXPECT_EQ(text, u"\\\\HOST\\ПРОЕКТЫ\\日本語 𝄞.txt\r\n");
        }
    }
    EXPECT_EQ(h.standardCalls.size(), 3u);
    EXPECT_EQ(h.standardCalls[0].function, "CopyToClipboard");
    EXPECT_EQ(h.standardCalls[0].text.text, u8"\\\\HOST\\ПРОЕКТЫ\\日本語 𝄞.txt\r\n");
}

TEST_F(WideFaceTest, PathHelpersOfFsf) {
    WideHostDouble& h = start();
    h.setPanel(panelOf(u8"C:\\Données", {}, ""));
    run([&] {
        const HostStandardFunctions& f = *reinterpret_cast<const HostStandardFunctions*>(psi().FSF);
        WCHAR buffer[64];
        struct Case {
            const char* label;
            std::function<std::string()> call;
            const char* expected;
        };
        const Case cases[] = {
            {"PointToName", [&] { return wideToUtf8(f.PointToName(W(u"C:\\a\\Ωb.txt"))); }, u8"Ωb.txt"},
            {"AddEndSlash", [&] { memcpy(buffer, u"C:\\a", 10); f.AddEndSlash(buffer); return wideToUtf8(buffer); }, "C:\\a\\"},
            {"AddEndSlash kept", [&] { memcpy(buffer, u"C:\\", 8); f.AddEndSlash(buffer); return wideToUtf8(buffer); }, "C:\\"},
            {"QuoteSpaceOnly", [&] { memcpy(buffer, u"a b", 8); f.QuoteSpaceOnly(buffer); return wideToUtf8(buffer); }, "\"a b\""},
            {"QuoteSpaceOnly quoted", [&] { memcpy(buffer, u"\"a b\"", 12); f.QuoteSpaceOnly(buffer); return wideToUtf8(buffer); }, "\"a b\""},
            {"GetPathRoot drive", [&] { f.GetPathRoot(W(u"C:\\x\\y"), buffer, 64); return wideToUtf8(buffer); }, "C:\\"},
            {"GetPathRoot UNC", [&] { f.GetPathRoot(W(u"\\\\S\\X\\y"), buffer, 64); return wideToUtf8(buffer); }, "\\\\S\\X\\"},
            {"ConvertPath native", [&] { f.ConvertPath(CPM_NATIVE, W(u"C:\\x"), buffer, 64); return wideToUtf8(buffer); }, "\\\\?\\C:\\x"},
            {"ConvertPath native UNC", [&] { f.ConvertPath(CPM_NATIVE, W(u"\\\\S\\X"), buffer, 64); return wideToUtf8(buffer); }, "\\\\?\\UNC\\S\\X"},
            {"GetCurrentDirectory", [&] { f.GetCurrentDirectory(64, buffer); return wideToUtf8(buffer); }, u8"C:\\Données"},
        };
        for (const Case& c : cases) EXPECT_EQ(c.call(), c.expected) << c.label;
        EXPECT_EQ(f.ConvertPath(CPM_FULL, W(u"C:\\abc"), nullptr, 0), 7u);
        EXPECT_EQ(f.GetReparsePointInfo(W(u"C:\\x"), buffer, 64), 0u);
    });
    EXPECT_EQ(h.standardCalls.size(), 12u);
}

TEST_F(WideFaceTest, EveryCallIsInTheSequence) {
    WideHostDouble& h = start();
    h.queueAnswer(0);
    run([&] {
        psi().GetMsg(&kPluginGuid, 0);
        FarMenuItem item = {};
        item.Text = W(u"x");
        psi().Menu(&kPluginGuid, nullptr, -1, -1, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, &item, 1);
        psi().PanelControl(panelActive(), FCTL_GETPANELDIRECTORY, 0, nullptr);
        HANDLE s = createSettings(psi(), kPluginGuid, PSL_ROAMING);
        psi().SettingsControl(s, SCTL_FREE, 0, nullptr);
        psi().FSF->CopyToClipboard(FCT_STREAM, W(u"x"));
    });
    std::vector<HostCallKind> kinds;
    for (const HostCallRef& ref : h.sequence) kinds.push_back(ref.kind);
    EXPECT_EQ(kinds, (std::vector<HostCallKind>{HostCallKind::GetMsg, HostCallKind::Menu,
                                                HostCallKind::Control, HostCallKind::Settings,
                                                HostCallKind::Settings, HostCallKind::Standard}));
    for (const HostCallRef& ref : h.sequence) {
        if (ref.kind != HostCallKind::GetMsg) {
            EXPECT_FALSE(h.describe(ref).empty());
        }
    }
}

}  // namespace
