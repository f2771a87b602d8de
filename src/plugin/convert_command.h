// The convert command: the active panel's selection to network paths, delivered by a profile.
#pragma once

#include "plugin/core_of.h"
#include "plugin/host.h"
#include "plugin/settings.h"

// Runs one command from the plug-ins menu on the active panel's selection; no panel is opened.
// fromCommandLine: typed on the command line, which a command-line profile's result replaces.
template <class C>
void runConvertCommand(BasicHost<C>& host, const Settings& options,
                       const typename CoreOf<C>::Profiles& profiles,
                       typename CoreOf<C>::Converter& converter,
                       const typename CoreOf<C>::Text& configFilePath,
                       bool fromCommandLine = false);

// The same command on the items of view: the profile menu, the preview, the questions and the
// delivery as from the panel.
template <class C>
void runConvertCommandOn(BasicHost<C>& host, const Settings& options,
                         const typename CoreOf<C>::Profiles& profiles,
                         typename CoreOf<C>::Converter& converter,
                         const typename CoreOf<C>::Text& configFilePath,
                         const BasicPanelView<C>& view, bool fromCommandLine);

// Runs one profile (its index in the list) on the selection without the menu, as a macro asks;
// returns the result that was delivered, empty when there was none or no such profile.
template <class C>
typename CoreOf<C>::Text runProfileCommand(BasicHost<C>& host, const Settings& options,
                                           const typename CoreOf<C>::Profiles& profiles,
                                           typename CoreOf<C>::Converter& converter,
                                           const typename CoreOf<C>::Text& configFilePath,
                                           int chosen);

// The index of the profile that name names as the menu shows it (with or without its hot-key
// marks); -1 when none.
template <class C>
int profileNamed(const BasicHost<C>& host, const typename CoreOf<C>::Profiles& profiles,
                 const C* name);
