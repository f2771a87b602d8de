// The Unicode road's pieces of the trait, in an object of their own: a DLL of byte texts links
// none of them.
#include "plugin/core_of.h"

WideString CoreOf<WCHAR>::ascii(const char* text) {
    WideString wide;
    int length = 0;
    while (text[length]) ++length;
    wide.setLength(length);
    WCHAR* out = wide.buffer();
    for (int i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(text[i]);
    wide.releaseBuffer(length);
    return wide;
}

WideString CoreOf<WCHAR>::configFilePath(const WCHAR* moduleName) {
    WideString path = moduleName;
    path.replaceFileName(ascii("config.xml").data());
    return path;
}
