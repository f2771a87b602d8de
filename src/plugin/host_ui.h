// What the plug-in asks the host to draw, apart from any host interface: a menu, a message box
// and a dialog as plain descriptions. Each binding renders them into its own records and hands
// the answers (the chosen item, the closing item, the check states) back in these terms.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Menu flags.
enum : unsigned { kMenuWrap = 0x2 };  // the cursor wraps round at the ends
// A break key's virtual key code.
constexpr int kKeyF3 = 0x72;
// Box flags.
enum : unsigned { kBoxWarning = 0x1 };  // drawn in the warning colours

// Item flags of menus and dialogs.
enum : unsigned {
    kItemSelected = 0x1,      // a menu's initial cursor
    kItemSeparator = 0x2,     // a menu line between items
    kItemChecked = 0x4,       // a menu item's check mark
    kItemDisabled = 0x8,      // shown, never chosen
    kItemFocus = 0x10,        // a dialog's initially focused item
    kItemDefault = 0x20,      // the button Enter presses
    kItemCentreGroup = 0x40,  // one of the buttons centred together on their row
};

template <class C>
struct BasicMenuEntry {
    const C* text;
    unsigned flags;
};

template <class C>
struct BasicMenuSpec {
    unsigned flags = 0;
    const C* title = nullptr;
    const C* bottom = nullptr;
    const char* helpTopic = "";          // a topic name of the plug-in's help files
    const int* breakKeys = nullptr;      // virtual key codes ended by 0; none when null
    int* breakCode = nullptr;            // gets the pressed break key's index, -1 for none
    const BasicMenuEntry<C>* items = nullptr;
    int itemCount = 0;
};

template <class C>
struct BasicBoxSpec {
    unsigned flags = 0;
    const char* helpTopic = "";
    const C* const* lines = nullptr;  // the title, the body lines, then the buttons
    int lineCount = 0;
    int buttonCount = 0;
};

// The longest texts a binding's host takes, in units: a menu item, a box line of data, a
// dialog item's text. kNoTextLimit: the host takes them whole.
constexpr size_t kNoTextLimit = 0x7fffffff;
struct TextLimits {
    size_t menuItem = kNoTextLimit;
    size_t boxLine = kNoTextLimit;
    size_t dialogText = kNoTextLimit;
};

enum class DialogKind : uint8_t { frame, text, separator, checkBox, button };

template <class C>
struct BasicDialogEntry {
    DialogKind kind;
    int32_t x1, y1, x2, y2;
    unsigned flags;
    int checked;    // a check box's state: given before, the user's after
    const C* text;  // null: none
};

template <class C>
struct BasicDialogSpec {
    int width = 0;
    int height = 0;
    const char* helpTopic = "";
    BasicDialogEntry<C>* items = nullptr;
    int itemCount = 0;
};
