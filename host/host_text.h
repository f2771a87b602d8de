// Texts as the host double handles them, shared by the language-file reader, the help-file
// reader and the faces: conversions between this machine's code pages and UTF-16, the text of
// a host file read as the host reads it, and printf into a text of any length.
#pragma once

#include <windows.h>

#include <stdarg.h>

#include <string>

// Texts between a code page of this machine (CP_OEMCP, CP_ACP, CP_UTF8) and UTF-16, as the
// system converts them; decodeUtf8 is toUtf16(CP_UTF8, ...).
std::u16string toUtf16(UINT codePage, const std::string& bytes);
std::string fromUtf16(UINT codePage, const std::u16string& text);
std::u16string decodeUtf8(const std::string& bytes);

// A language or help file's bytes as the host reads them: after a byte-order mark (UTF-8 or
// UTF-16LE) converted to OEM, else the OEM bytes as they are. bom (may be null) names the
// mark: "", "UTF-8" or "UTF-16LE".
std::string hostFileText(const std::string& raw, std::string* bom);

// printf into a text of any length.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string formatV(const char* fmt, va_list args);
