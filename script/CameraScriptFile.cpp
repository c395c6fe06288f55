#include "script/CameraScript.h"

#include <memory>

#include "base/Console.h"
#include "base/LineEnd.h"
#include "base/ReplacingFile.h"
#include "base/SystemFile.h"
#include "script/ClassicLocaleScope.h"
#include "script/ScriptSyntax.h"

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The line end is checked too: a save commits only a complete file. It is
// the platform's own, so that the script reads well in its text editors;
// reading takes either.
bool writeSegment(std::FILE* out, const CameraSegment& segment) {
    return writeKeyStream(out, segment.start) && writeKeyStream(out, segment.end) && std::fputs(TEXT_LINE_END, out) != EOF;
}

// An option line ends as a key line does.
bool endOptionLine(std::FILE* out) { return std::fputs(LINE_TRAILER, out) != EOF && std::fputs(TEXT_LINE_END, out) != EOF; }

const char* wordOf(PathKind kind) { return kind == PathKind::SMOOTH ? PATH_WORD_SMOOTH : PATH_WORD_LINEAR; }

// "key T" and the key's settings in the order path, fov, look, speed.
bool writeSettings(std::FILE* out, float time, const KeySettings& settings) {
    if (std::fprintf(out, "key %.6f", time) <= 0) return false;
    if (settings.path && std::fprintf(out, " path %s", wordOf(*settings.path)) <= 0) return false;
    if (settings.fov && std::fprintf(out, " fov %.6f", *settings.fov) <= 0) return false;
    if (settings.look) {
        const bool off = *settings.look == KeySettings::LOOK_OFF;
        if ((off ? std::fprintf(out, " look %s", LOOK_WORD_OFF) : std::fprintf(out, " look %d", *settings.look)) <= 0) {
            return false;
        }
    }
    if (settings.speed && std::fprintf(out, " speed %.6f", *settings.speed) <= 0) return false;
    return endOptionLine(out);
}

bool readWhole(std::FILE* in, std::string& text) {
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) text.append(chunk, got);
    return std::ferror(in) == 0;
}

}  // namespace

// A folder opens for reading on some systems and then reads as nothing; it
// is no script, and saving over it would fail anyway.
ScriptLoad CameraScript::load(const std::string& path) {
    const std::string refusedAs = "Camera script " + path + ", line 1: ";
    if (isFolder(path)) return {ScriptLoad::Outcome::REFUSED, refusedAs + "expected a file, not a folder"};
    const FileHandle in(openFile(path, "r"), std::fclose);
    if (!in) {
        printLine(openFailureLine(path));
        return {ScriptLoad::Outcome::NOT_OPENED, ""};
    }
    std::string text;
    if (!readWhole(in.get(), text)) return {ScriptLoad::Outcome::REFUSED, refusedAs + "expected a file that reads"};
    return read(text, path);
}

// The plain key lines first, then the options, so a reader of the plain
// format still finds every key.
bool CameraScript::save(const std::string& path) const {
    const ClassicLocaleScope classic;
    if (!classic.active()) return false;
    ReplacingFile file(path);
    if (!file.isOpen()) return false;
    for (const CameraSegment& segment : segments) {
        if (!writeSegment(file.stream(), segment)) return false;
    }
    if (this->path == PathKind::SMOOTH &&
        (std::fprintf(file.stream(), "path %s", PATH_WORD_SMOOTH) <= 0 || !endOptionLine(file.stream()))) {
        return false;
    }
    if (clean && (std::fputs(CLEAN_WORD, file.stream()) == EOF || !endOptionLine(file.stream()))) return false;
    for (const auto& [time, keySettings] : settings) {
        if (!keySettings.empty() && !writeSettings(file.stream(), time, keySettings)) return false;
    }
    return file.commit();
}
