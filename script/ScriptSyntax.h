#pragma once

#include <cstdio>
#include <string>

#include "script/CameraKey.h"
#include "script/KeySettings.h"

// The camera script's key notation, time:(x,y,z)->(pitch,yaw,roll), and the
// words of its option lines. Callers hold the classic locale.
constexpr char PATH_WORD_SMOOTH[] = "smooth";
constexpr char PATH_WORD_LINEAR[] = "linear";
constexpr char LOOK_WORD_OFF[] = "off";
constexpr char CLEAN_WORD[] = "clean";
// What every line the script writes ends in before the platform's line end,
// key lines and option lines alike: the three spaces after a key.
constexpr char LINE_TRAILER[] = "   ";

// A key from the text at offset, its seven numbers; whitespace before each
// number and after the key is passed over, and offset moves past them. False,
// offset kept, otherwise.
bool readKeyAt(const std::string& text, size_t& offset, CameraKey& key);
// The same from the start of a text.
bool readKeyText(const char* text, CameraKey& key);
// A key as the script writes it, six decimals a number, three spaces after it.
bool writeKeyStream(std::FILE* out, const CameraKey& key);

// Option words, whole words only, each true when it reads and is in range.
// A number reads as the key reader reads one.
bool floatIn(const std::string& word, float& value);
bool kindIn(const std::string& word, PathKind& kind);
bool fovIn(const std::string& word, float& fov);
bool speedIn(const std::string& word, float& speed);
// An entity from 1 to LOOK_HIGHEST, or "off" as LOOK_OFF.
bool lookIn(const std::string& word, int& entity);
