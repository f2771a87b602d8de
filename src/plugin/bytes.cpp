// The byte road's instances of every template of plugin/, made here alone: the headers declare
// them extern, so no other file instantiates them.
#include "plugin/configure_impl.h"
#include "plugin/convert_command_impl.h"
#include "plugin/dialog_builder_impl.h"
#include "plugin/menu_builder_impl.h"
#include "plugin/message_builder_impl.h"
#include "plugin/place_commands_impl.h"
#include "plugin/profile_refresh_impl.h"
#include "plugin/string_list_impl.h"

// The options are taken by non-const reference because runConfigure assigns the edited copy back,
// and only after storeOptions accepted it.
template int runConfigure<char>(BasicHost<char>& host, Settings& options);
// The types must equal what Road<char> gives for Profiles, Converter and Text, or no template
// matches. The default for fromCommandLine stays in the header, since an instantiation cannot
// repeat it.
template void runConvertCommand<char>(BasicHost<char>& host, const Settings& options,
                                      const ProfileList& profiles, PathConverter& converter,
                                      const SharedString& configFilePath, bool fromCommandLine);
template void runConvertCommandOn<char>(BasicHost<char>& host, const Settings& options,
                                        const ProfileList& profiles, PathConverter& converter,
                                        const SharedString& configFilePath, const PanelView& view,
                                        bool fromCommandLine);
template void runWindowFileCommand<char>(BasicHost<char>& host, const Settings& options,
                                         const ProfileList& profiles, PathConverter& converter,
                                         const SharedString& configFilePath, FileWindow window);
template void runPrefixCommand<char>(BasicHost<char>& host, const Settings& options,
                                     const ProfileList& profiles, PathConverter& converter,
                                     const SharedString& configFilePath, const SharedString& text);
// Neither this nor fullPathFrom takes a host, so the caller passes in the folder that a path is
// combined with.
template void commandPaths<char>(const SharedString& text, TextList& paths);
template SharedString fullPathFrom<char>(const SharedString& folder, const SharedString& path);
// Instantiating a class emits its own members, even uncalled ones, but not those of a base or a
// sibling. Each item class therefore has its own line, and each member must compile for char.
template class BasicDialogBuilder<char>;
template class BasicDialogItem<char>;
template class BasicFrameItem<char>;
template class BasicTextItem<char>;
template class BasicSeparatorItem<char>;
template class BasicCheckBoxItem<char>;
template class BasicButtonItem<char>;
template class BasicMenuBuilder<char>;
template class BasicMessageBuilder<char>;
// prepareCommand calls this before a command runs; the profiles and their origin are non-const
// here, while the commands only read the list.
template void refreshProfiles<char>(BasicHost<char>&, const Settings&, ProfileList&,
                                    ProfileOrigin&, const SharedString&);
template class BasicStringList<char>;
