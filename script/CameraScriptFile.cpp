#include "script/CameraScript.h"

#include <memory>

#include "base/Console.h"
#include "base/LineEnd.h"
#include "base/ReplacingFile.h"
#include "base/SystemFile.h"
#include "script/ClassicLocaleScope.h"

namespace {

constexpr char KEY_FORMAT[] = "%.6f:(%0.6f,%0.6f,%0.6f)->(%0.6f,%0.6f,%0.6f)   ";
constexpr char KEY_PATTERN[] = "%f:(%f,%f,%f)->(%f,%f,%f)   ";
constexpr int KEY_FIELDS = 7;

bool readKey(std::FILE* in, CameraKey& key) {
    return std::fscanf(in, KEY_PATTERN, &key.time, &key.position[0], &key.position[1], &key.position[2],
                       &key.angles[0], &key.angles[1], &key.angles[2]) == KEY_FIELDS;
}

bool writeKey(std::FILE* out, const CameraKey& key) {
    return std::fprintf(out, KEY_FORMAT, key.time, key.position[0], key.position[1], key.position[2],
                        key.angles[0], key.angles[1], key.angles[2]) > 0;
}

// The line end is checked too: a save commits only a complete file. It is
// the platform's own, so that the script reads well in its text editors;
// reading takes either, as any whitespace.
bool writeSegment(std::FILE* out, const CameraSegment& segment) {
    return writeKey(out, segment.start) && writeKey(out, segment.end) && std::fputs(TEXT_LINE_END, out) != EOF;
}

}  // namespace

bool CameraScript::load(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(openFile(path, "r"), std::fclose);
    if (!in) {
        printLine(openFailureLine(path));
        return false;
    }
    read(in.get());
    return true;
}

// Without the classic locale numbers could not be read reliably, so nothing is read.
void CameraScript::read(std::FILE* in) {
    const ClassicLocaleScope classic;
    if (!classic.active()) return;
    CameraSegment segment;
    while (readKey(in, segment.start) && readKey(in, segment.end)) segments.push_back(segment);
}

bool CameraScript::save(const std::string& path) const {
    const ClassicLocaleScope classic;
    if (!classic.active()) return false;
    ReplacingFile file(path);
    if (!file.isOpen()) return false;
    for (const CameraSegment& segment : segments) {
        if (!writeSegment(file.stream(), segment)) return false;
    }
    return file.commit();
}
