// The UTF-16 instances, in an object of their own: a DLL of byte texts links none of them.
#include "plugin/place_commands_impl.h"

template void runWindowFileCommand<WCHAR>(BasicHost<WCHAR>& host, const Settings& options,
                                          const WideProfileList& profiles,
                                          WidePathConverter& converter,
                                          const WideString& configFilePath, FileWindow window);
template void runPrefixCommand<WCHAR>(BasicHost<WCHAR>& host, const Settings& options,
                                      const WideProfileList& profiles,
                                      WidePathConverter& converter,
                                      const WideString& configFilePath, const WideString& text);
template void commandPaths<WCHAR>(const WideString& text, WideTextList& paths);
template WideString fullPathFrom<WCHAR>(const WideString& folder, const WideString& path);
