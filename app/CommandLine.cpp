/*
 * Turns the words a process was started with into UTF-8 text and sorts them into options and plain
 * words. ofProcess() gathers the program's name and arguments, from the wide command line on
 * Windows and from argv elsewhere. options() then works on those arguments alone and changes
 * nothing, reporting a bad line through the error text of its result.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

#include "base/WidePath.h"
#endif

namespace {

std::string fileName(const std::string& path) {
    // Either slash ends a folder name, so "tools/pivora" gives "pivora"; a path with neither comes
    // back whole.
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

RunOptions CommandLine::options() const {
    RunOptions options;
    size_t at = 0;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Each step passes an option and its value: "--picture a.svg in.dem s.pvk" leaves at on 2, the
    // demo.
    for (; at < arguments.size() && arguments[at].rfind("--", 0) == 0; at += 2) {
        const std::string& option = arguments[at];
        std::optional<std::string>* value = option == "--picture" ? &options.picture
                                            : option == "--game"  ? &options.game
                                                                  : nullptr;
        if (!value) {
            options.error = "Unknown option " + option;
            return options;
        }
        if (at + 1 >= arguments.size()) {
            options.error = option + " needs a value";
            return options;
        }
        *value = arguments[at + 1];
    }
    // The value check above keeps at within the list, so the range is valid, and empty when
    // options use up every word.
    options.words.assign(arguments.begin() + static_cast<std::ptrdiff_t>(at), arguments.end());
    // Tested after the loop, so the two options may come in either order.
    if (options.game && !options.picture) options.error = "--game goes with --picture";
    return options;
}

#ifdef _WIN32

std::optional<std::string> CommandLine::environmentValue(const char* name) {
    const wchar_t* value = ::_wgetenv(widePath(name).c_str());
    if (!value || *value == 0) return std::nullopt;
    return utf8Text(value);
}

// argv holds the same words in the ANSI code page, lossily.
CommandLine CommandLine::ofProcess(int, char**) {
    CommandLine line;
    int count = 0;
    // The words come as one block that LocalFree releases; on failure the pointer is null and the
    // arguments stay empty.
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

std::optional<std::string> CommandLine::environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (!value || *value == 0) return std::nullopt;
    return std::string(value);
}

CommandLine CommandLine::ofProcess(int argc, char** argv) {
    CommandLine line;
    line.programName = argc > 0 ? fileName(argv[0]) : "pivora";
    // With argc 0 the range is empty instead of starting past its end.
    line.arguments.assign(argv + std::min(argc, 1), argv + argc);
    return line;
}

const std::vector<std::string>& CommandLine::helpWords() {
    static const std::vector<std::string> words = {"--help", "-h"};
    return words;
}

#endif
