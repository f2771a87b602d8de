// SharedString against a plain byte-string model, with copies shared between slots so that
// every write must leave the other holders' texts alone.
#include "core/shared_string.h"
#include "fuzz_support.h"

#include <standin/control.h>
#include <windows.h>

#include <string.h>

namespace {

constexpr int kSlots = 4;

// Quoted when it holds a space: a double quote before it unless its first byte is one, and
// after it unless its last byte is one. Every byte of the counted text stays.
std::string modelQuote(const std::string& s) {
    if (s.find(' ') == std::string::npos) return s;
    std::string quoted = s;
    if (s.front() != '"') quoted.insert(quoted.begin(), '"');
    if (s.back() != '"') quoted.push_back('"');
    return quoted;
}

std::string modelUpper(std::string s) {
    if (!s.empty()) CharUpperBuffA(&s[0], static_cast<DWORD>(s.size()));
    return s;
}

size_t nameStart(const std::string& s) {
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '\\' || s[i] == '/' || s[i] == ':') start = i + 1;
    return start;
}

std::string clampMid(const std::string& s, int from, int count) {
    long long start = from < 0 ? 0 : from;
    long long n = count < 0 ? 0 : count;
    long long len = static_cast<long long>(s.size());
    if (start > len) n = 0;
    if (start + n > len) n = len - start;
    if (n <= 0) return std::string();
    return s.substr(static_cast<size_t>(start), static_cast<size_t>(n));
}

void checkSlot(const SharedString& value, const std::string& model) {
    FUZZ_CHECK(value.length() == static_cast<int>(model.size()));
    FUZZ_CHECK(memcmp(value.data(), model.data(), model.size()) == 0);
    FUZZ_CHECK(value.data()[value.length()] == 0);
    FUZZ_CHECK(value.length() < value.capacity());
    FUZZ_CHECK(value.refCount() >= 1);
}

void run(const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    SharedString values[kSlots];
    std::string models[kSlots];
    for (int step = 0; step < 64 && !in.empty(); ++step) {
        int op = in.byte() % 16;
        int a = in.byte() % kSlots;
        int b = in.byte() % kSlots;
        SharedString& v = values[a];
        std::string& m = models[a];
        switch (op) {
            case 0: values[b] = values[a]; models[b] = models[a]; break;
            case 1: { std::string t = in.text(40); v.append(t.data(), static_cast<int>(t.size())); m += t; break; }
            case 2: { std::string t = in.text(20); t = t.substr(0, t.find('\0')); v = t.c_str(); m = t; break; }
            case 3: {
                std::string t = in.text(20);
                int at = in.byte() % 48;
                int done = v.insert(at, t.data(), static_cast<int>(t.size()));
                FUZZ_CHECK(done == static_cast<int>(t.size()));
                m.insert(std::min<size_t>(static_cast<size_t>(at), m.size()), t);
                break;
            }
            case 4: {
                int n = in.byte() % 48;
                v.setLength(n);
                if (static_cast<size_t>(n) <= m.size()) {
                    m.resize(static_cast<size_t>(n));
                } else {
                    // Extended bytes are the caller's to fill: fill them in both.
                    size_t old = m.size();
                    v.makeUnique();
                    memset(v.buffer() + old, 'x', static_cast<size_t>(n) - old);
                    m.resize(static_cast<size_t>(n), 'x');
                }
                break;
            }
            case 5: v.appendBackslash(); if (m.empty() || m.back() != '\\') m += '\\'; break;
            case 6: v.quoteIfSpaces(); m = modelQuote(m); break;
            case 7: v.makeUpper(); m = modelUpper(m); break;
            case 8: {
                int from = static_cast<int8_t>(in.byte()), count = static_cast<int8_t>(in.byte());
                values[b] = v.mid(from, count);
                models[b] = clampMid(m, from, count);
                break;
            }
            case 9: {
                int count = static_cast<int8_t>(in.byte());
                std::string r = count >= static_cast<int>(m.size()) ? m
                                : count <= 0 ? std::string() : m.substr(0, count);
                values[b] = v.left(count);
                models[b] = r;
                break;
            }
            case 10: {
                int from = in.byte() % 48;
                values[b] = v.tail(from);
                models[b] = clampMid(m, from, static_cast<int>(m.size()) - from);
                break;
            }
            case 11: values[b] = v.fileNamePart(); models[b] = m.substr(nameStart(m)); break;
            case 12: values[b] = v.folderPart(); models[b] = m.substr(0, nameStart(m)); break;
            case 13: {
                if (models[a].size() + models[b].size() > 1024) break;  // keep doubling bounded
                values[b] = SharedString::joinPath(values[a], values[b]);
                std::string j = models[a];
                if (j.empty() || j.back() != '\\') j += '\\';
                models[b] = j + models[b];
                break;
            }
            case 14: {
                SharedString oem = v.toOem();
                SharedString back = oem.toAnsi();
                FUZZ_CHECK(oem.length() == v.length() && back.length() == v.length());
                break;
            }
            case 15: {
                std::string t = in.text(8);
                t = t.substr(0, t.find('\0'));
                FUZZ_CHECK(v.equals(t.c_str()) == (m == t));
                char c = static_cast<char>(in.byte());
                int start = in.byte() % 48;
                size_t hit = static_cast<size_t>(start) < m.size() ? m.find(c, start) : std::string::npos;
                FUZZ_CHECK(v.findChar(c, start) == (hit == std::string::npos ? -1 : static_cast<int>(hit)));
                break;
            }
        }
        for (int i = 0; i < kSlots; ++i) checkSlot(values[i], models[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SharedString keepEmpty;  // the shared empty block stays out of the balance
    long blocks = standin::liveHeapBlocks();
    run(data, size);
    FUZZ_CHECK(standin::liveHeapBlocks() == blocks);
    return 0;
}
