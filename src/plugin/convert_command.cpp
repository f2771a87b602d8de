#include "plugin/convert_command_impl.h"

template void runConvertCommand<char>(BasicHost<char>& host, const Settings& options,
                                      const ProfileList& profiles, PathConverter& converter,
                                      const SharedString& configFilePath, bool fromCommandLine);
template void runConvertCommandOn<char>(BasicHost<char>& host, const Settings& options,
                                        const ProfileList& profiles, PathConverter& converter,
                                        const SharedString& configFilePath, const PanelView& view,
                                        bool fromCommandLine);
