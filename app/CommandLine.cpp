#include "app/CommandLine.h"

#include <algorithm>
#include <memory>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

#include "base/WidePath.h"
#endif

namespace {

std::string fileName(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

#ifdef _WIN32

// argv holds the same words in the ANSI code page, lossily.
CommandLine CommandLine::ofProcess(int, char**) {
    CommandLine line;
    int count = 0;
    const std::unique_ptr<LPWSTR, HLOCAL (*)(HLOCAL)> words(::CommandLineToArgvW(::GetCommandLineW(), &count),
                                                            [](HLOCAL memory) { return ::LocalFree(memory); });
    for (int i = 1; words && i < count; ++i) line.arguments.push_back(utf8Text(words.get()[i]));
    // The file's own name, whether or not the user typed its ".exe".
    wchar_t module[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    line.programName = fileName(utf8Text(module));
    return line;
}

const std::vector<std::string>& CommandLine::helpWords() {
    static const std::vector<std::string> words = {"--help", "-h", "/?"};
    return words;
}

#else

CommandLine CommandLine::ofProcess(int argc, char** argv) {
    CommandLine line;
    line.programName = argc > 0 ? fileName(argv[0]) : "pivora";
    line.arguments.assign(argv + std::min(argc, 1), argv + argc);
    return line;
}

const std::vector<std::string>& CommandLine::helpWords() {
    static const std::vector<std::string> words = {"--help", "-h"};
    return words;
}

#endif
