// The convert command from the other places the host offers the plug-in: the editor's and the
// viewer's file, and the command line's prefix. Each makes the items to convert and runs the
// command as the plug-ins menu does on a selection.
#pragma once

#include "plugin/core_of.h"
#include "plugin/host.h"
#include "plugin/settings.h"

// The prefix the host's command line knows the plug-in by (PluginInfo.CommandPrefix).
constexpr char kCommandPrefix[] = "unc";

// The file of the window the plug-in was opened from, as one selected item; a file without a
// name converts nothing and a box says so.
template <class C>
void runWindowFileCommand(BasicHost<C>& host, const Settings& options,
                          const typename CoreOf<C>::Profiles& profiles,
                          typename CoreOf<C>::Converter& converter,
                          const typename CoreOf<C>::Text& configFilePath, FileWindow window);

// "unc:TEXT": the paths of TEXT (the part after the prefix as the host gives it, spaces at
// both ends included) as a selection; no path at all: the active panel's selection.
template <class C>
void runPrefixCommand(BasicHost<C>& host, const Settings& options,
                      const typename CoreOf<C>::Profiles& profiles,
                      typename CoreOf<C>::Converter& converter,
                      const typename CoreOf<C>::Text& configFilePath,
                      const typename CoreOf<C>::Text& text);

// The paths of a command line's text: separated by spaces, a path in double quotes may hold
// them, and the quotes are dropped; an unclosed quote runs to the end.
template <class C>
void commandPaths(const typename CoreOf<C>::Text& text, typename CoreOf<C>::TextList& paths);

// The full path that path names from folder: as it stands when it is one; "\rest" on folder's
// drive; anything else below folder. Slashes are backslashes, "." and ".." steps are walked
// (never above the drive or the share) and no backslash ends it but a drive's root. Empty when
// folder is no full path and path needs one.
template <class C>
typename CoreOf<C>::Text fullPathFrom(const typename CoreOf<C>::Text& folder,
                                      const typename CoreOf<C>::Text& path);

// An item of view for a full path: its folder and its name (none for a drive's root).
template <class C>
void addPathItem(BasicPanelView<C>& view, const typename CoreOf<C>::Text& path);
