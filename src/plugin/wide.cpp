// The UTF-16 road's instances of every template of plugin/, made here alone: the headers declare
// them extern, so no other file instantiates them.
#include "plugin/configure_impl.h"
#include "plugin/convert_command_impl.h"
#include "plugin/dialog_builder_impl.h"
#include "plugin/menu_builder_impl.h"
#include "plugin/message_builder_impl.h"
#include "plugin/place_commands_impl.h"
#include "plugin/profile_refresh_impl.h"
#include "plugin/string_list_impl.h"

// The Unicode DLL runs on the NT family alone, where the platform formats UTF-16 too.
bool formatIntegers(WCHAR* out, const WCHAR* format, int valueCount, va_list values) {
    // The format is vetted before any argument is fetched, because wvsprintfW trusts it to say
    // what lies in the va_list. A refused format returns false with out unwritten and values
    // unread.
    if (!takesIntegers(format, valueCount)) return false;
    // This call takes no buffer size and can write up to 1024 characters with the closing zero, so
    // out must have room for whatever the format yields.
    wvsprintfW(out, format, values);
    return true;
}

bool takesIntegers(const WCHAR* format, int valueCount) {
    return integersOnly<WCHAR>(format, valueCount);
}

// An explicit instantiation must match its template's signature, so a parameter changed in an
// _impl.h header has to change here too.
template int runConfigure<WCHAR>(BasicHost<WCHAR>& host, Settings& options);
template void runConvertCommand<WCHAR>(BasicHost<WCHAR>& host, const Settings& options,
                                       const WideProfileList& profiles,
                                       WidePathConverter& converter,
                                       const WideString& configFilePath, bool fromCommandLine);
template void runConvertCommandOn<WCHAR>(BasicHost<WCHAR>& host, const Settings& options,
                                        const WideProfileList& profiles, WidePathConverter& converter,
                                        const WideString& configFilePath, const BasicPanelView<WCHAR>& view,
                                        bool fromCommandLine);
template void runWindowFileCommand<WCHAR>(BasicHost<WCHAR>& host, const Settings& options,
                                         const WideProfileList& profiles, WidePathConverter& converter,
                                         const WideString& configFilePath, FileWindow window);
// The text arrives as runLineCommand's own copy, which lives until this call returns.
template void runPrefixCommand<WCHAR>(BasicHost<WCHAR>& host, const Settings& options,
                                     const WideProfileList& profiles, WidePathConverter& converter,
                                     const WideString& configFilePath, const WideString& text);
template void commandPaths<WCHAR>(const WideString& text, WideTextList& paths);
template WideString fullPathFrom<WCHAR>(const WideString& folder, const WideString& path);
// chosen counts from 0: macroProfile turns a macro's 1 into 0, and runMacro skips this call for a
// negative index.
template CommandOutcome<WCHAR> runProfileCommand<WCHAR>(BasicHost<WCHAR>& host,
                                                        const Settings& options,
                                                        const WideProfileList& profiles,
                                                        WidePathConverter& converter,
                                                        const WideString& configFilePath,
                                                        int chosen);
template int profileNamed<WCHAR>(const BasicHost<WCHAR>& host, const WideProfileList& profiles,
                                 const WCHAR* name);
// Instantiating a class emits its ordinary members even if nothing calls them, so each body must
// compile for WCHAR.
template class BasicDialogBuilder<WCHAR>;
template class BasicDialogItem<WCHAR>;
template class BasicFrameItem<WCHAR>;
template class BasicTextItem<WCHAR>;
template class BasicSeparatorItem<WCHAR>;
template class BasicCheckBoxItem<WCHAR>;
template class BasicButtonItem<WCHAR>;
template class BasicMenuBuilder<WCHAR>;
template class BasicMessageBuilder<WCHAR>;
// While origin.read is false nothing is skipped: if the first look finds config.xml unreachable,
// the next command tries again.
template void refreshProfiles<WCHAR>(BasicHost<WCHAR>&, const Settings&, WideProfileList&,
                                     ProfileOrigin&, const WideString&);
// GetPluginInfoW hands the host pointers into such lists, so releasing one leaves those pointers
// dangling.
template class BasicStringList<WCHAR>;
