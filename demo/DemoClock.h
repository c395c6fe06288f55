#pragma once

#include <string>

// A demo time in seconds as minutes:seconds.hundredths, without minutes
// below one minute: 0.00, 59.99, 1:15.25, 10:00.50. Digits are truncated.
std::string demoClock(float seconds);
