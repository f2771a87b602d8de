// Shares declared in the profile file, globally or inside one profile: ANSI texts on the byte
// road, UTF-16 on the other (the file's path of the same type).
#pragma once

#include "core/owners.h"
#include "core/xml/xml_dom.h"
#include "enumerators/share_enumerator.h"

template <class C>
class BasicXmlShareEnumerator : public BasicShareEnumerator<C> {
public:
    BasicXmlShareEnumerator(const C* filePath, const char* shareXPath);
    BasicXmlShareEnumerator(const C* filePath, const char* profileXPath, int32_t profileIndex,
                            const char* shareXPath);
    ~BasicXmlShareEnumerator() override;
    bool next(uint32_t& type, BasicSharedString<C>& name, BasicSharedString<C>& path) override;

private:
    bool start(const C* filePath);

    // In this order, so the nodes go before the document and COM goes last.
    bool fileMissing;  // no file: neither COM nor the component is started
    ComInitialization com;
    XmlDocument document;
    XmlNodeList shareNodes;
    int32_t position = 0;
};

extern template class BasicXmlShareEnumerator<char>;
extern template class BasicXmlShareEnumerator<WCHAR>;

typedef BasicXmlShareEnumerator<char> XmlShareEnumerator;
typedef BasicXmlShareEnumerator<WCHAR> WideXmlShareEnumerator;
