// What the console host shows a person: texts of the host's code pages turned into UTF-8, the
// host's screens (panel, menu, message box, dialog) drawn as text frames, and each host call
// in one compact line. Used by the demo and the interactive mode.
#pragma once

#include "host_double.h"

#include <string>
#include <vector>

// Code pages of this machine, by way of UTF-16 as Windows converts.
std::string oemToUtf8(const std::string& oem);
std::string ansiToUtf8(const std::string& ansi);
std::string utf8ToOem(const std::string& utf8);
std::string utf8ToAnsi(const std::string& utf8);
std::string ansiToOem(const std::string& ansi);
std::string oemToAnsi(const std::string& oem);
std::string encodeUtf8(const std::u16string& text);

// Printed through machine::write; say() formats like printf.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void sayLines(const std::vector<std::string>& lines, const std::string& indent);

// A host text for the screen: the hot-key marks (&) left out, UTF-8.
std::string screenText(const std::string& oem);
// Columns a UTF-8 text takes (one per character).
int columns(const std::string& utf8);

// The screens. numbered: the choices a person types are shown beside them.
std::vector<std::string> drawPanel(const PanelSetup& panel, bool numbered);
// chosen: the index to mark as picked (-2: none).
std::vector<std::string> drawMenu(const MenuCall& call, bool numbered, int chosen = -2);
std::vector<std::string> drawMessage(const MessageCall& call, bool numbered);
// The dialog as the items stand, in a frame X2 columns wide and Y2 rows high.
std::vector<std::string> drawDialog(const DialogCall& call, const std::vector<FarDialogItem>& items,
                                    bool numbered);

// A help page as the host's help window shows it: the title lines above a rule, then the text;
// numbered: its links follow, each with the number that opens it.
std::vector<std::string> drawHelpPage(const HelpPage& page, bool numbered);

// The items of a folder (OEM) as the host's panel lists them: folders first, then files, each
// group by name. A SUBST drive that the file system does not follow (Wine's) is read through
// its target. False when the folder cannot be read.
bool listPanel(const std::string& oemFolder, std::vector<PanelEntry>* items);

// One line for a recorded call; empty for GetMsg.
std::string compactCall(const HostDouble& host, const HostCallRef& ref);
