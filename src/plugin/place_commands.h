// The convert command from the other places the host offers the plug-in: the editor's and the
// viewer's file, and the command line's prefix. Each makes the items to convert and runs the
// command as the plug-ins menu does on a selection.
#pragma once

#include "core/road.h"
#include "plugin/host.h"
#include "plugin/settings.h"

// The prefix the host's command line knows the plug-in by (PluginInfo.CommandPrefix).
constexpr char kCommandPrefix[] = "unc";

// The file of the window the plug-in was opened from, as one selected item; a file without a
// name converts nothing and a box says so.
template <class C>
void runWindowFileCommand(BasicHost<C>& host, const Settings& options,
                          const typename Road<C>::Profiles& profiles,
                          typename Road<C>::Converter& converter,
                          const typename Road<C>::Text& configFilePath, FileWindow window);

// "unc:TEXT": the paths of TEXT (the part after the prefix as the host gives it, spaces at
// both ends included) as a selection; no path at all: the active panel's selection.
template <class C>
void runPrefixCommand(BasicHost<C>& host, const Settings& options,
                      const typename Road<C>::Profiles& profiles,
                      typename Road<C>::Converter& converter,
                      const typename Road<C>::Text& configFilePath,
                      const typename Road<C>::Text& text);

// The paths of a command line's text: separated by spaces, a path in double quotes may hold
// them, and the quotes are dropped; an unclosed quote runs to the end.
template <class C>
void commandPaths(const typename Road<C>::Text& text, typename Road<C>::List& paths);

// The full path that path names from folder: as it stands when it is one; "\rest" on folder's
// drive; anything else below folder. Slashes are backslashes, "." and ".." steps are walked
// (never above the drive or the share) and no backslash ends it but a drive's root. Empty when
// folder is no full path and path needs one.
template <class C>
typename Road<C>::Text fullPathFrom(const typename Road<C>::Text& folder,
                                      const typename Road<C>::Text& path);

// An item of view for a full path: its folder and its name (none for a drive's root).
template <class C>
void addPathItem(BasicPanelView<C>& view, const typename Road<C>::Text& path);

extern template void runWindowFileCommand<char>(BasicHost<char>&, const Settings&,
                                                const ProfileList&, PathConverter&,
                                                const SharedString&, FileWindow);
extern template void runWindowFileCommand<WCHAR>(BasicHost<WCHAR>&, const Settings&,
                                                 const WideProfileList&, WidePathConverter&,
                                                 const WideString&, FileWindow);
extern template void runPrefixCommand<char>(BasicHost<char>&, const Settings&, const ProfileList&,
                                            PathConverter&, const SharedString&,
                                            const SharedString&);
extern template void runPrefixCommand<WCHAR>(BasicHost<WCHAR>&, const Settings&,
                                             const WideProfileList&, WidePathConverter&,
                                             const WideString&, const WideString&);
extern template void commandPaths<char>(const SharedString&, TextList&);
extern template void commandPaths<WCHAR>(const WideString&, WideTextList&);
extern template SharedString fullPathFrom<char>(const SharedString&, const SharedString&);
extern template WideString fullPathFrom<WCHAR>(const WideString&, const WideString&);
