#include "support/Paths.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

std::string sharedDir() { return PIVORA_SHARED_DIR; }

std::vector<std::string> realDemos() {
    std::vector<std::string> demos;
    const fs::path folder = fs::path(sharedDir()) / "demos";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".dem") demos.push_back(entry.path().string());
    }
    std::sort(demos.begin(), demos.end());
    return demos;
}

std::string freshTempDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("pivora-test-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}
