// The system's XML component with its put_async and load watched: while it lives, a class
// object registered in this process for the class of "Msxml.DOMDocument" (in the contexts
// given) hands out the component's own documents, whose put_async and load write down each
// call and then pass it on. So the tests see what the module asked of the real component.
#pragma once

#include <string>
#include <vector>

class XmlComponentDouble {
public:
    // contexts: the CLSCTX_ values the registration answers for.
    explicit XmlComponentDouble(unsigned long contexts);
    ~XmlComponentDouble();
    XmlComponentDouble(const XmlComponentDouble&) = delete;
    XmlComponentDouble& operator=(const XmlComponentDouble&) = delete;

    bool registered() const;
    int documentsMade() const;
    // Each watched call in order: "async=false", "async=true", or "load" followed by what the
    // document's own async said at that moment and what it was given: "load async=false
    // bytes" (a byte array), "load async=true text" (a name), "load async=false other".
    std::vector<std::string> calls() const;
    // The bytes of each byte array given to load, in order.
    std::vector<std::string> loadedBytes() const;
};
