// The XML wrapper over libxml2: the file's bytes are parsed at load, XPath answers the queries.
// Attribute texts travel UTF-8 -> UTF-16 (-> ANSI) through the same conversions Windows offers,
// so they come out as the Windows component's texts do.
#include "core/xml/xml_dom.h"

#include "core/module_heap.h"
#include "core/whole_file.h"

#include <windows.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <string.h>

namespace {

const UINT kCodePageUtf8 = 65001;
const int32_t kNullNode = static_cast<int32_t>(0x80004003u);  // use of a node that is none
const int32_t kFailure = static_cast<int32_t>(0x80004005u);

// One parsed document, shared by the document object and every node and list taken from it.
// The document's own _private field leads to it, so a node's handle is just its xmlNodePtr
// and a list's handle is a ListState.
struct DocHolder {
    xmlDocPtr doc;
    int32_t refs;
};

struct ListState {
    xmlXPathObjectPtr result;
    DocHolder* holder;
};

DocHolder* holderOf(xmlNodePtr node) { return static_cast<DocHolder*>(node->doc->_private); }

xmlNodePtr asNode(void* handle) { return static_cast<xmlNodePtr>(handle); }
ListState* asList(void* handle) { return static_cast<ListState*>(handle); }

// A new handle to the node, keeping its document alive. Namespace nodes have no document
// field; the readers never select them.
void* retain(xmlNodePtr node) {
    if (node->type == XML_NAMESPACE_DECL) throw XmlError{kFailure};
    ++holderOf(node)->refs;
    return node;
}

void release(DocHolder* holder) {
    if (--holder->refs != 0) return;
    xmlFreeDoc(holder->doc);
    moduleFree(holder);
}

// The handle of a fresh document with its first reference. The holder's block is had before
// the document, so that a document never waits for one.
void* adopt(ModuleBuffer& block, xmlDocPtr doc) {
    DocHolder* holder = static_cast<DocHolder*>(block.release());
    holder->doc = doc;
    holder->refs = 1;
    doc->_private = holder;
    return doc;
}

// The attribute's name as written in the file, prefix included, compared with name.
bool hasName(xmlAttrPtr attr, const char* name) {
    const char* local = reinterpret_cast<const char*>(attr->name);
    if (!attr->ns || !attr->ns->prefix) return strcmp(local, name) == 0;
    const char* prefix = reinterpret_cast<const char*>(attr->ns->prefix);
    size_t prefixLength = strlen(prefix);
    return strncmp(name, prefix, prefixLength) == 0 && name[prefixLength] == ':' &&
           strcmp(name + prefixLength + 1, local) == 0;
}

xmlXPathObjectPtr evaluate(xmlNodePtr context, const char* xpath) {
    xmlXPathContextPtr xpathContext = xmlXPathNewContext(context->doc);
    if (!xpathContext) throw XmlError{kFailure};
    xpathContext->node = context;
    xmlXPathObjectPtr result =
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), xpathContext);
    xmlXPathFreeContext(xpathContext);
    if (!result) throw XmlError{kFailure};
    if (result->type != XPATH_NODESET) {
        xmlXPathFreeObject(result);
        throw XmlError{kFailure};
    }
    return result;
}

int32_t nodeCount(const xmlXPathObject* result) {
    return result->nodesetval ? result->nodesetval->nodeNr : 0;
}

}  // namespace

void XmlNode::reset() {
    if (handle_) release(holderOf(asNode(handle_)));
    handle_ = nullptr;
}

XmlNode XmlNode::selectSingleNode(const char* xpath) const {
    if (!handle_) throw XmlError{kNullNode};
    xmlXPathObjectPtr result = evaluate(asNode(handle_), xpath);
    XmlNode found;
    try {
        if (nodeCount(result) > 0) found.handle_ = retain(result->nodesetval->nodeTab[0]);
    } catch (...) {
        xmlXPathFreeObject(result);
        throw;
    }
    xmlXPathFreeObject(result);
    return found;
}

XmlNodeList XmlNode::selectNodes(const char* xpath) const {
    if (!handle_) throw XmlError{kNullNode};
    // The list's block is had before the result, so that a result never waits for one.
    ModuleBuffer block(sizeof(ListState));
    xmlXPathObjectPtr result = evaluate(asNode(handle_), xpath);
    ListState* state = static_cast<ListState*>(block.release());
    state->result = result;
    state->holder = holderOf(asNode(handle_));
    ++state->holder->refs;
    XmlNodeList list;
    list.handle_ = state;
    return list;
}

