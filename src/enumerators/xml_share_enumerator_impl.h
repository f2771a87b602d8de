// The profile file's share source for both character types;
// the layer's bytes.cpp (bytes) and wide.cpp (UTF-16) instantiate it. Not for callers.
#pragma once

#include "core/file_probe.h"
#include "enumerators/xml_share_enumerator.h"

namespace xml_share_enumerator_impl {

const int32_t kMissingAttribute = 1;

}  // namespace xml_share_enumerator_impl

template <class C>
BasicXmlShareEnumerator<C>::BasicXmlShareEnumerator(const C* filePath, const char* shareXPath)
    : fileMissing(fileIsMissing(filePath)), com(!fileMissing) {
    if (!start(filePath)) return;
    try {
        shareNodes = document.selectNodes(shareXPath);
    } catch (const OutOfMemory&) {
        throw;  // the command ends; a broken file only empties the source
    } catch (...) {
        shareNodes.reset();  // no list: every pass is empty
    }
}

template <class C>
BasicXmlShareEnumerator<C>::BasicXmlShareEnumerator(const C* filePath, const char* profileXPath,
                                       int32_t profileIndex, const char* shareXPath)
    : fileMissing(fileIsMissing(filePath)), com(!fileMissing) {
    if (!start(filePath)) return;
    try {
        XmlNode profile = document.selectNodes(profileXPath).item(profileIndex);
        if (!profile.isNull()) shareNodes = profile.selectNodes(shareXPath);
    } catch (const OutOfMemory&) {
        throw;
    } catch (...) {
        shareNodes.reset();
    }
}

// The document, with COM held for the enumerator's life; false when there is none.
template <class C>
bool BasicXmlShareEnumerator<C>::start(const C* filePath) {
    if (fileMissing) return false;
    try {
        if (!document.create()) return false;
        document.load(filePath);  // a missing or broken file leaves the document empty
        return true;
    } catch (const OutOfMemory&) {
        throw;
    } catch (...) {
        return false;
    }
}

template <class C>
BasicXmlShareEnumerator<C>::~BasicXmlShareEnumerator() = default;

template <class C>
bool BasicXmlShareEnumerator<C>::next(uint32_t& type, BasicSharedString<C>& name,
                                      BasicSharedString<C>& path) {
    using xml_share_enumerator_impl::kMissingAttribute;
    type = 0;
    if (shareNodes.isNull()) return false;
    if (position >= shareNodes.length()) {
        position = 0;
        return false;
    }
    XmlNode share = shareNodes.item(position);
    if (!share.attribute("name", name)) throw XmlError{kMissingAttribute};
    if (!share.attribute("path", path)) throw XmlError{kMissingAttribute};
    ++position;
    return true;
}
