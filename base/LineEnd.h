#pragma once

// The line end of the platform's text files.
#ifdef _WIN32
constexpr char TEXT_LINE_END[] = "\r\n";
#else
constexpr char TEXT_LINE_END[] = "\n";
#endif
