#include "plugin/message_builder.h"

#include "plugin/text_store.h"

#include <windows.h>

#include <string.h>

namespace {
// A formatted line is written into at most 1024 characters; a box line keeps at most 255.
constexpr size_t kFormatBuffer = 1025;
constexpr size_t kFormattedLineMax = 255;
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

// The integer conversions integersOnly lets through, as wvsprintf writes them.
class WideFormatter {
public:
    explicit WideFormatter(WCHAR* out) : out_(out) {}
    void put(WCHAR c) {
        if (length_ < kFormatBuffer - 1) out_[length_++] = c;
    }
    void run(const WCHAR* format, va_list values) {
        for (const WCHAR* at = format; *at; ++at) {
            if (*at != '%') {
                put(*at);
                continue;
            }
            ++at;
            if (*at == '%') {
                put('%');
                continue;
            }
            bool left = false, zero = false, plus = false, space = false, alternate = false;
            for (;; ++at) {
                if (*at == '-') left = true;
                else if (*at == '0') zero = true;
                else if (*at == '+') plus = true;
                else if (*at == ' ') space = true;
                else if (*at == '#') alternate = true;
                else break;
            }
            int width = 0, precision = -1;
            while (*at >= '0' && *at <= '9') width = width * 10 + (*at++ - '0');
            if (*at == '.') {
                ++at;
                precision = 0;
                while (*at >= '0' && *at <= '9') precision = precision * 10 + (*at++ - '0');
            }
            if (*at == 'l' || *at == 'h') ++at;
            conversion(*at, va_arg(values, int), left, zero, plus, space, alternate, width,
                       precision);
        }
        out_[length_] = 0;
    }

private:
    void conversion(WCHAR kind, int value, bool left, bool zero, bool plus, bool space,
                    bool alternate, int width, int precision) {
        bool isSigned = kind == 'd' || kind == 'i';
        unsigned base = kind == 'x' || kind == 'X' ? 16 : 10;
        const char* digitsOf = kind == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
        unsigned magnitude = static_cast<unsigned>(value);
        char sign = 0;
        if (isSigned && value < 0) {
            sign = '-';
            magnitude = 0u - magnitude;
        } else if (isSigned && plus) {
            sign = '+';
        } else if (isSigned && space) {
            sign = ' ';
        }
        char digits[12];
        int count = 0;
        do {
            digits[count++] = digitsOf[magnitude % base];
            magnitude /= base;
        } while (magnitude);
        int leading = precision > count ? precision - count : 0;
        const char* prefix = alternate && base == 16 && value != 0 ? (kind == 'X' ? "0X" : "0x") : "";
        int body = (sign ? 1 : 0) + static_cast<int>(strlen(prefix)) + leading + count;
        int pad = width > body ? width - body : 0;
        if (!left && !zero)
            for (int i = 0; i < pad; ++i) put(' ');
        if (sign) put(sign);
        for (const char* p = prefix; *p; ++p) put(*p);
        if (!left && zero)
            for (int i = 0; i < pad; ++i) put('0');
        for (int i = 0; i < leading; ++i) put('0');
        while (count) put(digits[--count]);
        if (left)
            for (int i = 0; i < pad; ++i) put(' ');
    }

    WCHAR* out_;
    size_t length_ = 0;
};

}  // namespace

bool formatIntegers(char* out, const char* format, int valueCount, va_list values) {
    if (!takesIntegers(format, valueCount)) return false;
    wvsprintfA(out, format, values);
    return true;
}

bool formatIntegers(WCHAR* out, const WCHAR* format, int valueCount, va_list values) {
    if (!takesIntegers(format, valueCount)) return false;
    WideFormatter(out).run(format, values);
    return true;
}

// A format the formatter refuses costs no buffer.
bool takesIntegers(const char* format, int valueCount) { return integersOnly<char>(format, valueCount); }
bool takesIntegers(const WCHAR* format, int valueCount) { return integersOnly<WCHAR>(format, valueCount); }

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

template <class C>
void BasicMessageBuilder<C>::addLine(int message) {
    const C* text = host.message(message);
    insertCopy(lines.size() - buttonsNumber, text, textLength(text, kLineMax));
}

template <class C>
void BasicMessageBuilder<C>::addText(const C* text) {
    insertCopy(lines.size() - buttonsNumber, text, textLength(text, kFormattedLineMax));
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
        insertCopy(lines.size() - buttonsNumber, format, textLength(format, kFormattedLineMax));
        return;
    }
    ModuleBuffer buffer(kFormatBuffer * sizeof(C));
    C* out = buffer.as<C>();
    formatIntegers(out, format, valueCount, values);
    insertCopy(lines.size() - buttonsNumber, out, textLength(out, kFormattedLineMax));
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

template class BasicMessageBuilder<char>;
template class BasicMessageBuilder<WCHAR>;
