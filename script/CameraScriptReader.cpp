// Reading a camera script's text: the key lines first, read exactly as the
// plain format always was (keys paired in order, whichever lines they stand
// on), then option lines. Anything that is neither refuses the whole file,
// naming the line, so that no key or setting is ever silently dropped.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "script/CameraScript.h"
#include "script/ClassicLocaleScope.h"
#include "script/ScriptSyntax.h"

namespace {

using Words = std::vector<std::string>;

#define SETTING_WORDS "path smooth|linear, fov F, look E|off or speed S"
constexpr char ANY_LINE[] =
    "expected a key time:(x,y,z)->(pitch,yaw,roll), a path, clean or key line, a comment (#) or a blank line";

// A setting line's fault, or none.
struct LineFault {
    std::string expected;
    bool faulty() const { return !expected.empty(); }
};

Words wordsOf(const std::string& line) {
    std::istringstream in(line);
    Words words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The settings after "key T", in any order, each at most once.
LineFault readSettings(const Words& words, KeySettings& settings) {
    if (words.size() < 3) return {"expected settings after the key time: " SETTING_WORDS};
    for (size_t i = 2; i < words.size(); i += 2) {
        const std::string& name = words[i];
        const std::string value = i + 1 < words.size() ? words[i + 1] : "";
        if (name == "path") {
            PathKind kind;
            if (settings.path || !kindIn(value, kind)) return {"expected path smooth or path linear, once"};
            settings.path = kind;
        } else if (name == "fov") {
            float fov = 0;
            if (settings.fov || !fovIn(value, fov)) {
                return {"expected fov with a field of view from 10 to 170 degrees, once"};
            }
            settings.fov = fov;
        } else if (name == "look") {
            int entity = 0;
            if (settings.look || !lookIn(value, entity)) return {"expected look with an entity from 1 to 65535 or off, once"};
            settings.look = entity;
        } else if (name == "speed") {
            float speed = 0;
            if (settings.speed || !speedIn(value, speed)) return {"expected speed with a speed from 0.05 to 20, once"};
            settings.speed = speed;
        } else {
            return {"expected a setting: " SETTING_WORDS};
        }
    }
    return {};
}

// The option lines, numbered from firstLine, into the script's path kind and
// settings. Key lines have ended: a key here would be lost by every reader
// of the plain format, so it is refused too.
class OptionReader {
public:
    OptionReader(const CameraScript& keys, int firstLine) : keys(keys), lineNumber(firstLine - 1) {}

    LineFault readLine(const std::string& line) {
        ++lineNumber;
        const Words words = wordsOf(line);
        if (words.empty() || words[0][0] == '#') return {};
        if (words[0] == "path") return readPath(words);
        if (words[0] == CLEAN_WORD) return readClean(words);
        if (words[0] == "key") return readKey(words);
        if (looksLikeKey(line)) return {"expected every key line before the other lines"};
        return {ANY_LINE};
    }
    int line() const { return lineNumber; }

    std::optional<PathKind> path;
    bool clean = false;
    std::map<float, KeySettings> settings;

private:
    LineFault readPath(const Words& words) {
        PathKind kind;
        if (words.size() != 2 || !kindIn(words[1], kind)) return {"expected path smooth or path linear"};
        if (path) return {"expected one path line, the path is set on line " + std::to_string(pathLine)};
        path = kind;
        pathLine = lineNumber;
        return {};
    }

    LineFault readClean(const Words& words) {
        if (words.size() != 1) return {"expected clean alone on its line"};
        if (clean) return {"expected one clean line, the camera is clean from line " + std::to_string(cleanLine)};
        clean = true;
        cleanLine = lineNumber;
        return {};
    }

    LineFault readKey(const Words& words) {
        float time = 0;
        if (words.size() < 2 || !floatIn(words[1], time)) return {"expected a key time after key"};
        if (!keys.isKeyTime(time)) return {"expected the time of a key after key, no key has the time " + words[1]};
        if (settings.count(time)) {
            return {"expected each key once, key " + words[1] + " is set on line " + std::to_string(keyLines[time])};
        }
        KeySettings read;
        if (LineFault fault = readSettings(words, read); fault.faulty()) return fault;
        settings[time] = read;
        keyLines[time] = lineNumber;
        return {};
    }

    static bool looksLikeKey(const std::string& line) {
        CameraKey key;
        return readKeyText(line.c_str(), key);
    }

    const CameraScript& keys;
    int lineNumber;
    int pathLine = 0;
    int cleanLine = 0;
    std::map<float, int> keyLines;
};

int lineOf(const std::string& text, long position) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + position, '\n'));
}

ScriptLoad refusal(const std::string& name, int line, const std::string& expected) {
    return {ScriptLoad::Outcome::REFUSED, "Camera script " + name + ", line " + std::to_string(line) + ": " + expected};
}

}  // namespace

ScriptLoad CameraScript::read(const std::string& text, const std::string& name) {
    const ClassicLocaleScope classic;
    if (!classic.active()) return refusal(name, 1, "expected to read numbers with a decimal point (no C locale)");
    CameraScript read;
    // The keys are read with the pattern the format has always been read with.
    size_t optionsStart = 0;
    CameraSegment segment;
    for (size_t at = 0;;) {
        optionsStart = at;
        if (!readKeyAt(text, at, segment.start)) break;
        const size_t endKey = at;
        if (!readKeyAt(text, at, segment.end)) {
            // The fault is where the end key should stand, or at the start key when nothing follows.
            const size_t found = text.find_first_not_of(" \t\n\v\f\r", endKey);
            const long fault = static_cast<long>(found == std::string::npos ? optionsStart : found);
            return refusal(name, lineOf(text, fault),
                           "expected a key to end the segment that starts on line " +
                               std::to_string(lineOf(text, static_cast<long>(optionsStart))));
        }
        read.segments.push_back(segment);
    }
    OptionReader options(read, lineOf(text, static_cast<long>(optionsStart)));
    std::istringstream lines(text.substr(optionsStart));
    for (std::string line; std::getline(lines, line);) {
        if (const LineFault fault = options.readLine(line); fault.faulty()) return refusal(name, options.line(), fault.expected);
    }
    segments.splice(segments.end(), read.segments);
    if (options.path) path = *options.path;
    clean = clean || options.clean;
    settings.insert(options.settings.begin(), options.settings.end());
    return {};
}
