// Characters of texts in code pages that may hold double-byte characters (932, 936, 949, 950):
// there a trail byte can be 0x5C, so a backslash is only a backslash where a character begins.
// Bytes below 0x80 are never lead bytes, so texts made of them alone cost one test a byte.
// The UTF-16 overloads take the same code page and ignore it: a backslash unit is always a
// backslash, as no surrogate is below 0xD800.
#pragma once

#include <windows.h>

// The code page a text is in, by the names the platform's calls take (CP_ACP, CP_OEMCP).
constexpr unsigned kAnsiText = 0;
constexpr unsigned kOemText = 1;

// Where the character after the one at `at` begins (at < length).
int nextCharIn(const char* text, int length, int at, unsigned codePage);
// The first backslash at or after from (where a character begins); -1 when none.
int findBackslashIn(const char* text, int length, int from, unsigned codePage);
// The last backslash of the text; -1 when none.
int lastBackslashIn(const char* text, int length, unsigned codePage);
// Where the file name begins: after the last backslash, slash or colon; 0 when none.
int fileNameStartIn(const char* text, int length, unsigned codePage);
// True when the text's last character is a backslash.
bool endsWithBackslashIn(const char* text, int length, unsigned codePage);

int nextCharIn(const WCHAR* text, int length, int at, unsigned codePage);
int findBackslashIn(const WCHAR* text, int length, int from, unsigned codePage);
int lastBackslashIn(const WCHAR* text, int length, unsigned codePage);
int fileNameStartIn(const WCHAR* text, int length, unsigned codePage);
bool endsWithBackslashIn(const WCHAR* text, int length, unsigned codePage);
