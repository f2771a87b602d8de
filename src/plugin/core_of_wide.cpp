// The Unicode road's pieces of the trait, in an object of their own: a DLL of byte texts links
// none of them.
#include "plugin/core_of.h"

#include "core/version_record.h"
#include "enumerators/net_share_enumerator.h"
#include "enumerators/registry_enumerator.h"
#include "enumerators/xml_share_enumerator.h"
#include "plugin/messages.h"

WideString CoreOf<WCHAR>::ascii(const char* text) {
    WideString wide;
    int length = 0;
    while (text[length]) ++length;
    wide.setLength(length);
    WCHAR* out = wide.buffer();
    for (int i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(text[i]);
    wide.releaseBuffer(length);
    return wide;
}

WideString CoreOf<WCHAR>::configFilePath(const WCHAR* moduleName) {
    WideString path = moduleName;
    path.replaceFileName(ascii("config.xml").data());
    return path;
}

void CoreOf<WCHAR>::loadProfiles(WideProfileList& list, const WideString& configFilePath) {
    // The default computer name serves only the file's profiles.
    ::loadProfiles<WCHAR>(list, localComputerName<WCHAR>(), configFilePath.data(),
                          BuiltInProfileNames{kMsgClipboardProfile, kMsgCommandLineProfile});
}

FileLook CoreOf<WCHAR>::lookAtConfig(const WideString& configFilePath, FileStamp& stamp) {
    return lookAtFile(configFilePath.data(), stamp);
}

bool CoreOf<WCHAR>::readProfiles(WideProfileList& list, const WideString& configFilePath,
                                 bool present, const Settings& options) {
    WideString name = options.useDnsName ? localDnsName<WCHAR>() : WideString();
    if (name.isEmpty()) name = localComputerName<WCHAR>();
    return ::readProfiles<WCHAR>(list, name,
                                 present ? configFilePath.data() : nullptr,
                                 BuiltInProfileNames{kMsgClipboardProfile, kMsgCommandLineProfile});
}

Owned<WideShareEnumerator> CoreOf<WCHAR>::shareSources(const WideProfile& profile,
                                                       const Settings& options,
                                                       const WideString& configFilePath) {
    Owned<WideShareEnumerator> xml, net, reg;
    if (profile.hasShares) {
        // A profile with its own share list sees those shares and nothing else.
        xml.reset(new WideXmlShareEnumerator(configFilePath.data(), "/profiles/profile",
                                             profile.elementIndex, "shares/share"));
    } else {
        // The Unicode host runs on the NT family alone.
        if (platformId() == VER_PLATFORM_WIN32_NT) {
            if (options.enumNet) net.reset(new WideNetShareEnumerator());
            if (options.enumReg) reg.reset(new WideNtRegistryEnumerator());
        }
        if (options.enumXML)
            xml.reset(new WideXmlShareEnumerator(configFilePath.data(), "/profiles/shares/share"));
    }
    return Owned<WideShareEnumerator>(new WideCompositeEnumerator(
        static_cast<Owned<WideShareEnumerator>&&>(xml), static_cast<Owned<WideShareEnumerator>&&>(net),
        static_cast<Owned<WideShareEnumerator>&&>(reg)));
}
