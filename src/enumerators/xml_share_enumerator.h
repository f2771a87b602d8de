// Shares declared in the profile file, globally or inside one profile.
#pragma once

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

    XmlNodeList shareNodes;
    XmlDocument document;
    int32_t position = 0;
    bool comStarted = false;
};
