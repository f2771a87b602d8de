#include "profiles/profile_file.h"

#include "profiles/profile_impl.h"

template SharedString readProfileFile<char>(ProfileList&, const SharedString&, const char*);
template void readProfile<char>(ProfileList&, const SharedString&, const XmlNode&, int32_t);
