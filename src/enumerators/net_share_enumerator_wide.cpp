// The listing's texts on the UTF-16 road: taken as they are.
#include "enumerators/net_share_enumerator.h"

WideString listingText(const WCHAR* text, WCHAR*) { return text ? WideString(text) : WideString(); }
