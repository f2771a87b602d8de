// The one XML wrapper the readers use: a document, nodes and node lists with XPath selection.
// The back-ends live beside this file: xml_dom_msxml.cpp speaks to the XML DOM component
// through COM (Windows), xml_dom_libxml2.cpp uses libxml2 (native). Each object holds one
// handle whose meaning only its back-end knows; xml_dom.cpp moves handles for both.
// Patterns and attribute names are ASCII; attribute texts come out as ANSI or as UTF-16.
// Failures of the component throw XmlError.
#pragma once

#include "core/module_heap.h"
#include "core/shared_string.h"

#include <stdint.h>

struct XmlError {
    int32_t code;
};

class XmlNodeList;

// One reference to an element or a document; null when there is none.
class XmlNode {
public:
    XmlNode() = default;
    XmlNode(XmlNode&& other) noexcept;
    XmlNode& operator=(XmlNode&& other) noexcept;
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;
    ~XmlNode();

    bool isNull() const { return handle_ == nullptr; }
    void reset();

    // The first node the pattern finds, or a null node; throws when this node is null.
    XmlNode selectSingleNode(const char* xpath) const;
    // The nodes the pattern finds, possibly none; throws when this node is null.
    XmlNodeList selectNodes(const char* xpath) const;
    // The attribute's text as ANSI; false when the element lacks it. Throws on failure.
    bool attribute(const char* name, SharedString& value) const;
    // The same in UTF-16, every character kept.
    bool attribute(const char* name, WideString& value) const;

protected:
    friend class XmlNodeList;
    // Where an attribute's UTF-16 text goes, valid for the call (length 0: empty).
    typedef void (*TextSink)(void* context, const WCHAR* text, int length);
    // The back-end's part of attribute: the text in UTF-16 to sink; false when it is absent.
    bool attributeText(const char* name, TextSink sink, void* context) const;

    void* handle_ = nullptr;  // the back-end's reference to the node, released by reset
};

class XmlNodeList {
public:
    XmlNodeList() = default;
    XmlNodeList(XmlNodeList&& other) noexcept;
    XmlNodeList& operator=(XmlNodeList&& other) noexcept;
    XmlNodeList(const XmlNodeList&) = delete;
    XmlNodeList& operator=(const XmlNodeList&) = delete;
    ~XmlNodeList();

    bool isNull() const { return handle_ == nullptr; }
    void reset();
    // Both throw when the list is null or the component fails.
    int32_t length() const;
    XmlNode item(int32_t index) const;  // null node when out of range

private:
    friend class XmlNode;
    void* handle_ = nullptr;  // the back-end's reference to the list, released by reset
};

class XmlDocument : public XmlNode {
public:
    // The document object of "Msxml.DOMDocument"; false when it cannot be made.
    bool create();
    // True when the file was read and parsed completely; otherwise the document is empty.
    // The file is read whole through the file API (an empty file, or one past
    // kWholeFileCeiling, is none) and its bytes are parsed, so its name is never read as a URL.
    // The file is read alone: a document type declaration refuses it (false, empty), so no
    // DTD, entity or other file it could name is ever read.
    bool load(const char* path);
    // The same with a UTF-16 path.
    bool load(const WCHAR* path);

private:
    // Parses the bytes read (read: the file could be read); the document is empty otherwise.
    bool loadBytes(ModuleBuffer& bytes, size_t size, bool read);
};