// The parser's UTF-8 goes to the sink as UTF-16, by the conversion Windows offers.
bool XmlNode::attributeText(const char* name, TextSink sink, void* context) const {
    if (!handle_) throw XmlError{kNullNode};
    xmlNodePtr node = asNode(handle_);
    if (node->type != XML_ELEMENT_NODE) throw XmlError{kNullNode};  // no attribute map
    for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
        if (!hasName(attr, name)) continue;
        xmlChar* text = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attr));
        if (!text) throw XmlError{kFailure};
        try {
            const char* utf8 = reinterpret_cast<const char*>(text);
            int utf8Length = static_cast<int>(strlen(utf8));
            if (utf8Length == 0) {
                sink(context, nullptr, 0);
            } else {
                int wideLength = MultiByteToWideChar(kCodePageUtf8, 0, utf8, utf8Length, nullptr, 0);
                if (wideLength <= 0) throw XmlError{kFailure};
                ModuleBuffer buffer(sizeof(WCHAR) * wideLength);
                WCHAR* wide = buffer.as<WCHAR>();
                MultiByteToWideChar(kCodePageUtf8, 0, utf8, utf8Length, wide, wideLength);
                sink(context, wide, wideLength);
            }
        } catch (...) {
            xmlFree(text);
            throw;
        }
        xmlFree(text);
        return true;
    }
    return false;
}

void XmlNodeList::reset() {
    if (ListState* state = asList(handle_)) {
        xmlXPathFreeObject(state->result);
        release(state->holder);
        moduleFree(state);
    }
    handle_ = nullptr;
}

int32_t XmlNodeList::length() const {
    if (!handle_) throw XmlError{kNullNode};
    return nodeCount(asList(handle_)->result);
}

XmlNode XmlNodeList::item(int32_t index) const {
    if (!handle_) throw XmlError{kNullNode};
    xmlXPathObjectPtr result = asList(handle_)->result;
    XmlNode node;
    if (index >= 0 && index < nodeCount(result)) {
        node.handle_ = retain(result->nodesetval->nodeTab[index]);
    }
    return node;
}

bool XmlDocument::create() {
    reset();
    ModuleBuffer holder(sizeof(DocHolder));
    xmlDocPtr empty = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (!empty) return false;
    handle_ = adopt(holder, empty);
    return true;
}

static void silentError(void*, const char*, ...) {}

// config.xml reads only itself: the parse stops at a document type declaration, before its
// internal subset, external subset, entities or any reference to another file is read.
static char refusedMark;

static void refuseDocumentType(void* userData, const xmlChar*, const xmlChar*, const xmlChar*) {
    xmlParserCtxtPtr parser = static_cast<xmlParserCtxtPtr>(userData);
    parser->_private = &refusedMark;
    xmlStopParser(parser);
}

bool XmlDocument::loadBytes(ModuleBuffer& bytes, size_t size, bool read) {
    ModuleBuffer holder(sizeof(DocHolder));
    // The parser is given the file's bytes, as the Windows back-end gives the component; the
    // encoding still comes from the document itself.
    xmlDocPtr parsed = nullptr;
    if (read && size > 0) {
        // The module writes no log: a broken file must not reach stderr through libxml2.
        xmlSetGenericErrorFunc(nullptr, silentError);
        xmlParserCtxtPtr parser = xmlNewParserCtxt();
        if (!parser) throw XmlError{kFailure};
        parser->sax->internalSubset = refuseDocumentType;
        // No network, no entity substitution, no external DTD (none of XML_PARSE_NOENT,
        // DTDLOAD, DTDATTR, DTDVALID, XINCLUDE), no huge-input allowance: the parser's own
        // depth and size limits stay on.
        parsed = xmlCtxtReadMemory(parser, bytes.as<char>(), static_cast<int>(size), nullptr,
                                   nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        bool refused = parser->_private == &refusedMark;
        if (parsed && (refused || parsed->intSubset || parsed->extSubset || !parser->nsWellFormed)) {
            xmlFreeDoc(parsed);  // an undeclared prefix is not well-formed either
            parsed = nullptr;
        }
        xmlFreeParserCtxt(parser);
    }
    xmlDocPtr doc = parsed ? parsed : xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (!doc) throw XmlError{kFailure};
    reset();
    handle_ = adopt(holder, doc);
    return parsed != nullptr;
}
