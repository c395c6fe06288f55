/*
 * Each conversion calls Windows twice: once without a buffer to learn the size, then again to fill
 * a string of that size.
 */
#ifdef _WIN32

#include "base/WidePath.h"

#include <windows.h>

std::wstring widePath(const std::string& utf8) {
    const int length = static_cast<int>(utf8.size());
    const int units = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(units), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), units);
    return wide;
}

std::string utf8Text(const wchar_t* wide) {
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // The count includes the NUL, so 1 means empty text; 0 means the conversion failed.
    if (bytes <= 1) return {};
    std::string utf8(static_cast<size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), bytes, nullptr, nullptr);
    utf8.pop_back();  // the terminating NUL the count included
    return utf8;
}

#endif
