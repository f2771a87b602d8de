// The real Ravelin3.dll, the Unicode plug-in, started by the host double's Unicode face for the
// end-to-end programs: the DLL in a folder of its own with the UTF-8 language and help files the
// build makes, a config.xml, the host's settings store set up and read back, and the checks after
// every SetStartupInfoW, OpenW, ConfigureW and ExitFARW that command_check.h makes for the ANSI
// DLL, with the Unicode face's own: every dialog freed, every settings handle freed, no call
// naming another plug-in or a handle the host never gave.
#pragma once

#include "core/owners.h"
#include "support/command_check.h"
#include "support/wine_check.h"
#include "wide_face.h"

#include <stddef.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The options' names in the order of the dialog's table (tests/common/dialog_cases.h).
const char* const kWideOptionNames[7] = {"isHidden", "isSystem", "isFirstMatch", "enumXML",
                                         "enumNet",  "enumReg",  "useAdminShare"};
// Where the ANSI plug-in kept its options under FAR 3 (HKCU, with "\Ravelin" below it).
const char kAnsiFar3Root[] = "Software\\Far Manager\\Plugins";

// The Unicode binding's fixed GUIDs, as the host and the user's hot keys and macros know them:
// held here apart from the plug-in's own header, so that a changed GUID is seen.
const farw::Uuid kRavelin3Guid = {0xAF194806, 0x5F4D, 0x4FBA,
                                  {0x91, 0xE2, 0xDE, 0xBC, 0x12, 0x8D, 0x81, 0x79}};
const farw::Uuid kRavelin3MenuItem = {0xDA7FBD1B, 0x4797, 0x44A4,
                                      {0x9E, 0x49, 0x18, 0x58, 0x39, 0xD2, 0xEE, 0x16}};
const farw::Uuid kRavelin3ConfigItem = {0x4003E1EB, 0x5C56, 0x4EEC,
                                        {0xA2, 0x58, 0x5A, 0x47, 0xBF, 0x7E, 0x57, 0xC7}};

// UTF-16 between the double's texts and the platform's.
inline std::wstring asWide(const std::u16string& text) {
    return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}
inline std::u16string asUtf16(const std::wstring& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
}
inline std::string utf8(const std::wstring& text) { return wideToUtf8(asUtf16(text)); }
inline std::wstring fromUtf8(const std::string& text) { return asWide(utf8ToWide(text)); }

// The built DLL (bin/Ravelin3 of the build).
inline std::string ravelin3Built() {
    std::string dll = wc::besideExe("Ravelin3\\Ravelin3.dll");
    REQUIRE(GetFileAttributesA(dll.c_str()) != INVALID_FILE_ATTRIBUTES);
    return dll;
}

#ifndef RAVELIN_LANG_UTF8_DIR
#define RAVELIN_LANG_UTF8_DIR ""
#endif
// A Unix folder of the build as Wine's drive Z: shows it.
inline std::wstring unixFolder(const char* path) {
    std::wstring folder = L"Z:" + fromUtf8(path);
    for (wchar_t& c : folder)
        if (c == L'/') c = L'\\';
    return folder;
}
const char* const kWideLanguageFiles[4] = {"RavelinEng.lng", "RavelinRus.lng", "RavelinEng.hlf",
                                           "RavelinRus.hlf"};

// A language file's messages as the host shows them, read from the OEM source file (code page
// 866) apart from the UTF-8 copies the plug-in is given.
inline std::vector<std::string> sourceMessages(const char* file) {
    std::vector<std::string> oem, messages;
    std::string name;
    CHECK(readLanguageFile(std::string(RAVELIN_SOURCE_DIR) + "/lang/" + file, &oem, &name));
    for (const std::string& text : oem) {
        std::wstring wide(text.size() + 1, L'\0');
        int n = MultiByteToWideChar(866, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                                    static_cast<int>(wide.size()));
        wide.resize(n > 0 ? n : 0);
        messages.push_back(utf8(wide));
    }
    return messages;
}

// The plug-in with a check after each of its calls that ends something, as checkedDll does for
// the ANSI DLL. One is serving at a time: the host double serves one plug-in.
class CheckedWideModule : public WidePluginModule {
public:
    CheckedWideModule(std::unique_ptr<WidePluginModule> inner,
                      std::function<void(const char*)> after,
                      std::function<void(const char*)> before)
        : inner_(std::move(inner)), after_(std::move(after)), before_(std::move(before)) {}
    ~CheckedWideModule() override {
        if (serving() == this) serving() = nullptr;
    }

