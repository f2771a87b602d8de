// Reading config.xml's profiles into the profile list: ANSI texts made OEM on the byte road,
// UTF-16 texts as they are on the other.
#pragma once

#include "core/xml/xml_dom.h"
#include "profiles/profile.h"

// Appends the file's profiles and gives back the default computer name for them: the file's
// own where it names one, else defaultComputerName. A broken file leaves the profiles read so
// far; only a refused allocation is thrown (OutOfMemory).
template <class C>
BasicSharedString<C> readProfileFile(BasicProfileList<C>& list,
                                     const BasicSharedString<C>& defaultComputerName,
                                     const C* path);
// Reads one profile element and appends it, defaultComputerName where it names no computer;
// throws when a needed attribute is missing.
template <class C>
void readProfile(BasicProfileList<C>& list, const BasicSharedString<C>& defaultComputerName,
                 const XmlNode& element, int32_t elementIndex);

extern template SharedString readProfileFile<char>(ProfileList&, const SharedString&,
                                                   const char*);
extern template WideString readProfileFile<WCHAR>(WideProfileList&, const WideString&,
                                                  const WCHAR*);
extern template void readProfile<char>(ProfileList&, const SharedString&, const XmlNode&, int32_t);
extern template void readProfile<WCHAR>(WideProfileList&, const WideString&, const XmlNode&,
                                        int32_t);
