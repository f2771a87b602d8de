// The numbers of the language file's messages, in the order the files hold them.
#pragma once

enum Message : int {
    kMsgTitle = 0,
    kMsgClipboardProfile = 1,
    kMsgCommandLineProfile = 2,
    kMsgOk = 3,
    kMsgCancel = 4,
    kMsgSourcesCaption = 5,
    kMsgEnumReg = 6,
    kMsgEnumNet = 7,
    kMsgEnumXml = 8,
    kMsgAllowHidden = 9,
    kMsgAllowSpecial = 10,
    kMsgFirstMatch = 11,
    kMsgErrorTitle = 12,
    kMsgAskContinue = 13,
    kMsgContinue = 14,
    kMsgStop = 15,
    kMsgShareEnum1 = 16,
    kMsgShareEnum2 = 17,
    kMsgSomeFailed = 19,
    kMsgAllFailed = 20,
    kMsgNotLocalPath = 21,
    kMsgUseAdminShare = 22,
    kMsgClipboardBusy = 23,
    // Why an item did not convert; %1 is its folder.
    kMsgReasonNoShare = 24,
    kMsgReasonNearest = 25,  // %1 the nearest share's name, %2 its folder
    kMsgReasonHiddenOnly = 26,
    kMsgReasonSpecialOnly = 27,
    kMsgReasonListUnread = 28,  // %2 the system's text of the error
    kMsgReasonNotLocal = 29,
    kMsgMenuBottom = 30,   // the profile menu's bottom line: what F3 does
    kMsgPreviewMore = 31,  // the preview's last line past its first lines: "... and %d more"
    kMsgUseDnsName = 32,
    kMsgConfigUnreadable = 33,
    kMsgCommandLineRefused = 38,  // the box when the host refused the command line
    kMsgOnClipboardInstead = 39,
    kMsgPluginItems = 42,  // the panel shows a plug-in's items, not files
    kMsgUnnamedFile = 46,  // the editor's or the viewer's file has no name yet
    // The two lines of the reason for a path that lost characters to the ANSI code page.
    kMsgReasonLostCharacters = 52,
    kMsgReasonLostCharactersKept = 53,
};
