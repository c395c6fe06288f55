/*
 * Turns raw demo text into plain ASCII and makes text fit for XML. The two are separate steps:
 * quakeText works byte by byte and would damage UTF-8, so it comes first, and xmlText then checks
 * and escapes the result.
 */
#include "jobs/PictureText.h"

#include <cstdint>

namespace {

constexpr unsigned char QUAKE_COLOUR_BIT = 0x80;
constexpr unsigned char FIRST_PRINTABLE = 0x20;

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
size_t sequenceLength(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    size_t length = 0;
    // The smallest code that needs this length; a lower one is an overlong form and is refused
    // below, as E0 80 80 is.
    uint32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    // Keeps the lead byte's payload: five bits for length 2, four for 3, three for 4. E2 80 94
    // gives 2, then 0x80, then 0x2014.
    uint32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= lowest && code <= 0x10FFFF && !surrogate ? length : 0;
}

}  // namespace

std::string quakeText(const std::string& text) {
    std::string plain;
    for (const char c : text) {
        // Byte 0xC1 becomes 0x41, "A"; 0x8D becomes 0x0D and so a space. One character comes out
        // for each byte.
        const auto letter = static_cast<unsigned char>(static_cast<unsigned char>(c) & ~QUAKE_COLOUR_BIT);
        plain.push_back(letter < FIRST_PRINTABLE || letter == 0x7F ? ' ' : static_cast<char>(letter));
    }
    return plain;
}

std::string xmlText(const std::string& text) {
    std::string escaped;
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        const size_t length = sequenceLength(text, at);
        if (length == 0) {
            escaped += '?';
            // Moves on by one byte only, so a good character right after a bad byte is kept.
            ++at;
            continue;
        }
        if (length > 1) {
            escaped += text.substr(at, length);
        } else if (c == '&') {
            escaped += "&amp;";
        } else if (c == '<') {
            escaped += "&lt;";
        } else if (c == '>') {
            escaped += "&gt;";
        } else if (c == '"') {
            // Apostrophes pass unescaped, so attribute values must stand in double quotes.
            escaped += "&quot;";
        } else if (static_cast<unsigned char>(c) < FIRST_PRINTABLE && c != '\t' && c != '\n') {
            escaped += '?';
        } else {
            escaped += c;
        }
        at += length;
    }
    return escaped;
}
