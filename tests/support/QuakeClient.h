#pragma once

#include <string>

// The headless Quake client kit next to the checkout (quakespasm, Xvfb and
// the game data). Empty when it can run here, else why not.
std::string quakeClientMissing();
std::string quakeKitDir();

// The share of pixels of the 3D view of two screenshots of the same size that
// differ noticeably; 1 when they cannot be read or differ in size.
double screenshotDifference(const std::string& first, const std::string& second);
