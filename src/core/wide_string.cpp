// The UTF-16 text's code.
#include "core/shared_string.h"

#include "core/shared_string_impl.h"

#include <windows.h>

WideStringBlock* sharedWideEmpty() { return emptyBlockOf<WCHAR>(); }

template class BasicSharedString<WCHAR>;
