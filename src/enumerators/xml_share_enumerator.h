// Shares declared in the profile file, globally or inside one profile.
#pragma once

#include "core/owners.h"
#include "core/xml/xml_dom.h"
#include "enumerators/share_enumerator.h"

class XmlShareEnumerator : public ShareEnumerator {
public:
    XmlShareEnumerator(const char* filePath, const char* shareXPath);
    XmlShareEnumerator(const char* filePath, const char* profileXPath, int32_t profileIndex,
                       const char* shareXPath);
    ~XmlShareEnumerator() override;
    bool next(uint32_t& type, SharedString& name, SharedString& path) override;

private:
    bool start(const char* filePath);

    // In this order, so the nodes go before the document and COM goes last.
    bool fileMissing;  // no file: neither COM nor the component is started
    ComInitialization com;
    XmlDocument document;
    XmlNodeList shareNodes;
    int32_t position = 0;
};
