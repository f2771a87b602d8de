// The NT share key through the W calls, for the UTF-16 road.
#include "enumerators/registry_enumerator.h"

#include "enumerators/registry_enumerator_impl.h"

template class BasicRegistryEnumerator<WCHAR>;
template class BasicNtRegistryEnumerator<WCHAR>;
template WideString ntSharePath<WCHAR>(const WideString&);
