#pragma once

#include <string>

class CameraScript;

// The words of console lines, read and written the same whatever the locale.

// A whole word as a finite number.
bool numberIn(const std::string& word, double& value);
// A number as the answers show it: as short as it goes, "0.5", "60".
std::string number(double value);
// The settings of the key at keyTime as the keys list shows them after the
// pose, " path smooth fov 60 look 1"; "" for a key without settings.
std::string settingsText(const CameraScript& script, float keyTime);
