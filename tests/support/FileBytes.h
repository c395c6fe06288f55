#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/LineEnd.h"

// A file's bytes as they are on the disk; the path is UTF-8, on Windows too.
inline std::string fileBytes(const std::string& path) {
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A text file the program wrote, with the platform's line end read as "\n":
// for tests of what the lines say rather than how they end.
inline std::string fileText(const std::string& path) {
    std::string text = fileBytes(path);
    const std::string lineEnd = TEXT_LINE_END;
    if (lineEnd == "\n") return text;
    for (size_t at = text.find(lineEnd); at != std::string::npos; at = text.find(lineEnd, at + 1)) {
        text.replace(at, lineEnd.size(), "\n");
    }
    return text;
}

// The names in a folder, sorted.
inline std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder))) {
        names.push_back(entry.path().filename().u8string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
