/*
 * Lists the demos that tests run on and manages their temporary folders. No record of the folders
 * is kept: freshTempDir puts a fixed prefix and the process id into each name, and
 * removeFreshTempDirs finds them again by both.
 */
#include "support/Paths.h"

#include <algorithm>
#include <filesystem>

#include <ace/OS_NS_unistd.h>

namespace fs = std::filesystem;

std::string sharedDir() { return PIVORA_SHARED_DIR; }

namespace {

std::vector<std::string> demosIn(const std::string& folderName) {
    std::vector<std::string> demos;
    const fs::path folder = fs::path(sharedDir()) / folderName;
    std::error_code error;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".dem") demos.push_back(entry.path().string());
    }
    std::sort(demos.begin(), demos.end());
    return demos;
}

}  // namespace

std::vector<std::string> realDemos() { return demosIn("demos"); }

std::vector<std::string> realFitzDemos() { return demosIn("demos-fitz"); }

std::vector<std::string> everyRealDemo() {
    std::vector<std::string> demos = realDemos();
    const std::vector<std::string> fitz = realFitzDemos();
    // Each part is sorted by itself, not the whole list.
    demos.insert(demos.end(), fitz.begin(), fitz.end());
    return demos;
}

namespace {

const std::string TEMP_PREFIX = "pivora-test-";

std::string processSuffix() { return "-" + std::to_string(ACE_OS::getpid()); }

bool endsWith(const std::string& text, const std::string& end) {
    // The size check comes first because the subtraction would wrap for a shorter text.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string freshTempDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / (TEMP_PREFIX + name + processSuffix());
    // A second call with the same name empties the folder of the first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.u8string();
}

void removeFreshTempDirs() {
    std::error_code error;
    std::vector<fs::path> made;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), error)) {
        const std::string name = entry.path().filename().u8string();
        // The dash in the suffix keeps process 23 from taking the folders of process 123. Removal
        // waits until the listing is done, so the folder does not change under the iterator.
        if (name.rfind(TEMP_PREFIX, 0) == 0 && endsWith(name, processSuffix())) made.push_back(entry.path());
    }
    for (const fs::path& dir : made) fs::remove_all(dir, error);
}
