// The module's text against a plain string model, with copies shared between slots so that
// every write must leave the other holders' texts alone; each input drives the byte text, then
// the UTF-16 one (whose units include surrogates, one of them ending in the byte 0x5C).
#include "../common/text_conversion.h"
#include "core/shared_string.h"
#include "fuzz_support.h"

#include <standin/control.h>
#include <windows.h>

#include <string.h>

#include <string>
#include <type_traits>

namespace {

constexpr int kSlots = 4;

template <class C>
using Model = std::basic_string<C>;

// True when every surrogate of the text is in a pair.
bool pairedSurrogates(const std::u16string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        if (s[i] >= 0xD800 && s[i] <= 0xDFFF) return false;
    }
    return true;
}

// Quoted when it holds a space: a double quote before it unless its first byte is one, and
// after it unless its last byte is one. Every byte of the counted text stays.
template <class C>
Model<C> modelQuote(const Model<C>& s) {
    if (s.find(' ') == Model<C>::npos) return s;
    Model<C> quoted = s;
    if (s.front() != '"') quoted.insert(quoted.begin(), '"');
    if (s.back() != '"') quoted.push_back('"');
    return quoted;
}

std::string modelUpper(std::string s) {
    if (!s.empty()) CharUpperBuffA(&s[0], static_cast<DWORD>(s.size()));
    return s;
}
std::u16string modelUpper(std::u16string s) {
    if (!s.empty()) CharUpperBuffW(&s[0], static_cast<DWORD>(s.size()));
    return s;
}

template <class C>
size_t nameStart(const Model<C>& s) {
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '\\' || s[i] == '/' || s[i] == ':') start = i + 1;
    return start;
}

template <class C>
Model<C> clampMid(const Model<C>& s, int from, int count) {
    long long start = from < 0 ? 0 : from;
    long long n = count < 0 ? 0 : count;
    long long len = static_cast<long long>(s.size());
    if (start > len) n = 0;
    if (start + n > len) n = len - start;
    if (n <= 0) return Model<C>();
    return s.substr(static_cast<size_t>(start), static_cast<size_t>(n));
}

template <class C>
void checkSlot(const BasicSharedString<C>& value, const Model<C>& model) {
    FUZZ_CHECK(value.length() == static_cast<int>(model.size()));
    FUZZ_CHECK(memcmp(value.data(), model.data(), model.size() * sizeof(C)) == 0);
    FUZZ_CHECK(value.data()[value.length()] == 0);
    FUZZ_CHECK(value.length() < value.capacity());
    FUZZ_CHECK(value.refCount() >= 1);
}

template <class C>
void run(const uint8_t* data, size_t size) {
    typedef BasicSharedString<C> S;
    ByteReader in(data, size);
    S values[kSlots];
    Model<C> models[kSlots];
    for (int step = 0; step < 64 && !in.empty(); ++step) {
        int op = in.byte() % 16;
        int a = in.byte() % kSlots;
        int b = in.byte() % kSlots;
        S& v = values[a];
        Model<C>& m = models[a];
        switch (op) {
            case 0: values[b] = values[a]; models[b] = models[a]; break;
            case 1: { Model<C> t = unitsOf<C>(in.text(40)); v.append(t.data(), static_cast<int>(t.size())); m += t; break; }
            case 2: { Model<C> t = unitsOf<C>(in.text(20)); t = t.substr(0, t.find(C(0))); v = t.c_str(); m = t; break; }
            case 3: {
                Model<C> t = unitsOf<C>(in.text(20));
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
                    for (size_t i = old; i < static_cast<size_t>(n); ++i) v.buffer()[i] = 'x';
                    m.resize(static_cast<size_t>(n), 'x');
                }
                break;
            }
            case 5: v.appendBackslash(); if (m.empty() || m.back() != '\\') m += '\\'; break;
            case 6: v.quoteIfSpaces(); m = modelQuote<C>(m); break;
            case 7: v.makeUpper(); m = modelUpper(m); break;
            case 8: {
                int from = static_cast<int8_t>(in.byte()), count = static_cast<int8_t>(in.byte());
                values[b] = v.mid(from, count);
                models[b] = clampMid<C>(m, from, count);
                break;
            }
            case 9: {
                int count = static_cast<int8_t>(in.byte());
                Model<C> r = count >= static_cast<int>(m.size()) ? m
                             : count <= 0 ? Model<C>() : m.substr(0, count);
                values[b] = v.left(count);
                models[b] = r;
                break;
            }
            case 10: {
                int from = in.byte() % 48;
                values[b] = v.tail(from);
                models[b] = clampMid<C>(m, from, static_cast<int>(m.size()) - from);
                break;
            }
            case 11: values[b] = v.fileNamePart(); models[b] = m.substr(nameStart<C>(m)); break;
            case 12: values[b] = v.folderPart(); models[b] = m.substr(0, nameStart<C>(m)); break;
            case 13: {
                if (models[a].size() + models[b].size() > 1024) break;  // keep doubling bounded
                values[b] = S::joinPath(values[a], values[b]);
                Model<C> j = models[a];
                if (j.empty() || j.back() != '\\') j += '\\';
                models[b] = j + models[b];
                break;
            }
            case 14: {
                if constexpr (std::is_same<C, char>::value) {
                    SharedString oem = v.toOem();
                    SharedString back = oem.toAnsi();
                    FUZZ_CHECK(oem.length() == v.length() && back.length() == v.length());
                } else {
                    // UTF-8 holds every text whose surrogates are paired, zeros included.
                    WideString back = widen(narrow(v, CP_UTF8), CP_UTF8);
                    if (pairedSurrogates(m)) FUZZ_CHECK(back.length() == v.length() &&
                                                        memcmp(back.data(), m.data(), m.size() * 2) == 0);
                }
                break;
            }
            case 15: {
                Model<C> t = unitsOf<C>(in.text(8));
                t = t.substr(0, t.find(C(0)));
                FUZZ_CHECK(v.equals(t.c_str()) == (m == t));
                C c = unitsOf<C>(std::string(1, static_cast<char>(in.byte())))[0];
                int start = in.byte() % 48;
                size_t hit = static_cast<size_t>(start) < m.size() ? m.find(c, start) : Model<C>::npos;
                FUZZ_CHECK(v.findChar(c, start) == (hit == Model<C>::npos ? -1 : static_cast<int>(hit)));
                break;
            }
        }
        for (int i = 0; i < kSlots; ++i) checkSlot<C>(values[i], models[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SharedString keepEmpty;  // the shared empty blocks stay out of the balance
    static WideString keepWideEmpty;
    long blocks = standin::liveHeapBlocks();
    run<char>(data, size);
    run<WCHAR>(data, size);
    FUZZ_CHECK(standin::liveHeapBlocks() == blocks);
    return 0;
}
