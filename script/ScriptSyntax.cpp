#include "script/ScriptSyntax.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

constexpr char KEY_FORMAT[] = "%.6f:(%0.6f,%0.6f,%0.6f)->(%0.6f,%0.6f,%0.6f)   ";
constexpr char KEY_PATTERN[] = "%f:(%f,%f,%f)->(%f,%f,%f)   ";
// Counted after the seventh number and after the whole key: a key whose
// closing bracket is missing still reads, and the reading stops after its
// last number, as a stream's would.
constexpr char COUNTED_KEY_PATTERN[] = "%f:(%f,%f,%f)->(%f,%f,%f%n)   %n";
constexpr int KEY_FIELDS = 7;
// Far more than a key with its spaces takes; a read that reaches the end of
// the piece it was given is tried again on twice as much.
constexpr size_t KEY_PIECE = 512;

}  // namespace

// The text is read in pieces, since reading a piece costs as much as its
// length: a script of many keys reads in time linear in its size.
bool readKeyAt(const std::string& text, size_t& offset, CameraKey& key) {
    for (size_t piece = KEY_PIECE;; piece *= 2) {
        const size_t left = text.size() - std::min(offset, text.size());
        const bool whole = piece >= left;
        const std::string part = text.substr(std::min(offset, text.size()), whole ? left : piece);
        int numbersEnd = 0;
        int keyEnd = -1;
        const bool read = std::sscanf(part.c_str(), COUNTED_KEY_PATTERN, &key.time, &key.position[0], &key.position[1],
                                      &key.position[2], &key.angles[0], &key.angles[1], &key.angles[2], &numbersEnd,
                                      &keyEnd) == KEY_FIELDS;
        const int consumed = keyEnd >= 0 ? keyEnd : numbersEnd;
        if (whole || (read && static_cast<size_t>(consumed) < part.size())) {
            if (read) offset += static_cast<size_t>(consumed);
            return read;
        }
    }
}

bool readKeyText(const char* text, CameraKey& key) {
    return std::sscanf(text, KEY_PATTERN, &key.time, &key.position[0], &key.position[1], &key.position[2],
                       &key.angles[0], &key.angles[1], &key.angles[2]) == KEY_FIELDS;
}

bool writeKeyStream(std::FILE* out, const CameraKey& key) {
    return std::fprintf(out, KEY_FORMAT, key.time, key.position[0], key.position[1], key.position[2],
                        key.angles[0], key.angles[1], key.angles[2]) > 0;
}

bool floatIn(const std::string& word, float& value) {
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size();
}

bool kindIn(const std::string& word, PathKind& kind) {
    if (word == PATH_WORD_SMOOTH) {
        kind = PathKind::SMOOTH;
    } else if (word == PATH_WORD_LINEAR) {
        kind = PathKind::LINEAR;
    } else {
        return false;
    }
    return true;
}

bool fovIn(const std::string& word, float& fov) {
    return floatIn(word, fov) && fov >= KeySettings::FOV_LOWEST && fov <= KeySettings::FOV_HIGHEST;
}

bool speedIn(const std::string& word, float& speed) {
    return floatIn(word, speed) && speed >= KeySettings::SPEED_LOWEST && speed <= KeySettings::SPEED_HIGHEST;
}

bool lookIn(const std::string& word, int& entity) {
    if (word == LOOK_WORD_OFF) {
        entity = KeySettings::LOOK_OFF;
        return true;
    }
    const bool digits = !word.empty() && word.size() <= 5 &&
                        std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    if (!digits) return false;
    entity = std::atoi(word.c_str());
    return entity >= 1 && entity <= KeySettings::LOOK_HIGHEST;
}