    bool load() override {
        if (!inner_->load()) return false;
        serving() = this;
        real_ = inner_->entries();
        entries_ = real_;
        if (real_.setStartupInfo) entries_.setStartupInfo = &setStartupInfo;
        if (real_.open) entries_.open = &open;
        if (real_.configure) entries_.configure = &configure;
        if (real_.exitFar) entries_.exitFar = &exitFar;
        return true;
    }
    void unload() override {
        inner_->unload();
        entries_ = WideEntryPoints();
    }
    bool loaded() const override { return inner_->loaded(); }
    std::string error() const override { return inner_->error(); }
    std::u16string moduleName() const override { return inner_->moduleName(); }
    // The exports themselves, unchecked.
    const WideEntryPoints& real() const { return real_; }
    int checks = 0;

private:
    static CheckedWideModule*& serving() {
        static CheckedWideModule* module = nullptr;
        return module;
    }
    void begin(const char* name) {
        if (before_) before_(name);
    }
    void end(const char* name) {
        ++checks;
        if (after_) after_(name);
    }
    static void WINAPI setStartupInfo(const farw::PluginStartupInfo* info) {
        CheckedWideModule* m = serving();
        m->begin("SetStartupInfoW");
        m->real_.setStartupInfo(info);
        m->end("SetStartupInfoW");
    }
    static HANDLE WINAPI open(const farw::OpenInfo* info) {
        CheckedWideModule* m = serving();
        m->begin("OpenW");
        HANDLE result = m->real_.open(info);
        m->end("OpenW");
        return result;
    }
    static intptr_t WINAPI configure(const farw::ConfigureInfo* info) {
        CheckedWideModule* m = serving();
        m->begin("ConfigureW");
        intptr_t result = m->real_.configure(info);
        m->end("ConfigureW");
        return result;
    }
    static void WINAPI exitFar(const farw::ExitInfo* info) {
        CheckedWideModule* m = serving();
        m->begin("ExitFARW");
        m->real_.exitFar(info);
        m->end("ExitFARW");
    }

    std::unique_ptr<WidePluginModule> inner_;
    WideEntryPoints real_;
    std::function<void(const char*)> after_, before_;
};

// What the Unicode face saw left open after a call: dialogs not freed, settings handles not
// freed, calls naming another plug-in or a handle the host never gave.
inline void checkFaceBalanced(const char* after, const WideHostDouble& host) {
    SCOPE("after %s", after);
    for (size_t i = 0; i < host.dialogs.size(); ++i) {
        SCOPE("dialog %d", static_cast<int>(i));
        if (host.dialogs[i].opened) CHECK(host.dialogs[i].freed);
    }
    int open = 0;
    for (const WideSettingsCall& call : host.settingsCalls) {
        if (call.command == farw::SCTL_CREATE && call.result) ++open;
        if (call.command == farw::SCTL_FREE && call.result) --open;
    }
    CHECK_EQ_INT(open, 0);
    CHECK_EQ_INT(host.wrongPluginIds, 0);
    CHECK_EQ_INT(host.wrongHandles, 0);
}

// The host double; dropAnswers() drops the answers a command left unused (a command that ends
// before its menu leaves the menu's answer queued).
using SessionHost = WideHostDouble;

