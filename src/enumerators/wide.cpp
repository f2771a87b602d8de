// The UTF-16 road's instances of every template of enumerators/, made here alone: the headers
// declare them extern, so no other file instantiates them.
#include "enumerators/net_share_enumerator.h"
#include "enumerators/registry_enumerator.h"
#include "enumerators/xml_share_enumerator.h"

#include "enumerators/registry_enumerator_impl.h"
#include "enumerators/xml_share_enumerator_impl.h"

// The listing's texts on the UTF-16 road: taken as they are.
WideString listingText(const WCHAR* text, WCHAR*) { return text ? WideString(text) : WideString(); }

template class BasicRegistryEnumerator<WCHAR>;
template class BasicNtRegistryEnumerator<WCHAR>;
template WideString ntSharePath<WCHAR>(const WideString&);
template class BasicXmlShareEnumerator<WCHAR>;
