// What the areas of the stand-in share among themselves; not for tests or the module.
#pragma once

#include <windows.h>

#include <string>

namespace standin_internal {

extern const char16_t kCp866ToUnicode[256];
extern const char16_t kCp1251ToUnicode[256];
extern const char16_t kCp437ToUnicode[256];
extern const char16_t kCp1252ToUnicode[256];
extern const unsigned char kCp866Upper[256];
extern const unsigned char kCp1251Upper[256];
extern const unsigned char kCp437Upper[256];
extern const unsigned char kCp1252Upper[256];
extern const char16_t kCp932ToUnicode[256];
extern const unsigned char kCp932Upper[256];
extern const unsigned char kCp932LeadIndex[256];
extern const unsigned char kCp932FirstTrail;
extern const unsigned char kCp932LastTrail;
extern const char16_t kCp932Default;
extern const char16_t kCp932Pairs[];
extern const unsigned short kCp932UpperPairs[][2];
extern const int kCp932UpperPairCount;

// Upper-case of one byte in the ANSI code page, as CharUpperBuffA does it (single bytes).
unsigned char upperAnsi(unsigned char byte);
// UTF-16 text in the ANSI code page, '?' for what it cannot hold.
std::string toAnsi(const char16_t* text, size_t length);
// ANSI text in UTF-16.
std::u16string fromAnsi(const char* text, size_t length);
// UTF-16 text in UTF-8 (a lone surrogate as U+FFFD), as the file system the tests run on names.
std::string toUtf8(const char16_t* text, size_t length);
// Upper-case of one UTF-16 unit, as CharUpperBuffW does it: Latin (Basic, Latin-1,
// Extended-A), Greek, Cyrillic and the full-width Latin letters; every other unit stays.
char16_t upperWide(char16_t unit);
// Length of a zero-terminated UTF-16 text.
size_t wideLength(const char16_t* text);

// Each area back to a fresh machine; standin::reset calls them all.
void resetCodePages();
void resetSystem();
void resetRegistry();
void resetClipboard();
void resetLibraries();
void resetCom();
void resetFiles();
void resetHeapFaults();

// Stops the test run on a misuse that would crash or corrupt a real process.
[[noreturn]] void fatal(const char* what);

}  // namespace standin_internal
