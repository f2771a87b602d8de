#include "plugin/core_of.h"

#include "core/version_record.h"
#include "enumerators/net_share_enumerator.h"
#include "enumerators/registry_enumerator.h"
#include "enumerators/xml_share_enumerator.h"
#include "plugin/messages.h"

SharedString CoreOf<char>::configFilePath(const char* moduleName) {
    SharedString path = moduleName;
    path.replaceFileName("config.xml");
    return path;
}

void CoreOf<char>::loadProfiles(ProfileList& list, const SharedString& configFilePath) {
    // The default computer name serves only the file's profiles.
    ::loadProfiles(list, localComputerName(), configFilePath.toAnsi().data(),
                   BuiltInProfileNames{kMsgClipboardProfile, kMsgCommandLineProfile});
}

FileLook CoreOf<char>::lookAtConfig(const SharedString& configFilePath, FileStamp& stamp) {
    return lookAtFile(configFilePath.toAnsi().data(), stamp);
}

bool CoreOf<char>::readProfiles(ProfileList& list, const SharedString& configFilePath,
                                bool present, const Settings& options) {
    SharedString path = configFilePath.toAnsi();
    SharedString name = options.useDnsName ? localDnsName() : SharedString();
    if (name.isEmpty()) name = localComputerName();
    return ::readProfiles<char>(list, name, present ? path.data() : nullptr,
                                BuiltInProfileNames{kMsgClipboardProfile, kMsgCommandLineProfile});
}

Owned<ShareEnumerator> CoreOf<char>::shareSources(const Profile& profile, const Settings& options,
                                                  const SharedString& configFilePath) {
    SharedString configPath = configFilePath.toAnsi();
    Owned<ShareEnumerator> xml, net, reg;
    if (profile.hasShares) {
        // A profile with its own share list sees those shares and nothing else.
        xml.reset(new XmlShareEnumerator(configPath.data(), "/profiles/profile",
                                         profile.elementIndex, "shares/share"));
    } else {
        if (platformId() == VER_PLATFORM_WIN32_NT) {
            if (options.enumNet) net.reset(new NetShareEnumerator());
            if (options.enumReg) reg.reset(new NtRegistryEnumerator());
        } else if (options.enumReg) {
            reg.reset(new Win9xRegistryEnumerator());
        }
        if (options.enumXML)
            xml.reset(new XmlShareEnumerator(configPath.data(), "/profiles/shares/share"));
    }
    return Owned<ShareEnumerator>(new CompositeEnumerator(static_cast<Owned<ShareEnumerator>&&>(xml),
                                                          static_cast<Owned<ShareEnumerator>&&>(net),
                                                          static_cast<Owned<ShareEnumerator>&&>(reg)));
}
