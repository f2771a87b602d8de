// Small helpers shared by the fuzz targets.
#pragma once

#include <standin/control.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <type_traits>
#include <vector>

// Reads the fuzzer's bytes as a sequence of small values.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string text(size_t maxLength) {
        size_t n = byte() % (maxLength + 1);
        if (n > size_ - at_) n = size_ - at_;
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

#define FUZZ_CHECK(cond)                                                   \
    do {                                                                   \
        if (!(cond)) {                                                     \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            abort();                                                       \
        }                                                                  \
    } while (0)

// The fuzzer's bytes as units: bytes as they are, the top few as surrogates and Cyrillic.
template <class C>
std::basic_string<C> unitsOf(const std::string& bytes) {
    if constexpr (std::is_same<C, char>::value) {
        return bytes;
    } else {
        static const C kHigh[] = {0xD83D, 0xDC5C, 0xDE00, 0x0430, 0x044F, 0x0451, 0x00E9, 0x5E};
        std::basic_string<C> out;
        for (char b : bytes) {
            const unsigned char byte = static_cast<unsigned char>(b);
            out += byte >= 0xF8 ? kHigh[byte - 0xF8] : static_cast<C>(byte);
        }
        return out;
    }
}

// ---- a whole life of the module, run twice ---------------------------------------------------

template <class T>
bool isPrefix(const std::vector<T>& part, const std::vector<T>& whole) {
    if (part.size() > whole.size()) return false;
    for (size_t i = 0; i < part.size(); ++i)
        if (part[i] != whole[i]) return false;
    return true;
}

// A text for a failing input's report: ASCII as it is, every other unit as \uXXXX.
inline std::string printable(const std::string& text) { return text; }
inline std::string printable(const std::u16string& text) {
    std::string out;
    for (char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            char code[8];
            snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(unit));
            out += code;
        }
    }
    return out;
}

// A phase's texts on stderr, for a failing input's report.
template <class T>
void showPhase(const char* title, const std::vector<T>& phase) {
    fprintf(stderr, "%s:\n", title);
    for (const T& text : phase) fprintf(stderr, "  %s\n", printable(text).c_str());
}

// What no command keeps once it returns, checked after each call that ends something.
inline void checkNothingHeld(int comStarts) {
    FUZZ_CHECK(standin::regOpenKeys() == 0);
    FUZZ_CHECK(standin::netLiveBuffers() == 0);
    FUZZ_CHECK(standin::liveLibraries() == 0);
    FUZZ_CHECK(standin::liveMpr() == 0);
    FUZZ_CHECK(standin::liveFiles() == 0);
    FUZZ_CHECK(!standin::clipboardOpen());
    FUZZ_CHECK(standin::liveGlobalBlocks() == 0);
    FUZZ_CHECK(standin::lockedGlobalBlocks() == 0);
    FUZZ_CHECK(standin::coInitializeCalls() - standin::coUninitializeCalls() == comStarts);
}

// ---- the machine of the panel targets ---------------------------------------------------------

// A config.xml with a share of its own, one profile of each kind and one whose share list
// breaks off.
constexpr char kPanelConfigXml[] =
    "<profiles computerName=\"SERVER\">"
    "<shares><share name=\"DATA\" path=\"C:\\Data\"/><share name=\"HID$\" path=\"C:\\Hid\"/>"
    "</shares>"
    "<profile name=\"Quoted\" resultTo=\"Clipboard\" QuoteSpaces=\"true\" pattern=\"file:$1\">"
    "<replace what=\"\\\" to=\"/\"/></profile>"
    "<profile name=\"Own\" resultTo=\"CommandLine\" QuoteSpaces=\"false\" computerName=\"PC\">"
    "<shares><share name=\"R\" path=\"C:\\Data\\Reports\"/></shares></profile>"
    "<profile name=\"Broken\" resultTo=\"Clipboard\" QuoteSpaces=\"false\">"
    "<shares><share name=\"D\" path=\"C:\\Data\"/><share name=\"NOPATH\"/></shares></profile>"
    "</profiles>";

// A fresh folder holding config.xml for a module in it (a Unix folder: the module asks for
// "<folder>/\config.xml").
inline std::string configFolder(const char* tag, const char* configXml) {
    std::string pattern = std::string("/tmp/ravelin-fuzz-") + tag + "-XXXXXX";
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back(0);
    FUZZ_CHECK(mkdtemp(folder.data()));
    std::string config = std::string(folder.data()) + "/\\config.xml";
    FILE* file = fopen(config.c_str(), "wb");
    FUZZ_CHECK(file);
    fwrite(configXml, 1, strlen(configXml), file);
    fclose(file);
    return folder.data();
}

// The machine the panel targets convert on, made afresh now and then (the stand-in's call logs
// grow): shares in every source (a listing, the NT registry with a value whose path breaks off,
// the Windows 9x registry) and a SUBST drive. True when it was made afresh now.
inline bool freshShareMachineNowAndThen() {
    static long lives = 0;
    if (lives++ % 1000 != 0) return false;
    const char kNtKey[] = "SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\Shares";
    const char kWin9xKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Network\\LanMan";
    standin::reset();
    standin::setDosDevice("S:", "\\??\\C:\\Data");
    standin::setNetShares({{u"DATA", 0, u"C:\\Data"}, {u"HID$", 0, u"C:\\Hid"},
                           {u"IPC$", 3, u""}, {u"ADMIN$", 0x80000000u, u"C:\\"}});
    standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtKey, "DATA",
                               {"CSCFlags=0", "MaxUses=4294967295", "Path=C:\\Data", "Type=0"});
    standin::regSetMultiString(HKEY_LOCAL_MACHINE, kNtKey, "Reports",
                               {"MaxUses=1", "Path", "Path=C:\\Data\\Reports"});
    standin::regSetString(HKEY_LOCAL_MACHINE, (std::string(kWin9xKey) + "\\DATA").c_str(), "Path",
                          "C:\\Data");
    return true;
}
