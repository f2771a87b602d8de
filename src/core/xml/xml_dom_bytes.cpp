// The XML wrapper's byte texts and paths (ANSI attributes, a path in the file API's code page),
// in a file of their own so that a DLL of UTF-16 texts alone does not carry them.
#include "core/whole_file.h"
#include "core/xml/xml_dom.h"

#include <windows.h>

namespace {

const int32_t kFailure = static_cast<int32_t>(0x80004005u);
const int32_t kNullNode = static_cast<int32_t>(0x80004003u);  // use of a node that is none

// An attribute's UTF-16 text as ANSI, as the platform converts it.
void toAnsi(void* context, const WCHAR* wide, int wideLength) {
    SharedString& value = *static_cast<SharedString*>(context);
    if (!wide || wideLength == 0) {
        value = SharedString();
        return;
    }
    int ansiLength = WideCharToMultiByte(CP_ACP, 0, wide, wideLength, nullptr, 0, nullptr, nullptr);
    if (ansiLength <= 0) throw XmlError{kFailure};
    SharedString text(nullptr, ansiLength);
    WideCharToMultiByte(CP_ACP, 0, wide, wideLength, text.buffer(), ansiLength, nullptr, nullptr);
    text.releaseBuffer(ansiLength);
    value = text;
}

}  // namespace

bool XmlNode::attribute(const char* name, SharedString& value) const {
    return attributeText(name, toAnsi, &value);
}

bool XmlDocument::load(const char* path) {
    if (!handle_) throw XmlError{kNullNode};
    ModuleBuffer bytes;
    size_t size = 0;
    bool read = readWholeFile(path, kWholeFileCeiling, bytes, size);
    return loadBytes(bytes, size, read);
}
