// Helpers shared by the native tests: the text of a SharedString, the fixture that starts each
// test on a fresh stand-in machine and checks at its end that everything taken was given back,
// and the plug-in loaded by the host double with a language and answers of the test's own.
#pragma once

#include "../common/shared_text.h"
#include "core/shared_string.h"
#include "core/conversion_failure.h"
#include "enumerators/share_enumerator.h"
#include "functions/path_converter.h"
#include "host_double.h"
#include "plugin/module.h"
#include "nothing_held.h"
#include "profiles/profile.h"
#include "wide_text.h"

#include <gtest/gtest.h>
#include <standin/control.h>

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Heap blocks counted from a machine without the shared empty text, which the module frees
// only at ExitFAR; keys, COM starts, listing buffers, libraries and global blocks must all be
// back at the end, and after every command (checkedPlugin). Base: ::testing::Test or a
// TestWithParam.
template <class Base = ::testing::Test>
class Balanced : public Base {
protected:
    void SetUp() override {
        standin::reset();
        releaseSharedEmpty();
        heapBaseline = standin::liveHeapBlocks();
    }
    void TearDown() override { expectBalanced(); }

    void expectBalanced() {
        releaseSharedEmpty();
        EXPECT_EQ(standin::liveHeapBlocks(), heapBaseline);
        expectNothingHeld("the test");
    }

    long heapBaseline = 0;
};

// The clipboard's text in a format, up to its terminator; "" when the format is absent.
inline std::string clipboard(UINT format) {
    std::string bytes;
    hostClipboardText(format, &bytes);
    return bytes;
}

// A text argument the host received; a null pointer shows as "<null>".
inline std::string shown(const HostText& text) { return text.null ? "<null>" : text.text; }

// The texts of a language of the test's own: prefix + N for every message of the English
// file, so that a number the file lacks stays unknown to the host as well.
inline std::vector<std::string> numberedMessages(const std::string& prefix) {
    std::vector<std::string> messages;
    std::string language;
    if (!readLanguageFile(RAVELIN_SOURCE_DIR "/lang/RavelinEng.lng", &messages, &language))
        ADD_FAILURE() << "no English language file";
    for (size_t i = 0; i < messages.size(); ++i) messages[i] = prefix + std::to_string(i);
    return messages;
}

// A module that runs nothing: it keeps the start-up record the host lends and runs a test's
// body as its OpenPlugin, for tests of the host double and of the plug-in's parts alone.
class RecordingModule : public PluginModule {
public:
    explicit RecordingModule(std::string name) : name_(std::move(name)) {}
    bool load() override { return loaded_ = true; }
    void unload() override { loaded_ = false; }
    bool loaded() const override { return loaded_; }
    std::string error() const override { return std::string(); }
    std::string moduleName() const override { return name_; }
    void setStartupInfo(const PluginStartupInfo* info) override {
        startup = *info;
        size = info->StructSize;
    }
    // Keeps the record as the host preset it, then announces nothing.
    void getPluginInfo(PluginInfo* info) override {
        infoSeen = *info;
        infoSizeSeen = info->StructSize;
        int size = info->StructSize;
        memset(info, 0, sizeof *info);
        info->StructSize = size;
    }
    HANDLE openPlugin(int, intptr_t) override {
        if (body) body(startup);
        return INVALID_HANDLE_VALUE;
    }
    int configure(int) override { return 0; }
    void exitFar() override {}

    PluginStartupInfo startup = {};
    int size = 0;
    int infoSizeSeen = 0;
    PluginInfo infoSeen = {};
    std::function<void(const PluginStartupInfo&)> body;

private:
    std::string name_;
    bool loaded_ = false;
};

// The plug-in linked in and loaded by the host double from a fresh temporary folder, with
// config.xml beside it ("<profiles/>" unless a test writes another) and the language
// numberedMessages("Msg"). Every service call must carry the host's ModuleNumber and name
// the active panel.
class HostedPlugin : public Balanced<> {
protected:
    // The plug-in's folder is a fresh one whose name holds mark.
    explicit HostedPlugin(const char* mark = "")
        : folder(makeFolder(mark)), host(checkedPlugin(folder + "/Ravelin.dll")) {}

