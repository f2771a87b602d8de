// The profile refresh for either character type;
// the layer's bytes.cpp (bytes) and wide.cpp (UTF-16) instantiate it. Not for callers.
#pragma once

#include "plugin/profile_refresh.h"

#include "core/road.h"

#include "plugin/help_topics.h"
#include "plugin/message_builder.h"
#include "plugin/messages.h"

namespace {

// config.xml's write time and size, in one call; config.xml's path is a panel text.
template <class C>
FileLook lookAtConfig(const typename Road<C>::Text& configFilePath, FileStamp& stamp) {
    const typename Road<C>::Text path = Road<C>::shareOfPanel(configFilePath);
    return lookAtFile(path.data(), stamp);
}

// The two built-in profiles and, where present, those of config.xml for the options' computer
// name; false when the file would not open.
template <class C>
bool readConfigProfiles(typename Road<C>::Profiles& list,
                        const typename Road<C>::Text& configFilePath, bool present,
                        const Settings& options) {
    using Text = typename Road<C>::Text;
    const Text path = Road<C>::shareOfPanel(configFilePath);
    Text name = options.useDnsName ? localDnsName<C>() : Text();
    if (name.isEmpty()) name = localComputerName<C>();
    return readProfiles<C>(list, name, present ? path.data() : nullptr,
                           BuiltInProfileNames{kMsgClipboardProfile, kMsgCommandLineProfile});
}

}  // namespace

template <class C>
void refreshProfiles(BasicHost<C>& host, const Settings& options,
                     typename Road<C>::Profiles& profiles, ProfileOrigin& origin,
                     const typename Road<C>::Text& configFilePath) {
    using R = Road<C>;
    FileStamp stamp;
    // Taken before the reading: a change during it is seen by the next command.
    const FileLook look = lookAtConfig<C>(configFilePath, stamp);
    const bool present = look == kFilePresent;
    if (origin.read && look != kFileUnreachable && origin.filePresent == present &&
        (!present || origin.stamp == stamp) && origin.useDnsName == options.useDnsName)
        return;

    typename R::Profiles fresh(4);
    const bool readable =
        look != kFileUnreachable && readConfigProfiles<C>(fresh, configFilePath, present, options);
    if (readable || !origin.read) profiles.swap(fresh);  // with nothing read yet, the built-ins
    if (readable) {
        origin.read = true;
        origin.filePresent = present;
        origin.stamp = stamp;
        origin.useDnsName = options.useDnsName;
        return;
    }
    BasicMessageBuilder<C> box(host, kBoxWarning, kHelpConfigXml);
    box.addLine(kMsgErrorTitle);
    box.addLine(kMsgConfigUnreadable);
    box.addButton(kMsgOk);
    box.show();
}
