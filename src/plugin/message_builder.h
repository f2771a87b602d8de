// Gathers the lines and buttons of one host message box and owns their texts.
#pragma once

#include "core/module_heap.h"
#include "core/module_vector.h"
#include "plugin/host.h"

#include <stdarg.h>

template <class C>
class BasicMessageBuilder : public ModuleObject {
public:
    // helpTopic may be null (no topic); flags: kBoxWarning.
    BasicMessageBuilder(BasicHost<C>& host, unsigned flags, const char* helpTopic);
    ~BasicMessageBuilder();
    BasicMessageBuilder(const BasicMessageBuilder&) = delete;
    BasicMessageBuilder& operator=(const BasicMessageBuilder&) = delete;

    // Lines go before the first button.
    void addLine(int message);
    // Lines of data rather than of the language file, one per line break, cut to what the host
    // takes of a box line.
    void addText(const C* text);
    // The message text as a printf format over the valueCount ints that follow; a text whose
    // conversions are not integer ones, or more than the values, is shown as it stands.
    void addFormattedLine(int message, int valueCount, ...);
    void addFormattedLineV(int message, int valueCount, va_list values);
    // Returns the button's 0-based index among the buttons.
    int addButton(int message);
    // The host's answer: the pressed button, any other value when none.
    int show();

private:
    friend struct BuilderPeek;  // the tests' view of what was gathered
    void insertCopy(int position, const C* text, size_t length);
    void insertLines(const C* text, size_t length);

    BasicHost<C>& host;
    unsigned flags;
    const char* helpTopic;
    ModuleVector<C*> lines;  // every line, title and buttons included
    int buttonsNumber = 0;
};
extern template class BasicMessageBuilder<char>;
extern template class BasicMessageBuilder<WCHAR>;
using MessageBuilder = BasicMessageBuilder<char>;

// Writes the format over the ints into out (room for 1025 characters) when every conversion
// in it is an integer one and it asks for no more than valueCount values; false otherwise.
bool formatIntegers(char* out, const char* format, int valueCount, va_list values);
bool formatIntegers(WCHAR* out, const WCHAR* format, int valueCount, va_list values);
bool takesIntegers(const char* format, int valueCount);
bool takesIntegers(const WCHAR* format, int valueCount);
