// The convert command: the active panel's selection to network paths, delivered by a profile.
#pragma once

#include "plugin/core_of.h"
#include "plugin/host.h"
#include "plugin/settings.h"

// Runs one command from the plug-ins menu; no panel is opened.
template <class C>
void runConvertCommand(BasicHost<C>& host, const Settings& options,
                       const typename CoreOf<C>::Profiles& profiles,
                       typename CoreOf<C>::Converter& converter,
                       const typename CoreOf<C>::Text& configFilePath);
