#include "core/code_page_text.h"

#include <windows.h>

static_assert(kAnsiText == CP_ACP && kOemText == CP_OEMCP, "the platform's code page names");

namespace {

bool isLead(char byte, unsigned codePage) {
    const unsigned char value = static_cast<unsigned char>(byte);
    return value >= 0x80 && IsDBCSLeadByteEx(codePage, value);
}

}  // namespace

int nextCharIn(const char* text, int length, int at, unsigned codePage) {
    return at + 1 < length && isLead(text[at], codePage) ? at + 2 : at + 1;
}

int findBackslashIn(const char* text, int length, int from, unsigned codePage) {
    for (int i = from < 0 ? 0 : from; i < length; i = nextCharIn(text, length, i, codePage))
        if (text[i] == '\\') return i;
    return -1;
}

int lastBackslashIn(const char* text, int length, unsigned codePage) {
    int last = -1;
    for (int i = 0; i < length; i = nextCharIn(text, length, i, codePage))
        if (text[i] == '\\') last = i;
    return last;
}

int fileNameStartIn(const char* text, int length, unsigned codePage) {
    int start = 0;
    for (int i = 0; i < length; i = nextCharIn(text, length, i, codePage)) {
        const char c = text[i];
        if (c == '\\' || c == '/' || c == ':') start = i + 1;
    }
    return start;
}

bool endsWithBackslashIn(const char* text, int length, unsigned codePage) {
    if (length <= 0 || text[length - 1] != '\\') return false;
    // A byte that is no lead byte ends a character, so the run of lead bytes before the last
    // byte pairs up from its start: an odd run makes the backslash a trail byte.
    int leads = 0;
    while (leads < length - 1 && isLead(text[length - 2 - leads], codePage)) ++leads;
    return leads % 2 == 0;
}