// One start of the host with Ravelin3.dll: the DLL copied into a fresh folder (below: folders
// of those names on the way, in the ANSI code page) with the UTF-8 .lng and .hlf files and
// the given config.xml (none when empty, written as the bytes given); the host's settings store
// holding the options given beforehand (digits in the table's order, '-' for no value); the
// ANSI plug-in's registry key holding ansiOptions (null: no key).
class WideSession {
public:
    WideSession(const std::string& configXml = "", const char* options = "-------",
                const char* ansiOptions = nullptr, const std::wstring& below = L"",
                bool start = true)
        : dll(ravelin3Built()) {
        folder = fromUtf8(wc::makeTempDir());
        size_t at = 0;
        while (at < below.size()) {
            size_t end = below.find(L'\\', at);
            if (end == std::wstring::npos) end = below.size();
            folder += L"\\" + below.substr(at, end - at);
            CHECK(CreateDirectoryW(folder.c_str(), nullptr) != 0);
            at = end + 1;
        }
        REQUIRE(CopyFileW(fromUtf8(dll).c_str(), (folder + L"\\Ravelin3.dll").c_str(), FALSE));
        std::wstring languages = unixFolder(RAVELIN_LANG_UTF8_DIR);
        for (const char* file : kWideLanguageFiles) {
            std::wstring name = fromUtf8(file);
            bool copied = CopyFileW((languages + L"\\" + name).c_str(),
                                    (folder + L"\\" + name).c_str(), FALSE) != 0;
            SCOPE("%s", file);
            CHECK(copied);
        }
        if (!configXml.empty()) {
            UniqueFile file(CreateFileW((folder + L"\\config.xml").c_str(), GENERIC_WRITE, 0,
                                        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            DWORD written = 0;
            CHECK(file && WriteFile(file.get(), configXml.data(),
                                    static_cast<DWORD>(configXml.size()), &written, nullptr) &&
                  written == configXml.size());
        }
        clearStoredOptions(kAnsiFar3Root);
        for (int i = 0; ansiOptions && i < 7 && ansiOptions[i]; ++i)
            if (ansiOptions[i] != '-')
                writeStoredOption(kAnsiFar3Root, kWideOptionNames[i], ansiOptions[i] - '0');

        std::shared_ptr<CommandSnapshot> before = std::make_shared<CommandSnapshot>();
        checked = new CheckedWideModule(
            makeWidePluginModule(acpPath(folder + L"\\Ravelin3.dll")),
            [this, before](const char* entry) {
                checkNothingHeld(entry, *before);
                if (host) checkFaceBalanced(entry, *host);
            },
            [before](const char*) { *before = CommandSnapshot::now(); });
        host.reset(new SessionHost(std::unique_ptr<WidePluginModule>(checked)));
        setStored(options);
        if (start) load();
    }
    ~WideSession() {
        if (started) host->exitFar();
        host->unload();
        clearStoredOptions(kAnsiFar3Root);
    }
    WideSession(const WideSession&) = delete;
    WideSession& operator=(const WideSession&) = delete;

    void load() {
        started = host->load();
        CHECK_EQ_STR(host->rejection(), "");
        if (!started) wc::fail(__FILE__, __LINE__, host->module().error());
        REQUIRE(started);
    }
    // ExitFARW and the unloading, then a load as the host's next start makes it.
    void reload() {
        if (started) host->exitFar();
        host->unload();
        started = false;
        load();
    }

    // Runs one command from the plug-ins menu: the menu's answer, then the boxes' answers.
    HANDLE convert(const PanelSetup& panel, int menuAnswer, std::vector<int> boxAnswers = {}) {
        host->dropAnswers();
        host->clearRecords();
        host->setPanel(panel);
        host->typeCommandLine("");  // each command on an empty command line
        host->queueAnswer(menuAnswer);
        for (int answer : boxAnswers) host->queueAnswer(answer);
        return host->open(&kRavelin3MenuItem);
    }

    // Opens the options dialog from the configuration menu, closed by the answer given.
    intptr_t configure(int closedBy, std::vector<int> toggles = {}) {
        host->dropAnswers();
        host->clearRecords();
        host->queueAnswer(closedBy, toggles);
        return host->configure(&kRavelin3ConfigItem);
    }

    // The options as the store holds them: digits in the table's order, '-' for no value.
    std::string stored() {
        std::string digits;
        for (const char* name : kWideOptionNames) {
            const WideSetting* value = host->setting(kRavelin3Guid, name);
            digits += !value ? '-' : value->type != farw::FST_QWORD ? '?'
                                   : value->number ? '1' : '0';
        }
        return digits;
    }
    void setStored(const char* options) {
        WideSettingsKey& key = host->settings(kRavelin3Guid);
        key.values.clear();
        for (int i = 0; options && i < 7 && options[i]; ++i) {
            if (options[i] == '-') continue;
            WideSetting value;
            value.type = farw::FST_QWORD;
            value.number = static_cast<unsigned long long>(options[i] - '0');
            key.values[utf8ToWide(kWideOptionNames[i])] = value;
        }
    }

    const std::string& message(int id) const {
        static const std::string none;
        const std::vector<std::string>& all = host->messages();
        return id >= 0 && static_cast<size_t>(id) < all.size() ? all[id] : none;
    }
    // The boxes of the last command, their lines (UTF-8) in order.
    std::vector<std::vector<std::string>> boxes() const {
        std::vector<std::vector<std::string>> all;
        for (const WideMessageCall& call : host->messageBoxes) {
            std::vector<std::string> lines;
            for (const HostText& line : call.lines) lines.push_back(line.text);
            all.push_back(lines);
        }
        return all;
    }

    std::string dll;
    std::wstring folder;
    std::unique_ptr<SessionHost> host;
    CheckedWideModule* checked = nullptr;  // owned by host
    bool started = false;

private:
    // The module's path as the double's loader takes it (ANSI code page text), so the folders
    // on the way hold only characters of that code page.
    static std::string acpPath(const std::wstring& path) {
        BOOL lost = FALSE;
        char bytes[MAX_PATH * 4] = {};
        int n = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, bytes, sizeof bytes, nullptr,
                                    &lost);
        CHECK(n > 0 && !lost);
        return n > 0 ? std::string(bytes) : std::string();
    }
};

// The clipboard's CF_UNICODETEXT, "" when it holds none.
inline std::wstring clipboardText() {
    std::wstring text;
    wc::clipboardWide(&text);
    return text;
}
inline bool setClipboardText(const std::wstring& text) {
    return hostClipboardSetUnicode(asUtf16(text));
}

// \\COMPUTER\rest in UTF-16, the computer name as Wine's environment gives it.
inline std::wstring uncWide(const std::wstring& rest) {
    return L"\\\\" + wc::computerNameWide() + L"\\" + rest;
}

// The panel at folder with the given items selected (UTF-16 names).
inline PanelSetup widePanel(const std::wstring& folder, const std::vector<std::wstring>& selected,
                            const std::wstring& cursor = L"") {
    PanelSetup view;
    view.curDir = utf8(folder);
    for (const std::wstring& name : selected) view.items.push_back({utf8(name), true, 0});
    view.cursor = utf8(cursor);
    return view;
}
