/*
 * Prints through std::cout, so a redirected stream buffer receives these lines too.
 */
#include "base/Console.h"

#include <iostream>

void printLine(const std::string& line) { std::cout << line << std::endl; }
