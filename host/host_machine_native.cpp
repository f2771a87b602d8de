// The stand-in machine's clipboard, registry and share listing for the host double.
#include "host_machinery.h"

#include <standin/control.h>

#include <stdlib.h>

#include <fstream>

bool hostClipboardText(UINT format, std::string* bytes) {
    bytes->clear();
    if (!standin::clipboardHas(format)) return false;
    std::string data = standin::clipboardData(format);
    size_t end = data.find('\0');
    *bytes = end == std::string::npos ? data : data.substr(0, end);
    return true;
}

bool hostClipboardUnicode(std::u16string* text) {
    text->clear();
    if (!standin::clipboardHas(CF_UNICODETEXT)) return false;
    std::string data = standin::clipboardData(CF_UNICODETEXT);
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        char16_t c = static_cast<char16_t>(static_cast<unsigned char>(data[i]) |
                                           (static_cast<unsigned char>(data[i + 1]) << 8));
        if (!c) break;
        *text += c;
    }
    return true;
}

bool hostClipboardSet(UINT format, const std::string& bytes) {
    standin::setClipboardText(format, bytes + std::string(1, '\0'));
    return true;
}

bool hostClipboardEmpty() {
    if (!OpenClipboard(nullptr)) return false;
    bool ok = EmptyClipboard() != 0;
    CloseClipboard();
    return ok;
}

void clearStoredOptions(const std::string& rootKey) {
    standin::regDeleteTree(HKEY_CURRENT_USER, (rootKey + "\\Ravelin").c_str());
}

bool hostUseShareScript(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::vector<standin::NetShare> shares;
    std::string line;
    while (std::getline(file, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        if (line.empty() || line[0] == '#') continue;
        if (line.compare(0, 8, "!result ") == 0) {
            standin::setNetResult(static_cast<DWORD>(strtoul(line.c_str() + 8, nullptr, 0)));
            continue;
        }
        if (line.compare(0, 7, "!chunk ") == 0) {
            standin::setNetChunk(static_cast<DWORD>(strtoul(line.c_str() + 7, nullptr, 0)));
            continue;
        }
        size_t bar1 = line.find('|');
        if (bar1 == std::string::npos) continue;
        size_t bar2 = line.find('|', bar1 + 1);
        standin::NetShare share;
        share.name = decodeUtf8(line.substr(0, bar1));
        std::string type = line.substr(bar1 + 1, bar2 == std::string::npos ? std::string::npos
                                                                            : bar2 - bar1 - 1);
        share.type = static_cast<DWORD>(strtoul(type.c_str(), nullptr, 0));
        if (bar2 == std::string::npos) {
            share.nullPath = true;
        } else {
            share.path = decodeUtf8(line.substr(bar2 + 1));
        }
        shares.push_back(share);
    }
    standin::setNetShares(shares);
    return true;
}

bool hostClipboardSetUnicode(const std::u16string& text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    CloseClipboard();
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    standin::setClipboardText(CF_UNICODETEXT, bytes + std::string(2, '\0'));
    return true;
}
