// What the two XML components share: handles that move and release their references.
#include "core/xml_dom.h"

XmlNode::XmlNode(XmlNode&& other) noexcept : node_(other.node_), owner_(other.owner_) {
    other.node_ = nullptr;
    other.owner_ = nullptr;
}

XmlNode& XmlNode::operator=(XmlNode&& other) noexcept {
    if (this != &other) {
        reset();
        node_ = other.node_;
        owner_ = other.owner_;
        other.node_ = nullptr;
        other.owner_ = nullptr;
    }
    return *this;
}

XmlNode::~XmlNode() { reset(); }

XmlNodeList::XmlNodeList(XmlNodeList&& other) noexcept : list_(other.list_), owner_(other.owner_) {
    other.list_ = nullptr;
    other.owner_ = nullptr;
}

XmlNodeList& XmlNodeList::operator=(XmlNodeList&& other) noexcept {
    if (this != &other) {
        reset();
        list_ = other.list_;
        owner_ = other.owner_;
        other.list_ = nullptr;
        other.owner_ = nullptr;
    }
    return *this;
}

XmlNodeList::~XmlNodeList() { reset(); }
