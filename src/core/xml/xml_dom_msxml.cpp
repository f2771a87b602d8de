// The XML wrapper over the XML DOM component, reached through COM. The caller owns COM's
// initialisation; every interface is released as soon as the reading that needs it is done.
#include "core/xml/xml_dom.h"

#include "core/com_owners.h"
#include "core/whole_file.h"

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <msxml2.h>

#include <string.h>

namespace {

const int32_t kNullNode = static_cast<int32_t>(E_POINTER);

// IXMLDOMDocument2, for the second-level properties; its IID as the XML DOM documents it.
const IID kIidXmlDomDocument2 = {0x2933BF95, 0x7B36, 0x11D2,
                                 {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

void check(HRESULT result) {
    if (FAILED(result)) throw XmlError{static_cast<int32_t>(result)};
}

// An ANSI text as the BSTR the component takes.
UniqueBstr ansiBstr(const char* text) {
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) throw XmlError{static_cast<int32_t>(E_INVALIDARG)};
    UniqueBstr bstr(comAllocString(nullptr, static_cast<UINT>(length - 1)));
    if (!bstr) throw XmlError{static_cast<int32_t>(E_OUTOFMEMORY)};
    MultiByteToWideChar(CP_ACP, 0, text, -1, bstr.get(), length);
    return bstr;
}

// The bytes as the byte array the component's load takes.
UniqueVariant byteArray(const char* bytes, size_t size) {
    static_assert(kWholeFileCeiling <= 0x7FFFFFFF, "a file read whole fits an array's bound");
    UniqueVariant array = UniqueVariant::array(VT_UI1, comByteArray(static_cast<ULONG>(size)));
    if (!array) throw XmlError{static_cast<int32_t>(E_OUTOFMEMORY)};
    void* data = nullptr;
    check(comAccessData(array.get().parray, &data));
    memcpy(data, bytes, size);
    comUnaccessData(array.get().parray);
    return array;
}

// Loading nothing discards the contents: the document is empty, as after a failed load.
void empty(IXMLDOMDocument* document) {
    UniqueBstr nothing = ansiBstr("");
    VARIANT_BOOL ignored = VARIANT_FALSE;
    check(document->loadXML(nothing.get(), &ignored));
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
    void** asked = reinterpret_cast<void**>(second.put());
    if (FAILED(document->QueryInterface(kIidXmlDomDocument2, asked)) || !second) return;
    UniqueBstr name = ansiBstr("ProhibitDTD");
    UniqueVariant on = UniqueVariant::boolean(true);
    second.get()->setProperty(name.get(), on.get());  // not every version knows it: the check below stays
}

}  // namespace

void XmlNode::reset() {
    if (handle_) asNode(handle_)->Release();
    handle_ = nullptr;
}

XmlNode XmlNode::selectSingleNode(const char* xpath) const {
    if (!handle_) throw XmlError{kNullNode};
    UniqueBstr pattern = ansiBstr(xpath);
    IXMLDOMNode* found = nullptr;
    check(asNode(handle_)->selectSingleNode(pattern.get(), &found));
    XmlNode result;
    result.handle_ = found;
    return result;
}

XmlNodeList XmlNode::selectNodes(const char* xpath) const {
    if (!handle_) throw XmlError{kNullNode};
    UniqueBstr pattern = ansiBstr(xpath);
    IXMLDOMNodeList* found = nullptr;
    check(asNode(handle_)->selectNodes(pattern.get(), &found));
    XmlNodeList result;
    result.handle_ = found;
    if (!found) throw XmlError{kNullNode};
    return result;
}

// The component's BSTR is UTF-16 already.
bool XmlNode::attributeText(const char* name, TextSink sink, void* context) const {
    if (!handle_) throw XmlError{kNullNode};
    ComRef<IXMLDOMNamedNodeMap> attributes;
    check(asNode(handle_)->get_attributes(attributes.put()));
    if (!attributes) throw XmlError{kNullNode};
    ComRef<IXMLDOMNode> attr;
    check(attributes.get()->getNamedItem(ansiBstr(name).get(), attr.put()));
    if (!attr) return false;
    UniqueVariant text;
    check(attr.get()->get_nodeValue(text.put()));
    if (text.get().vt == VT_EMPTY || text.get().vt == VT_NULL) {
        sink(context, nullptr, 0);
        return true;
    }
    if (text.get().vt != VT_BSTR) check(text.changeType(VT_BSTR));
    BSTR wide = text.get().bstrVal;
    sink(context, wide, static_cast<int>(comStringLength(wide)));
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
    const ComCalls& com = comCalls();
    CLSID clsid;
    if (!com.clsidFromProgId || !com.createInstance ||
        FAILED(com.clsidFromProgId(L"Msxml.DOMDocument", &clsid)))
        return false;
    // In this process only: a local server would be another program answering for the file.
    ComRef<IXMLDOMDocument> document;
    HRESULT result = com.createInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                       reinterpret_cast<void**>(document.put()));
    if (FAILED(result) || !document) return false;
    handle_ = static_cast<IXMLDOMNode*>(document.release());
    return true;
}

bool XmlDocument::loadBytes(ModuleBuffer& bytes, size_t size, bool read) {
    IXMLDOMDocument* document = static_cast<IXMLDOMDocument*>(asNode(handle_));
    // The component's default is to load in the background: this load returns with the file
    // parsed, or throws before any of it is read.
    check(document->put_async(VARIANT_FALSE));
    forbidOutsideContent(document);
    // The component is given the bytes, never the name, which it would read as a URL where '#'
    // and '%' mean other things; the encoding still comes from the document itself.
    if (!read || size == 0) {
        empty(document);
        return false;
    }
    VARIANT_BOOL loaded = VARIANT_FALSE;
    {
        UniqueVariant source = byteArray(bytes.as<char>(), size);
        moduleFree(bytes.release());  // the array holds the bytes now
        check(document->load(source.get(), &loaded));
    }
    if (loaded != VARIANT_TRUE) return false;
    ComRef<IXMLDOMDocumentType> documentType;
    check(document->get_doctype(documentType.put()));
    if (!documentType) return true;
    empty(document);
    return false;
}
