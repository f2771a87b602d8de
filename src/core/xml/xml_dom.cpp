// What the two XML back-ends share: handles that move; each back-end's reset releases them.
#include "core/xml/xml_dom.h"

#include <windows.h>

namespace {

const int32_t kFailure = static_cast<int32_t>(0x80004005u);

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

XmlNode::XmlNode(XmlNode&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }

XmlNode& XmlNode::operator=(XmlNode&& other) noexcept {
    if (this != &other) {
        reset();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

XmlNode::~XmlNode() { reset(); }

XmlNodeList::XmlNodeList(XmlNodeList&& other) noexcept : handle_(other.handle_) {
    other.handle_ = nullptr;
}

XmlNodeList& XmlNodeList::operator=(XmlNodeList&& other) noexcept {
    if (this != &other) {
        reset();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

XmlNodeList::~XmlNodeList() { reset(); }
