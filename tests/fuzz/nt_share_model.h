// What the folder of an NT share value must be, written plainly from the rule: the value of
// the first zero-ended line whose keyword is Path in any letter case, else the third line's.
#pragma once

#include <string>
#include <vector>

inline std::string modelSharePath(const std::string& data) {
    std::vector<std::string> lines;  // only the lines a zero byte ends
    size_t start = 0;
    for (size_t zero; (zero = data.find('\0', start)) != std::string::npos; start = zero + 1)
        lines.push_back(data.substr(start, zero - start));
    for (const std::string& line : lines) {
        std::string keyword = line.substr(0, 5);
        for (char& c : keyword)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
        if (keyword == "path=") return line.substr(5);
    }
    if (lines.size() < 3) return std::string();
    const std::string& third = lines[2];
    size_t equals = third.find('=');
    return equals == std::string::npos ? third : third.substr(equals + 1);
}
