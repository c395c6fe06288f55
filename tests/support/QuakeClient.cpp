/*
 * Tells whether a Quake client can run here, and measures screenshots by their pixels. Both
 * measures have ImageMagick turn a picture into one string: a line with its size, then three bytes
 * a pixel, row by row from the top. They skip that line and stop after VIEW_PIXELS, which keeps
 * the status bar at the bottom out of the share.
 */
#include "support/QuakeClient.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "support/Paths.h"
#include "support/RunCommand.h"

namespace {

// The 3D view of a 640x480 screen: the rows above the status bar, which
// shows the same numbers whoever's eyes the view is from.
constexpr size_t VIEW_PIXELS = 640 * 400;

std::string rawPixels(const std::string& png) {
    // The size line tells apart pictures with equally many bytes: 640x480 and 480x640 both give
    // 921600.
    const CommandResult size = runCommand("identify -format '%wx%h' " + shellQuote(png) + " 2>/dev/null");
    std::string pixels;
    std::FILE* pipe = ::popen(("convert " + shellQuote(png) + " rgb:- 2>/dev/null").c_str(), "r");
    if (!pipe) return pixels;
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) pixels.append(chunk, n);
    ::pclose(pipe);
    // When neither tool prints anything this is a lone newline, a header with no pixels after it.
    return (size.lines.empty() ? std::string() : size.lines[0]) + "\n" + pixels;
}

}  // namespace

std::string quakeKitDir() { return sharedDir() + "/quake"; }

const char* const KIT_CLIENTS[2] = {"quakespasm", "darkplaces"};

std::string quakeClientMissing(const std::string& client) {
    namespace fs = std::filesystem;
    if (!fs::exists(quakeKitDir() + "/id1")) return "no game data in " + quakeKitDir() + "/id1";
    const bool darkplaces = client == "darkplaces";
    const char* binary = std::getenv(darkplaces ? "DARKPLACES" : "QUAKESPASM");
    // DARKPLACES or QUAKESPASM in the environment names a binary to use instead of the one in
    // /usr/games.
    if (!fs::exists(binary ? binary : "/usr/games/" + client)) return client + " is not installed";
    for (const char* program : {"Xvfb", "xwd", "convert", "identify"}) {
        if (runCommand(std::string("command -v ") + program + " >/dev/null").status != 0) {
            return std::string(program) + " is not installed";
        }
    }
    return "";
}

double screenshotDifference(const std::string& first, const std::string& second) {
    const std::string a = rawPixels(first);
    const std::string b = rawPixels(second);
    // For an empty string npos + 1 wraps to 0, and the size check below then returns 1.
    const size_t header = a.find('\n') + 1;
    if (a.size() != b.size() || a.size() <= header || a.compare(0, header, b, 0, header) != 0) return 1;
    // Quake's scenes are dark: a small step in any channel already shows.
    constexpr int NOTICEABLE = 8;
    size_t differing = 0;
    const size_t pixels = std::min((a.size() - header) / 3, VIEW_PIXELS);
    for (size_t p = 0; p < pixels; ++p) {
        for (size_t c = 0; c < 3; ++c) {
            const int delta = static_cast<unsigned char>(a[header + 3 * p + c]) -
                              static_cast<unsigned char>(b[header + 3 * p + c]);
            // One channel over the limit is enough, and leaving the loop there counts the pixel
            // once. A step of 8 is still ignored, 9 is not.
            if (delta > NOTICEABLE || delta < -NOTICEABLE) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(pixels);
}

double redShare(const std::string& png) {
    const std::string image = rawPixels(png);
    const size_t header = image.find('\n') + 1;
    const size_t pixels = std::min((image.size() - header) / 3, VIEW_PIXELS);
    // An unreadable picture ends here, before the division by pixels.
    if (pixels == 0) return 0;
    size_t red = 0;
    for (size_t p = 0; p < pixels; ++p) {
        const int r = static_cast<unsigned char>(image[header + 3 * p]);
        const int g = static_cast<unsigned char>(image[header + 3 * p + 1]);
        const int b = static_cast<unsigned char>(image[header + 3 * p + 2]);
        // Red must exceed three times the stronger of the other two: 90, 29, 10 counts, as 90 >
        // 87, but 90, 30, 10 does not. The floor of 60 leaves out nearly black pixels, where the
        // ratio says little.
        red += r >= 60 && r > 3 * std::max(g, b);
    }
    return static_cast<double>(red) / static_cast<double>(pixels);
}