    void SetUp() override {
        Balanced::SetUp();
        writeConfig("<profiles/>");
        texts = numberedMessages("Msg");
        host.setMessages(texts);
    }
    void TearDown() override {
        if (started) stop();
        EXPECT_EQ(host.wrongModuleNumbers, 0);
        EXPECT_EQ(host.wrongPanelHandles, 0);
        std::string cleanup = "rm -rf '" + folder + "'";
        if (!folder.empty() && system(cleanup.c_str()) != 0) ADD_FAILURE() << cleanup;
        Balanced::TearDown();
    }

    // Where the module looks for config.xml: beside itself, by its own rule of joining.
    std::string configPath() {
        SharedString path(host.module().moduleName().c_str());
        path.replaceFileName("config.xml");
        return path.data();
    }
    void writeConfig(const std::string& xml) {
        std::ofstream(configPath(), std::ios::binary) << xml;
    }
    // One message of the language changed, also while the plug-in runs.
    void setText(int id, const std::string& text) {
        texts.at(static_cast<size_t>(id)) = text;
        host.setMessages(texts);
    }

    void start() {
        ASSERT_TRUE(host.load());
        started = true;
    }
    void stop() {
        host.exitFar();
        host.unload();
        started = false;
    }
    Module& state() { return *module(); }

    // "isHidden isSystem isFirstMatch enumXML enumNet enumReg" as six digits, and
    // useAdminShare as a seventh where one is given.
    // As the dialog sets them: over the options read at their first need.
    void setOptions(const char* digits) {
        needOptions(*module());
        Settings& s = module()->settings;
        uint8_t* flags[] = {&s.allowHidden, &s.allowSpecial, &s.isFirstMatch, &s.enumXML,
                            &s.enumNet,  &s.enumReg,  &s.useAdminShare};
        for (int i = 0; i < 7 && digits[i]; ++i) *flags[i] = digits[i] == '1';
    }
    // The first six options, and all seven.
    std::string options() { return allOptions().substr(0, 6); }
    std::string allOptions() {
        uint8_t flags[7];
        if (!host.module().options(flags)) return "not loaded";
        std::string digits;
        for (uint8_t f : flags) digits += static_cast<char>('0' + f);
        return digits;
    }

    // The lines of every box shown since the records were last cleared.
    std::vector<std::vector<std::string>> boxes() const {
        std::vector<std::vector<std::string>> all;
        for (const MessageCall& call : host.messageBoxes) {
            std::vector<std::string> lines;
            for (const HostText& line : call.lines) lines.push_back(shown(line));
            all.push_back(lines);
        }
        return all;
    }
    // Every text put on the command line since the records were last cleared.
    std::vector<std::string> commandLines() const {
        std::vector<std::string> lines;
        for (const ControlCall& call : host.controls)
            if (call.command == FCTL_INSERTCMDLINE) lines.push_back(shown(call.text));
        return lines;
    }

    static std::string makeFolder(const char* mark) {
        std::string pattern = std::string("/tmp/ravelin-host-") + mark + "XXXXXX";
        const char* made = mkdtemp(&pattern[0]);
        if (!made) ADD_FAILURE() << "mkdtemp";
        return made ? made : "";
    }

    std::string folder;
    HostDouble host;
    std::vector<std::string> texts;
    bool started = false;
};

struct Share {
    uint32_t type;
    std::string name;
    std::string path;
};

// The share's text in the source's character type: bytes as they are, UTF-8 as UTF-16.
inline SharedString shareText(const std::string& bytes, char*) { return bytes.c_str(); }
inline WideString shareText(const std::string& utf8, WCHAR*) { return widetext::wide(utf8); }

// A share source that delivers a fixed list, restarting after each end, and fails when it
// reaches position throwAt (0: at every call); counts its calls and its passes. The UTF-16
// source takes the shares' texts in UTF-8.
template <class C>
class BasicListedShares : public BasicShareEnumerator<C> {
public:
    explicit BasicListedShares(std::vector<Share> shares, int throwAt = -1)
        : shares_(std::move(shares)), throwAt_(throwAt) {}
    bool next(uint32_t& type, BasicSharedString<C>& name, BasicSharedString<C>& path) override {
        ++calls;
        if (position_ == throwAt_) throw std::runtime_error("share source failed");
        if (position_ == static_cast<int>(shares_.size())) {
            position_ = 0;
            ++passes;
            type = 0;
            return false;
        }
        const Share& share = shares_[position_++];
        type = share.type;
        name = shareText(share.name, static_cast<C*>(nullptr));
        path = shareText(share.path, static_cast<C*>(nullptr));
        return true;
    }
    int calls = 0;
    int passes = 0;

private:
    std::vector<Share> shares_;
    int throwAt_;
    int position_ = 0;
};
typedef BasicListedShares<char> ListedShares;
typedef BasicListedShares<WCHAR> WideListedShares;

