// The UTF-16 instances, in an object of their own: a DLL of byte texts links none of them.
#include "plugin/message_builder_impl.h"

namespace {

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

bool formatIntegers(WCHAR* out, const WCHAR* format, int valueCount, va_list values) {
    if (!takesIntegers(format, valueCount)) return false;
    WideFormatter(out).run(format, values);
    return true;
}

bool takesIntegers(const WCHAR* format, int valueCount) { return integersOnly<WCHAR>(format, valueCount); }

template class BasicMessageBuilder<WCHAR>;
