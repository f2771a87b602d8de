// Gathers the lines and buttons of one host message box and owns their texts.
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"
#include "core/shared_string.h"
#include "plugin/far_api.h"
#include "plugin/host.h"

#include <stdarg.h>

class MessageBuilder : public ModuleObject {
public:
    // helpTopic may be null (no topic).
    MessageBuilder(Host& host, DWORD flags, const char* helpTopic);
    ~MessageBuilder();
    MessageBuilder(const MessageBuilder&) = delete;
    MessageBuilder& operator=(const MessageBuilder&) = delete;

    // Lines go before the first button.
    void addLine(int message);
    // A line of data rather than of the language file, cut at 255 characters.
    void addText(const char* text);
    // The message text as a wvsprintfA format over the valueCount ints that follow; a text
    // whose conversions are not integer ones, or more than the values, is shown as it stands.
    void addFormattedLine(int message, int valueCount, ...);
    void addFormattedLineV(int message, int valueCount, va_list values);
    // Returns the button's 0-based index among the buttons.
    int addButton(int message);
    // The host's answer: the pressed button, any other value when none.
    int show();

    const char* const* lineTexts() const { return lines.data(); }
    int lineCount() const { return lines.size(); }
    int buttonCount() const { return buttonsNumber; }

private:
    void insertCopy(int position, const char* text, size_t length);

    Host& host;
    DWORD flags;
    SharedString helpTopic;
    ModuleVector<char*> lines;  // every line, title and buttons included
    int buttonsNumber = 0;
};
