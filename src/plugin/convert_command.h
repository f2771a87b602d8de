// The convert command: the active panel's selection to network paths, delivered by a profile.
#pragma once

#include "core/road.h"
#include "functions/path_converter.h"
#include "profiles/profile.h"
#include "plugin/host.h"
#include "plugin/settings.h"

// Runs one command from the plug-ins menu on the active panel's selection; no panel is opened.
// fromCommandLine: typed on the command line, which a command-line profile's result replaces.
template <class C>
void runConvertCommand(BasicHost<C>& host, const Settings& options,
                       const typename Road<C>::Profiles& profiles,
                       typename Road<C>::Converter& converter,
                       const typename Road<C>::Text& configFilePath,
                       bool fromCommandLine = false);

// The same command on the items of view: the profile menu, the preview, the questions and the
// delivery as from the panel.
template <class C>
void runConvertCommandOn(BasicHost<C>& host, const Settings& options,
                         const typename Road<C>::Profiles& profiles,
                         typename Road<C>::Converter& converter,
                         const typename Road<C>::Text& configFilePath,
                         const BasicPanelView<C>& view, bool fromCommandLine);

// What a command without the user delivered: the text (empty when nothing converted or no
// such profile ran) and the number of items that could not be converted.
template <class C>
struct CommandOutcome {
    typename Road<C>::Text text;
    int unconverted = 0;
};

// Runs one profile (its index in the list) on the selection without the menu, as a macro asks:
// no question and no box; what converts is delivered as the profile says and returned.
template <class C>
CommandOutcome<C> runProfileCommand(BasicHost<C>& host, const Settings& options,
                                           const typename Road<C>::Profiles& profiles,
                                           typename Road<C>::Converter& converter,
                                           const typename Road<C>::Text& configFilePath,
                                           int chosen);

// The index of the profile that name names as the menu shows it (with or without its hot-key
// marks); -1 when none.
template <class C>
int profileNamed(const BasicHost<C>& host, const typename Road<C>::Profiles& profiles,
                 const C* name);

extern template void runConvertCommand<char>(BasicHost<char>&, const Settings&, const ProfileList&,
                                             PathConverter&, const SharedString&, bool);
extern template void runConvertCommand<WCHAR>(BasicHost<WCHAR>&, const Settings&,
                                              const WideProfileList&, WidePathConverter&,
                                              const WideString&, bool);
extern template void runConvertCommandOn<char>(BasicHost<char>&, const Settings&,
                                               const ProfileList&, PathConverter&,
                                               const SharedString&, const PanelView&, bool);
extern template void runConvertCommandOn<WCHAR>(BasicHost<WCHAR>&, const Settings&,
                                                const WideProfileList&, WidePathConverter&,
                                                const WideString&, const BasicPanelView<WCHAR>&,
                                                bool);
extern template CommandOutcome<WCHAR> runProfileCommand<WCHAR>(BasicHost<WCHAR>&,
                                                               const Settings&,
                                                               const WideProfileList&,
                                                               WidePathConverter&,
                                                               const WideString&, int);
extern template int profileNamed<WCHAR>(const BasicHost<WCHAR>&, const WideProfileList&,
                                        const WCHAR*);
