#pragma once

#include <string>

// Text made safe to stand in an SVG file's text and attribute values.

// Names and titles from a demo, in Quake's own characters: the high bit
// marks the same letter drawn in another colour, and the codes below 32 are
// glyphs no font has, shown as spaces.
std::string quakeText(const std::string& text);
// Escapes XML's special characters and puts "?" for each byte that is not
// part of well-formed UTF-8 or is a control character XML does not allow.
std::string xmlText(const std::string& text);
