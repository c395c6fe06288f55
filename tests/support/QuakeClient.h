#pragma once

#include <string>

// The headless Quake client kit next to the checkout (quakespasm or
// DarkPlaces, Xvfb and the game data). Empty when the named client can run
// here, else why not.
std::string quakeClientMissing(const std::string& client = "quakespasm");
std::string quakeKitDir();
// The clients the kit runs, by the kit's names for them.
extern const char* const KIT_CLIENTS[2];

// The share of pixels of the 3D view of two screenshots of the same size that
// differ noticeably; 1 when they cannot be read or differ in size.
double screenshotDifference(const std::string& first, const std::string& second);
// The share of pixels of the 3D view of a screenshot that are plainly red,
// as the client tints the screen of a player who is hurt; 0 when it cannot
// be read.
double redShare(const std::string& png);
