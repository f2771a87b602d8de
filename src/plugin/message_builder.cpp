#include "plugin/message_builder_impl.h"

bool formatIntegers(char* out, const char* format, int valueCount, va_list values) {
    if (!takesIntegers(format, valueCount)) return false;
    wvsprintfA(out, format, values);
    return true;
}

// A format the formatter refuses costs no buffer.
bool takesIntegers(const char* format, int valueCount) { return integersOnly<char>(format, valueCount); }
