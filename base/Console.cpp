/*
 * Prints flushed lines to standard output and switches a Windows console to UTF-8.
 */
#include "base/Console.h"

#include <iostream>

#ifdef _WIN32
#include <windows.h>
#endif

void printLine(const std::string& line) { std::cout << line << std::endl; }

#ifdef _WIN32
void showUtf8OnConsole() { ::SetConsoleOutputCP(CP_UTF8); }
#else
void showUtf8OnConsole() {}
#endif
