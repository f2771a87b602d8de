// The profile refresh for either character type; profile_refresh.cpp and
// profile_refresh_wide.cpp instantiate it.
#pragma once

#include "plugin/profile_refresh.h"

#include "plugin/help_topics.h"
#include "plugin/message_builder.h"
#include "plugin/messages.h"

template <class C>
void refreshProfiles(BasicHost<C>& host, const Settings& options,
                     typename CoreOf<C>::Profiles& profiles, ProfileOrigin& origin,
                     const typename CoreOf<C>::Text& configFilePath) {
    using Core = CoreOf<C>;
    FileStamp stamp;
    // Taken before the reading: a change during it is seen by the next command.
    const FileLook look = Core::lookAtConfig(configFilePath, stamp);
    const bool present = look == kFilePresent;
    if (origin.read && look != kFileUnreachable && origin.filePresent == present &&
        (!present || origin.stamp == stamp) && origin.useDnsName == options.useDnsName)
        return;

    typename Core::Profiles fresh(4);
    const bool readable =
        look != kFileUnreachable && Core::readProfiles(fresh, configFilePath, present, options);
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