// The two roads a text travels, for typed tests: bytes (char) and UTF-16 (WCHAR).
typedef ::testing::Types<char, WCHAR> CharacterTypes;
class TypeNames {
public:
    template <class C>
    static std::string GetName(int) {
        return sizeof(C) == 1 ? "bytes" : "wide";
    }
};

// A parameter that takes the type the other parameters gave, so a table's const char* serves.
template <class T>
struct Exactly {
    typedef T type;
};
template <class C>
using TextOf = typename Exactly<BasicSharedString<C>>::type;
template <class C>
using UnitOf = typename Exactly<C>::type;

// Whether a table's text is ASCII, the same in every code page and in UTF-16.
inline bool isAscii(const char* bytes) {
    for (const char* p = bytes; p && *p; ++p)
        if (static_cast<unsigned char>(*p) > 0x7F) return false;
    return true;
}

// What a table's text is on the road of C, as the tests compare it: on the byte road its bytes
// as they stand; on the UTF-16 road in UTF-8, the twin the table gives for bytes beyond ASCII
// (OEM or ANSI), or else the ASCII bytes themselves.
template <class C>
std::string shownOnRoad(const char* bytes, const char* utf8Twin = nullptr) {
    if (sizeof(C) > 1 && utf8Twin) return utf8Twin;
    if (sizeof(C) > 1 && !isAscii(bytes))
        ADD_FAILURE() << "no UTF-8 twin of the table's bytes " << bytes;
    return bytes ? bytes : "";
}

// The road's units of such a text: the bytes, or UTF-8 in UTF-16.
template <class C>
std::basic_string<C> unitsOf(const std::string& shown) {
    if (sizeof(C) == 1) return std::basic_string<C>(shown.begin(), shown.end());
    std::basic_string<C> out;
    for (char16_t u : widetext::utf16(shown)) out += static_cast<C>(u);
    return out;
}
template <class C>
BasicSharedString<C> textOf(const std::string& shown) {
    std::basic_string<C> units = unitsOf<C>(shown);
    return BasicSharedString<C>(units.c_str(), static_cast<int>(units.size()));
}

// A table's text (and its UTF-8 twin, if any) in the units of the road of C.
template <class C>
std::basic_string<C> unitsOnRoad(const char* bytes, const char* utf8Twin = nullptr) {
    return unitsOf<C>(shownOnRoad<C>(bytes, utf8Twin));
}
template <class C>
BasicSharedString<C> textOnRoad(const char* bytes, const char* utf8Twin = nullptr) {
    return textOf<C>(shownOnRoad<C>(bytes, utf8Twin));
}

// The item converted after "OLD" with the separator: a later item goes after the separator, one
// that fails leaves the result alone. expected as shownOnRoad has it (bytes, or UTF-8).
template <class C>
void expectAppends(BasicPathConverter<C>& converter, const TextOf<C>& folder,
                   const UnitOf<C>* item, const BasicProfile<C>& profile, const char* separator,
                   bool converted, const std::string& expected) {
    BasicSharedString<C> appended = widetext::text<C>("OLD");
    EXPECT_EQ(converter.convert(folder, item, profile, widetext::text<C>(separator), appended),
              converted);
    EXPECT_EQ(widetext::shown(appended),
              converted ? "OLD" + std::string(separator) + expected : "OLD");
}

// Converting the item raises the error and leaves the result as it was.
template <class C>
void expectConvertRaises(BasicPathConverter<C>& converter, const TextOf<C>& folder,
                         const UnitOf<C>* item, const BasicProfile<C>& profile,
                         ConversionFailure expected) {
    BasicSharedString<C> result = widetext::text<C>("OLD");
    try {
        converter.convert(folder, item, profile, widetext::text<C>("\r\n"), result);
        ADD_FAILURE() << "no error raised";
    } catch (ConversionFailure error) {
        EXPECT_EQ(error, expected);
    }
    EXPECT_EQ(widetext::shown(result), "OLD");
}

}  // namespace testsupport
