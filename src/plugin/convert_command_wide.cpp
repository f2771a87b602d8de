// The UTF-16 instance, in an object of its own: a DLL of byte texts links none of it.
#include "plugin/convert_command_impl.h"

template void runConvertCommand<WCHAR>(BasicHost<WCHAR>& host, const Settings& options,
                                       const WideProfileList& profiles,
                                       WidePathConverter& converter,
                                       const WideString& configFilePath);
template CommandOutcome<WCHAR> runProfileCommand<WCHAR>(BasicHost<WCHAR>& host, const Settings& options,
                                             const WideProfileList& profiles,
                                             WidePathConverter& converter,
                                             const WideString& configFilePath, int chosen);
template int profileNamed<WCHAR>(const BasicHost<WCHAR>& host, const WideProfileList& profiles,
                                 const WCHAR* name);
