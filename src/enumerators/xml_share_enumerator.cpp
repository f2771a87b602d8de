#include "enumerators/xml_share_enumerator.h"

#include "enumerators/xml_share_enumerator_impl.h"

template class BasicXmlShareEnumerator<char>;
