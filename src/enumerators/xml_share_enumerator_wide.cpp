// The profile file's shares in UTF-16, for the UTF-16 road.
#include "enumerators/xml_share_enumerator.h"

#include "enumerators/xml_share_enumerator_impl.h"

template class BasicXmlShareEnumerator<WCHAR>;
