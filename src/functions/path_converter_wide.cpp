// The converter of the UTF-16 road.
#include "functions/path_converter.h"

#include "functions/path_converter_impl.h"

template class BasicPathConverter<WCHAR>;
template void appendByProfile<WCHAR>(const BasicProfile<WCHAR>&, const WideNetworkPath&,
                                     const WideString&, WideString&);
