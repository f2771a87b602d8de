// The XML wrapper's UTF-16 texts and paths, in a file of their own so that a DLL of byte texts
// alone does not carry them.
#include "core/whole_file.h"
#include "core/xml/xml_dom.h"

namespace {

const int32_t kNullNode = static_cast<int32_t>(0x80004003u);  // use of a node that is none

void toWide(void* context, const WCHAR* wide, int length) {
    WideString& value = *static_cast<WideString*>(context);
    value = wide && length > 0 ? WideString(wide, length) : WideString();
}

}  // namespace

bool XmlNode::attribute(const char* name, WideString& value) const {
    return attributeText(name, toWide, &value);
}

bool XmlDocument::load(const WCHAR* path) {
    if (!handle_) throw XmlError{kNullNode};
    ModuleBuffer bytes;
    size_t size = 0;
    bool read = readWholeFile(path, kWholeFileCeiling, bytes, size);
    return loadBytes(bytes, size, read);
}
