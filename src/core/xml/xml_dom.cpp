// What the two XML back-ends share: handles that move; each back-end's reset releases them.
#include "core/xml/xml_dom.h"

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
