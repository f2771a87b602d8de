#include "functions/path_converter.h"

#include "functions/path_converter_impl.h"

template class BasicPathConverter<char>;
template void appendByProfile<char>(const BasicProfile<char>&, const NetworkPath&,
                                    const SharedString&, SharedString&);
