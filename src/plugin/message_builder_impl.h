// The box builder's code for either character type;
// the layer's bytes.cpp (bytes) and wide.cpp (UTF-16) instantiate it. Not for callers.
#pragma once

#include "plugin/message_builder.h"

#include "plugin/box_lines.h"
#include "plugin/text_store.h"

#include <windows.h>

#include <string.h>

namespace {
// A formatted line is written into at most 1024 characters.
constexpr size_t kFormatBuffer = 1025;
// The lines one text of a box may take.
constexpr int kMostLinesOfText = 8;
// A line of the language file: no host draws more of it.
constexpr size_t kLineMax = 0x7fff;

// The language file is the user's to edit: a format is used only when every conversion in it
// is an integer one and it asks for no more values than are given, since a formatter would
// otherwise read a number as a text pointer or read past the values.
template <class C>
bool integersOnly(const C* format, int valueCount) {
    int conversions = 0;
    for (const C* at = format; *at; ++at) {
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

template <class C>
BasicMessageBuilder<C>::BasicMessageBuilder(BasicHost<C>& host, unsigned flags,
                                            const char* helpTopic)
    : host(host), flags(flags), helpTopic(helpTopic ? helpTopic : "") {}

template <class C>
BasicMessageBuilder<C>::~BasicMessageBuilder() {
    for (int i = 0; i < lines.size(); ++i) moduleFree(lines[i]);
}

template <class C>
void BasicMessageBuilder<C>::insertCopy(int position, const C* text, size_t length) {
    // The room first: when the copy cannot be had, the spare room is harmless.
    lines.reserveOne();
    C* copy = static_cast<C*>(moduleAlloc((length + 1) * sizeof(C)));
    if (length) memcpy(copy, text, length * sizeof(C));
    copy[length] = 0;
    lines.insert(position, copy);
}

// Each line of text before the buttons; one wider than the box's text area is broken at its
// spaces. A text takes at most kMostLinesOfText lines: the box stays on the screen.
template <class C>
void BasicMessageBuilder<C>::insertLines(const C* text, size_t length) {
    int made = 0;
    size_t start = 0;
    for (size_t i = 0; i <= length && made < kMostLinesOfText; ++i) {
        if (i < length && text[i] != '\n') continue;
        const int piece = static_cast<int>(i - start);
        if (columnsOf(text + start, piece) <= kBoxTextWidth) {
            insertCopy(lines.size() - buttonsNumber, text + start, piece);
            ++made;
        } else {
            BoxLines<C> layout;
            layout.addWords(text + start, piece);
            const BasicSharedString<C> laid = layout.finish();
            int from = 0;
            for (int at = 0; at <= laid.length() && made < kMostLinesOfText; ++at) {
                if (at < laid.length() && laid.data()[at] != '\n') continue;
                insertCopy(lines.size() - buttonsNumber, laid.data() + from, at - from);
                ++made;
                from = at + 1;
            }
        }
        start = i + 1;
    }
}

template <class C>
void BasicMessageBuilder<C>::addLine(int message) {
    const C* text = host.message(message);
    insertLines(text, textLength(text, kLineMax));
}

template <class C>
void BasicMessageBuilder<C>::addText(const C* text) {
    insertLines(text, cutLength(text, host.textLimits().boxLine));
}

template <class C>
void BasicMessageBuilder<C>::addFormattedLine(int message, int valueCount, ...) {
    va_list values;
    va_start(values, valueCount);
    addFormattedLineV(message, valueCount, values);
    va_end(values);
}

template <class C>
void BasicMessageBuilder<C>::addFormattedLineV(int message, int valueCount, va_list values) {
    const C* format = host.message(message);
    if (!takesIntegers(format, valueCount)) {
        insertLines(format, cutLength(format, host.textLimits().boxLine));
        return;
    }
    ModuleBuffer buffer(kFormatBuffer * sizeof(C));
    C* out = buffer.as<C>();
    formatIntegers(out, format, valueCount, values);
    insertLines(out, cutLength(out, host.textLimits().boxLine));
}

template <class C>
int BasicMessageBuilder<C>::addButton(int message) {
    const C* text = host.message(message);
    insertCopy(lines.size(), text, textLength(text, kLineMax));
    return buttonsNumber++;
}

template <class C>
int BasicMessageBuilder<C>::show() {
    BasicBoxSpec<C> box;
    box.flags = flags;
    box.helpTopic = helpTopic;
    box.lines = lines.data();
    box.lineCount = lines.size();
    box.buttonCount = buttonsNumber;
    return host.messageBox(box);
}
