// The UTF-16 instances, in an object of their own: a DLL of byte texts links none of them.
#include "plugin/message_builder_impl.h"

namespace {

// The conversions integersOnly lets through, as the platform's wvsprintfA writes them.
class WideFormatter {
public:
    explicit WideFormatter(WCHAR* out) : out_(out) {}
    void put(WCHAR c) {
        if (length_ < kFormatBuffer - 2) out_[length_++] = c;  // 1023 and the zero, as wvsprintfA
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
            // The platform's formatter knows the flags - 0 # alone: any other character in the
            // type's place is written as it stands, and no value is taken for it.
            bool left = false, zero = false, alternate = false;
            for (;; ++at) {
                if (*at == '-') left = true;
                else if (*at == '0') zero = true;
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
            if (!*at) break;
            bool integer = *at == 'd' || *at == 'i' || *at == 'u' || *at == 'x' || *at == 'X';
            conversion(*at, integer ? va_arg(values, int) : 0, integer, left, zero, alternate,
                       width, precision);
        }
        out_[length_] = 0;
    }

private:
    void conversion(WCHAR kind, int value, bool integer, bool left, bool zero, bool alternate,
                    int width, int precision) {
        WCHAR field[48];
        int count = 0;
        const char* prefix = "";
        if (integer) {
            bool isSigned = kind == 'd' || kind == 'i';
            unsigned base = kind == 'x' || kind == 'X' ? 16 : 10;
            const char* digitsOf = kind == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
            unsigned magnitude = static_cast<unsigned>(value);
            if (isSigned && value < 0) {
                prefix = "-";
                magnitude = 0u - magnitude;
            }
            char digits[12];
            int length = 0;
            do {
                digits[length++] = digitsOf[magnitude % base];
                magnitude /= base;
            } while (magnitude);
            for (int i = length; i < precision && count < 32; ++i) field[count++] = '0';
            while (length) field[count++] = digits[--length];
            if (alternate && base == 16) prefix = kind == 'X' ? "0X" : "0x";
        } else {
            field[count++] = kind;
        }
        int used = static_cast<int>(strlen(prefix)) + count;
        int pad = width > used ? width - used : 0;
        if (!left && !(zero && integer))
            for (int i = 0; i < pad; ++i) put(' ');
        for (const char* p = prefix; *p; ++p) put(*p);
        if (!left && zero && integer)
            for (int i = 0; i < pad; ++i) put('0');
        for (int i = 0; i < count; ++i) put(field[i]);
        if (left)
            for (int i = 0; i < pad; ++i) put(' ');
    }

    WCHAR* out_;
    size_t length_ = 0;
};

}  // namespace

bool formatIntegers(WCHAR* out, const WCHAR* format, int valueCount, va_list values) {
    if (!takesIntegers(format, valueCount)) return false;
    WideFormatter(out).run(format, values);
    return true;
}

bool takesIntegers(const WCHAR* format, int valueCount) { return integersOnly<WCHAR>(format, valueCount); }
