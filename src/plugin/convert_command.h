// The convert command: the active panel's selection to network paths, delivered by a profile.
#pragma once

#include "core/road.h"
#include "functions/path_converter.h"
#include "profiles/profile.h"
#include "plugin/host.h"
#include "plugin/settings.h"

// Runs one command from the plug-ins menu; no panel is opened.
template <class C>
void runConvertCommand(BasicHost<C>& host, const Settings& options,
                       const typename Road<C>::Profiles& profiles,
                       typename Road<C>::Converter& converter,
                       const typename Road<C>::Text& configFilePath);

// Runs one profile (its index in the list) on the selection without the menu, as a macro asks;
// returns the result that was delivered, empty when there was none or no such profile.
template <class C>
typename Road<C>::Text runProfileCommand(BasicHost<C>& host, const Settings& options,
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
                                             PathConverter&, const SharedString&);
extern template void runConvertCommand<WCHAR>(BasicHost<WCHAR>&, const Settings&,
                                              const WideProfileList&, WidePathConverter&,
                                              const WideString&);
extern template WideString runProfileCommand<WCHAR>(BasicHost<WCHAR>&, const Settings&,
                                                    const WideProfileList&, WidePathConverter&,
                                                    const WideString&, int);
extern template int profileNamed<WCHAR>(const BasicHost<WCHAR>&, const WideProfileList&,
                                        const WCHAR*);
