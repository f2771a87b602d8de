#include "plugin/message_builder.h"

#include <windows.h>

#include <string.h>

namespace {
// wvsprintfA writes at most 1024 characters; a box line keeps at most 255 of them.
constexpr size_t kFormatBuffer = 1025;
constexpr size_t kFormattedLineMax = 255;

// The language file is the user's to edit: a format is used only when every conversion in it
// is an integer one and it asks for no more values than are given, since wvsprintfA would
// otherwise read a number as a text pointer or read past the values.
bool takesIntegers(const char* format, int valueCount) {
    int conversions = 0;
    for (const char* at = format; *at; ++at) {
        if (*at != '%') continue;
        ++at;
        if (*at == '%') continue;
        while (*at == '-' || *at == '#' || *at == '0' || *at == '+' || *at == ' ') ++at;
        while (*at >= '0' && *at <= '9') ++at;
        if (*at == '.') {
            ++at;
            while (*at >= '0' && *at <= '9') ++at;
        }
        if (*at == 'l' || *at == 'h') ++at;
        if (*at != 'd' && *at != 'i' && *at != 'u' && *at != 'x' && *at != 'X') return false;
        ++conversions;
    }
    return conversions <= valueCount;
}
}  // namespace

MessageBuilder::MessageBuilder(Host& host, DWORD flags, const char* helpTopic)
    : host(host), flags(flags), helpTopic(helpTopic) {}

MessageBuilder::~MessageBuilder() {
    for (int i = 0; i < lines.size(); ++i) moduleFree(lines[i]);
}

void MessageBuilder::insertCopy(int position, const char* text, size_t length) {
    // The room first: when the copy cannot be had, the spare room is harmless.
    lines.reserveOne();
    char* copy = static_cast<char*>(moduleAlloc(length + 1));
    if (length) memcpy(copy, text, length);
    lines.insert(position, copy);
}

void MessageBuilder::addLine(int message) {
    const char* text = host.message(message);
    insertCopy(lines.size() - buttonsNumber, text, strlen(text));
}

void MessageBuilder::addText(const char* text) {
    insertCopy(lines.size() - buttonsNumber, text, strnlen(text, kFormattedLineMax));
}

void MessageBuilder::addFormattedLine(int message, int valueCount, ...) {
    va_list values;
    va_start(values, valueCount);
    addFormattedLineV(message, valueCount, values);
    va_end(values);
}

void MessageBuilder::addFormattedLineV(int message, int valueCount, va_list values) {
    const char* format = host.message(message);
    if (!takesIntegers(format, valueCount)) {
        insertCopy(lines.size() - buttonsNumber, format, strnlen(format, kFormattedLineMax));
        return;
    }
    ModuleBuffer buffer(kFormatBuffer);
    wvsprintfA(buffer.as<char>(), format, values);
    insertCopy(lines.size() - buttonsNumber, buffer.as<char>(),
               strnlen(buffer.as<char>(), kFormattedLineMax));
}

int MessageBuilder::addButton(int message) {
    const char* text = host.message(message);
    insertCopy(lines.size(), text, strlen(text));
    return buttonsNumber++;
}

int MessageBuilder::show() {
    return host.messageBox(flags, helpTopic.data(), lines.data(), lines.size(), buttonsNumber);
}
