// A text's lines as a box shows them, for the tests of both builds: each part of it, written
// with a line break between, on a line of its own.
#pragma once

#include <string>
#include <vector>

inline void appendLines(std::vector<std::string>& lines, const std::string& text) {
    size_t from = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    lines.push_back(text.substr(from));
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    appendLines(lines, text);
    return lines;
}
