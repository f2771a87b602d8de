// Topics of the plug-in's help files (RavelinEng.hlf, RavelinRus.hlf beside the module). The
// menu, the dialog and the boxes hand theirs to the host, so that F1 opens the page about them.
#pragma once

constexpr char kHelpContents[] = "Contents";  // the host opens it from its list of plug-in help
constexpr char kHelpProfileMenu[] = "ProfileMenu";
constexpr char kHelpPreview[] = "Preview";
constexpr char kHelpOptions[] = "Config";  // the name the host opens from its configuration menu
constexpr char kHelpShareSources[] = "ShareSources";
constexpr char kHelpNetworkPaths[] = "NetworkPaths";
constexpr char kHelpConfigXml[] = "ConfigXml";
constexpr char kHelpMessages[] = "Messages";
constexpr char kHelpItemFailed[] = "ItemFailed";
constexpr char kHelpNotConverted[] = "NotConverted";
constexpr char kHelpShareListFailed[] = "ShareListFailed";
constexpr char kHelpNotLocalDrive[] = "NotLocalDrive";
constexpr char kHelpClipboardBusy[] = "ClipboardBusy";
constexpr char kHelpPluginItems[] = "PluginItems";
constexpr char kHelpCommandLineRefused[] = "CommandLineRefused";
constexpr char kHelpUnnamedFile[] = "UnnamedFile";  // the editor's file has no name yet
// Pages the contents link to: Ravelin in the editor and the viewer, and the prefix unc:.
constexpr char kHelpEditorViewer[] = "EditorViewer";
constexpr char kHelpCommandLine[] = "CommandLine";
