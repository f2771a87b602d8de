// The lines of a message box as an 80-column console shows them: a text broken at its spaces
// into lines no wider than the box's text area, with paths and names kept whole on one line
// and shortened around "..." to fit it.
#pragma once

#include "core/shared_string.h"

#include <windows.h>

// A box at 80 columns shows 69 characters of a line (seen in FAR 3 on both roads).
constexpr int kBoxTextWidth = 69;
// A path shortened to fewer characters says too little: it takes a line of its own instead.
constexpr int kShortestValue = 24;

// The second unit of a surrogate pair takes no column (bytes: every byte takes one).
inline bool takesColumn(char) { return true; }
inline bool takesColumn(WCHAR unit) { return unit < 0xDC00 || unit > 0xDFFF; }

template <class C>
int columnsOf(const C* text, int length) {
    int columns = 0;
    for (int i = 0; i < length; ++i)
        if (takesColumn(text[i])) ++columns;
    return columns;
}

// The units of text's first `columns` characters (its last ones when fromEnd).
template <class C>
int unitsOfColumns(const C* text, int length, int columns, bool fromEnd) {
    int units = 0;
    int seen = 0;
    if (fromEnd) {
        // From the end a pair shows its second unit first: the character ends at its first.
        while (units < length && seen < columns)
            if (takesColumn(text[length - 1 - units++])) ++seen;
        return units;
    }
    for (; units < length; ++units) {
        if (!takesColumn(text[units])) continue;
        if (seen == columns) break;
        ++seen;
    }
    return units;
}

// A path or name of at most max characters: a longer one keeps its start and end around
// "...", cut at whole characters.
template <class C>
BasicSharedString<C> shortenedText(const BasicSharedString<C>& text, int max) {
    const int length = text.length();
    if (max < 5) max = 5;
    if (columnsOf(text.data(), length) <= max) return text;
    const int kept = max - 3;
    const int head = unitsOfColumns(text.data(), length, kept / 2, false);
    const int tail = unitsOfColumns(text.data(), length, kept - kept / 2, true);
    BasicSharedString<C> shortened = text.left(head);
    const C dots[] = {'.', '.', '.'};
    shortened.append(dots, 3);
    shortened.append(text.data() + length - tail, tail);
    return shortened;
}

// Lays a text out word by word: a word goes on the line while it fits, else it begins the next
// one; a word wider than a line is cut at whole characters. A value (a path, a share's name)
// is part of the word it stands in and is never broken.
template <class C>
class BoxLines {
public:
    typedef BasicSharedString<C> Text;

    // Literal text: broken at its spaces, a line break ends the line.
    void addWords(const C* text, int length) {
        for (int i = 0; i < length; ++i) {
            if (text[i] == ' ' || text[i] == '\n') {
                endWord();
                if (text[i] == '\n') endLine();
                continue;
            }
            word_.append(text + i, 1);
            if (takesColumn(text[i])) ++wordColumns_;
        }
    }

    // A value followed by `glue` characters that stick to it, shortened to at most `most`
    // characters: on this line when it fits or can be shortened to kShortestValue there, else
    // shortened to a line of its own.
    void addValue(const Text& value, int glue, int most = kBoxTextWidth) {
        const int atStart = line_.isEmpty() ? 0 : lineColumns_ + 1;
        const int here = kBoxTextWidth - atStart - wordColumns_ - glue;
        const int whole = columnsOf(value.data(), value.length());
        int room = here;
        if (whole > here && here < kShortestValue) room = kBoxTextWidth - wordColumns_ - glue;
        if (room > most) room = most;
        const Text shown = shortenedText(value, room);
        word_.append(shown.data(), shown.length());
        wordColumns_ += columnsOf(shown.data(), shown.length());
    }

    // Every line, each ended by a line break but the last.
    Text finish() {
        endWord();
        endLine();
        return lines_;
    }

private:
    void endWord() {
        if (word_.isEmpty()) return;
        if (!line_.isEmpty() && lineColumns_ + 1 + wordColumns_ > kBoxTextWidth) endLine();
        if (!line_.isEmpty()) {
            const C space = ' ';
            line_.append(&space, 1);
            ++lineColumns_;
        }
        // Only a word wider than a whole line is cut, where the line is full.
        int at = 0;
        while (columnsOf(word_.data() + at, word_.length() - at) > kBoxTextWidth - lineColumns_) {
            const int units =
                unitsOfColumns(word_.data() + at, word_.length() - at, kBoxTextWidth - lineColumns_, false);
            line_.append(word_.data() + at, units);
            lineColumns_ = kBoxTextWidth;
            at += units;
            endLine();
        }
        line_.append(word_.data() + at, word_.length() - at);
        lineColumns_ += columnsOf(word_.data() + at, word_.length() - at);
        word_ = Text();
        wordColumns_ = 0;
    }
    void endLine() {
        if (started_) {
            const C lineBreak = '\n';
            lines_.append(&lineBreak, 1);
        }
        lines_.append(line_.data(), line_.length());
        started_ = true;
        line_ = Text();
        lineColumns_ = 0;
    }

    Text lines_;
    Text line_;
    Text word_;
    int lineColumns_ = 0;
    int wordColumns_ = 0;
    bool started_ = false;
};
