// The XML wrapper over the XML DOM component, reached through COM. The caller owns COM's
// initialisation; every interface is released as soon as the reading that needs it is done.
#include "core/xml/xml_dom.h"

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <msxml2.h>

namespace {

const int32_t kNullNode = static_cast<int32_t>(E_POINTER);

// IXMLDOMDocument2, for the second-level properties; its IID as the XML DOM documents it.
const IID kIidXmlDomDocument2 = {0x2933BF95, 0x7B36, 0x11D2,
                                 {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

void check(HRESULT result) {
    if (FAILED(result)) throw XmlError{static_cast<int32_t>(result)};
}

// An ANSI text as the BSTR the component takes; freed on leaving the scope.
class AnsiBstr {
public:
    explicit AnsiBstr(const char* text) {
        int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        if (length <= 0) throw XmlError{static_cast<int32_t>(E_INVALIDARG)};
        bstr_ = SysAllocStringLen(nullptr, length - 1);
        if (!bstr_) throw XmlError{static_cast<int32_t>(E_OUTOFMEMORY)};
        MultiByteToWideChar(CP_ACP, 0, text, -1, bstr_, length);
    }
    AnsiBstr(const AnsiBstr&) = delete;
    AnsiBstr& operator=(const AnsiBstr&) = delete;
    ~AnsiBstr() { SysFreeString(bstr_); }
    BSTR get() const { return bstr_; }

private:
    BSTR bstr_ = nullptr;
};

// Releases the interface on leaving the scope.
template <class T>
class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (p) p->Release();
    }
    T* p = nullptr;
};

// Clears the variant on leaving the scope.
class Variant {
public:
    Variant() { VariantInit(&v); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { VariantClear(&v); }
    VARIANT v;
};

SharedString wideToAnsi(const WCHAR* wide, int wideLength) {
    if (!wide || wideLength == 0) return SharedString();
    int ansiLength = WideCharToMultiByte(CP_ACP, 0, wide, wideLength, nullptr, 0, nullptr, nullptr);
    if (ansiLength <= 0) throw XmlError{static_cast<int32_t>(E_FAIL)};
    SharedString text(nullptr, ansiLength);
    WideCharToMultiByte(CP_ACP, 0, wide, wideLength, text.buffer(), ansiLength, nullptr, nullptr);
    text.releaseBuffer(ansiLength);
    return text;
}

// A node's handle is its IXMLDOMNode, a list's its IXMLDOMNodeList, each holding one reference;
// the component keeps the document alive for them.
IXMLDOMNode* asNode(void* handle) { return static_cast<IXMLDOMNode*>(handle); }
IXMLDOMNodeList* asList(void* handle) { return static_cast<IXMLDOMNodeList*>(handle); }

// config.xml reads only itself: nothing it names is fetched, and a document type declaration,
// which could name other files or expand entities without bound, refuses the whole file.
void forbidOutsideContent(IXMLDOMDocument* document) {
    check(document->put_resolveExternals(VARIANT_FALSE));
    check(document->put_validateOnParse(VARIANT_FALSE));
    // Where the component knows it, the parse stops at the declaration itself.
    ComRef<IXMLDOMDocument2> second;
    void** asked = reinterpret_cast<void**>(&second.p);
    if (FAILED(document->QueryInterface(kIidXmlDomDocument2, asked)) || !second.p) return;
    AnsiBstr name("ProhibitDTD");
    Variant on;
    on.v.vt = VT_BOOL;
    on.v.boolVal = VARIANT_TRUE;
    second.p->setProperty(name.get(), on.v);  // not every version knows it: the check below stays
}

}  // namespace

void XmlNode::reset() {
    if (handle_) asNode(handle_)->Release();
    handle_ = nullptr;
}

XmlNode XmlNode::selectSingleNode(const char* xpath) const {
    if (!handle_) throw XmlError{kNullNode};
    AnsiBstr pattern(xpath);
    IXMLDOMNode* found = nullptr;
    check(asNode(handle_)->selectSingleNode(pattern.get(), &found));
    XmlNode result;
    result.handle_ = found;
    return result;
}

XmlNodeList XmlNode::selectNodes(const char* xpath) const {
    if (!handle_) throw XmlError{kNullNode};
    AnsiBstr pattern(xpath);
    IXMLDOMNodeList* found = nullptr;
    check(asNode(handle_)->selectNodes(pattern.get(), &found));
    XmlNodeList result;
    result.handle_ = found;
    if (!found) throw XmlError{kNullNode};
    return result;
}

bool XmlNode::attribute(const char* name, SharedString& value) const {
    if (!handle_) throw XmlError{kNullNode};
    ComRef<IXMLDOMNamedNodeMap> attributes;
    check(asNode(handle_)->get_attributes(&attributes.p));
    if (!attributes.p) throw XmlError{kNullNode};
    ComRef<IXMLDOMNode> attr;
    {
        AnsiBstr attrName(name);
        check(attributes.p->getNamedItem(attrName.get(), &attr.p));
    }
    if (!attr.p) return false;
    Variant text;
    check(attr.p->get_nodeValue(&text.v));
    if (text.v.vt == VT_EMPTY || text.v.vt == VT_NULL) {
        value = SharedString();
        return true;
    }
    if (text.v.vt != VT_BSTR) check(VariantChangeType(&text.v, &text.v, 0, VT_BSTR));
    value = wideToAnsi(text.v.bstrVal, static_cast<int>(SysStringLen(text.v.bstrVal)));
    return true;
}

void XmlNodeList::reset() {
    if (handle_) asList(handle_)->Release();
    handle_ = nullptr;
}

int32_t XmlNodeList::length() const {
    if (!handle_) throw XmlError{kNullNode};
    LONG count = 0;
    check(asList(handle_)->get_length(&count));
    return count;
}

XmlNode XmlNodeList::item(int32_t index) const {
    if (!handle_) throw XmlError{kNullNode};
    XmlNode node;
    if (index < 0) return node;  // out of range, as the component answers past the end
    IXMLDOMNode* found = nullptr;
    check(asList(handle_)->get_item(index, &found));
    node.handle_ = found;
    return node;
}

bool XmlDocument::create() {
    reset();
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(L"Msxml.DOMDocument", &clsid))) return false;
    IXMLDOMDocument* document = nullptr;
    HRESULT result = CoCreateInstance(clsid, nullptr, 7, IID_IXMLDOMDocument,
                                      reinterpret_cast<void**>(&document));
    if (FAILED(result) || !document) return false;
    handle_ = static_cast<IXMLDOMNode*>(document);
    return true;
}

bool XmlDocument::load(const char* path) {
    if (!handle_) throw XmlError{kNullNode};
    IXMLDOMDocument* document = static_cast<IXMLDOMDocument*>(asNode(handle_));
    forbidOutsideContent(document);
    AnsiBstr wide(path);
    VARIANT source;
    VariantInit(&source);
    source.vt = VT_BSTR;
    source.bstrVal = wide.get();  // borrowed: AnsiBstr frees it
    VARIANT_BOOL loaded = VARIANT_FALSE;
    check(document->load(source, &loaded));
    if (loaded != VARIANT_TRUE) return false;
    ComRef<IXMLDOMDocumentType> documentType;
    check(document->get_doctype(&documentType.p));
    if (!documentType.p) return true;
    // Loading nothing discards the contents: the document is empty, as after a failed load.
    AnsiBstr nothing("");
    VARIANT_BOOL ignored = VARIANT_FALSE;
    check(document->loadXML(nothing.get(), &ignored));
    return false;
}
