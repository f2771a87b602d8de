// The byte road's instances of every template of enumerators/, made here alone: the headers declare
// them extern, so no other file instantiates them.
#include "enumerators/registry_enumerator.h"
#include "enumerators/xml_share_enumerator.h"

#include "enumerators/registry_enumerator_impl.h"
#include "enumerators/xml_share_enumerator_impl.h"

template class BasicRegistryEnumerator<char>;
template class BasicNtRegistryEnumerator<char>;
template SharedString ntSharePath<char>(const SharedString&);
template class BasicXmlShareEnumerator<char>;
