#pragma once

#ifdef _WIN32

#include <string>

// Windows speaks UTF-16 in its wide calls; the program keeps text in UTF-8.
std::wstring widePath(const std::string& utf8);
std::string utf8Text(const wchar_t* wide);

#endif
