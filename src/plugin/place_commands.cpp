/*
 * Instantiates for char the commands that convert an editor's or viewer's file or the command
 * line's paths, along with two of their path helpers. The extern declarations in place_commands.h
 * leave these instances to be made here.
 */
#include "plugin/place_commands_impl.h"

template void runWindowFileCommand<char>(BasicHost<char>& host, const Settings& options,
                                         const ProfileList& profiles, PathConverter& converter,
                                         const SharedString& configFilePath, FileWindow window);
template void runPrefixCommand<char>(BasicHost<char>& host, const Settings& options,
                                     const ProfileList& profiles, PathConverter& converter,
                                     const SharedString& configFilePath, const SharedString& text);
template void commandPaths<char>(const SharedString& text, TextList& paths);
template SharedString fullPathFrom<char>(const SharedString& folder, const SharedString& path);
