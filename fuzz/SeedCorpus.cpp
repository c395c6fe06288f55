// Writes the seed inputs of every harness: cuts of the real demos, small
// camera scripts, the datagrams a real client sends, and small maps and paks.
//
//   fuzz-seeds [DEMO_FOLDER...] OUTPUT_FOLDER
//
// Each harness gets OUTPUT_FOLDER/<harness>/, one input per file, named by
// its content so that repeated runs write the same files.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "demo/Demo.h"
#include "fuzz/QuietConsole.h"
#include "fuzz/StartFormats.h"
#include "messages/ModelRegistry.h"
#include "support/CraftedMap.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::string;

constexpr size_t BLOCK_HEADER_BYTES = 16;  // size and view angles
constexpr size_t SIGNON_BLOCKS = 3;
constexpr size_t PREFIX_BLOCKS = 8;
constexpr size_t EDGE_BLOCKS = 16;      // block seeds taken whole from a demo's start and end
constexpr size_t SPREAD_BLOCKS = 150;   // block seeds spread evenly over the rest
constexpr size_t MAX_LOADER_SEED = 65536;
// Datagram flags and the string-command code a client sends.
constexpr uint16_t RELIABLE_LAST = 0x0009;
constexpr uint16_t ACK = 0x0002;
constexpr uint16_t UNRELIABLE = 0x0010;
constexpr char COMMAND = 4;

// A demo file cut at its block boundaries, without reading any message.
struct DemoCuts {
    Bytes file;
    size_t headerEnd = 0;  // just past the first line end
    std::vector<size_t> blockStarts;
    std::vector<size_t> blockEnds;

    Bytes block(size_t i) const { return file.substr(blockStarts[i], blockEnds[i] - blockStarts[i]); }
    Bytes messages(size_t i) const {
        return file.substr(blockStarts[i] + BLOCK_HEADER_BYTES, blockEnds[i] - blockStarts[i] - BLOCK_HEADER_BYTES);
    }
    size_t count() const { return blockStarts.size(); }
};

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

DemoCuts cutDemo(const fs::path& path) {
    DemoCuts cuts;
    cuts.file = readFile(path);
    const size_t lineEnd = cuts.file.find('\n');
    if (lineEnd == Bytes::npos) return cuts;
    cuts.headerEnd = lineEnd + 1;
    for (size_t at = cuts.headerEnd; cuts.file.size() - at >= BLOCK_HEADER_BYTES;) {
        int32_t size = 0;
        std::memcpy(&size, cuts.file.data() + at, sizeof size);
        if (size <= 0 || static_cast<size_t>(size) > cuts.file.size() - at - BLOCK_HEADER_BYTES) break;
        cuts.blockStarts.push_back(at);
        at += BLOCK_HEADER_BYTES + static_cast<size_t>(size);
        cuts.blockEnds.push_back(at);
    }
    return cuts;
}

void writeSeed(const fs::path& folder, const Bytes& content) {
    char name[32];
    std::snprintf(name, sizeof name, "%016zx", std::hash<Bytes>{}(content));
    std::ofstream(folder / name, std::ios::binary) << content;
}

// The blocks of a demo worth starting from: the sign-on and the first game
// blocks, the end with its intermission, and an even spread between.
std::vector<size_t> chosenBlocks(size_t count) {
    std::vector<size_t> chosen;
    for (size_t i = 0; i < count; ++i) {
        const bool edge = i < EDGE_BLOCKS || i + EDGE_BLOCKS >= count;
        if (edge || i % std::max<size_t>(count / SPREAD_BLOCKS, 1) == 0) chosen.push_back(i);
    }
    return chosen;
}

// Small whole demos: a demo that fits an input as it stands (so every level
// change in it), its first blocks, and the sign-on followed by the last
// blocks, each cut to what a fuzzing input may hold.
void writeLoaderSeeds(const fs::path& folder, const DemoCuts& cuts) {
    if (cuts.file.size() <= MAX_LOADER_SEED) writeSeed(folder, cuts.file);
    Bytes prefix = cuts.file.substr(0, cuts.headerEnd);
    for (size_t i = 0; i < std::min(PREFIX_BLOCKS, cuts.count()); ++i) {
        if (prefix.size() + cuts.block(i).size() > MAX_LOADER_SEED) break;
        prefix += cuts.block(i);
    }
    writeSeed(folder, prefix);

    if (cuts.count() <= PREFIX_BLOCKS) return;
    Bytes ending = cuts.file.substr(0, cuts.headerEnd);
    for (size_t i = 0; i < SIGNON_BLOCKS; ++i) ending += cuts.block(i);
    for (size_t i = cuts.count() - (PREFIX_BLOCKS - SIGNON_BLOCKS); i < cuts.count(); ++i) ending += cuts.block(i);
    if (ending.size() <= MAX_LOADER_SEED) writeSeed(folder, ending);
}

// The layout each block of a demo starts in: the one the blocks before it
// left in effect, as loading reads them. Only as many as loading took.
std::vector<ProtocolFormat> blockStartFormats(const fs::path& path) {
    Demo demo;
    demo.load(path.string());
    std::vector<ProtocolFormat> formats;
    ProtocolFormat inEffect;
    for (const DemoBlock& block : demo.blocks) {
        formats.push_back(inEffect);
        inEffect = block.protocol;
    }
    return formats;
}

// A block's messages after the selector of the layout it starts in; blocks
// loading did not reach, or in a layout the selectors cannot name, give none.
void writeBlockSeeds(const fs::path& folder, const DemoCuts& cuts, const std::vector<ProtocolFormat>& formats) {
    for (const size_t i : chosenBlocks(std::min(cuts.count(), formats.size()))) {
        const std::optional<uint8_t> selector = start_formats::selectorOf(formats[i]);
        if (selector) writeSeed(folder, static_cast<char>(*selector) + cuts.messages(i));
    }
}

void writeDemoSeeds(const fs::path& demoFolder, const fs::path& loaderFolder, const fs::path& blockFolder) {
    std::vector<fs::path> demos;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(demoFolder, error)) {
        if (entry.path().extension() == ".dem") demos.push_back(entry.path());
    }
    if (demos.empty()) std::cerr << "fuzz-seeds: no demo in " << demoFolder << "\n";
    std::sort(demos.begin(), demos.end());
    for (const fs::path& demo : demos) {
        const DemoCuts cuts = cutDemo(demo);
        writeLoaderSeeds(loaderFolder, cuts);
        writeBlockSeeds(blockFolder, cuts, blockStartFormats(demo));
    }
}

void writeScriptSeeds(const fs::path& folder) {
    const char* const scripts[] = {
        "2.500000:(0.000000,0.000000,0.000000)->(0.000000,0.000000,0.000000)   "
        "180.000000:(0.000000,0.000000,0.000000)->(0.000000,0.000000,0.000000)   \n",
        "0.000000:(1.000000,2.000000,3.000000)->(10.000000,350.000000,0.000000)   "
        "5.000000:(100.000000,-50.000000,20.000000)->(30.000000,10.000000,0.000000)   \n"
        "5.000000:(100.000000,-50.000000,20.000000)->(30.000000,10.000000,0.000000)   "
        "10.000000:(-12.500000,0.000000,24.000000)->(60.000000,90.000000,5.000000)   \n",
        "1:(1,1,1)->(1,1,1)\n2:(2,2,2)->(2,2,2)\n3e1:(1e3,-2E2,+4.5)->(0x10,720,-720)   ",
        "4.0:(0,0,0)->(0,0,0)   4.0:(8,8,8)->(0,180,0)   4.02:(0,0,0)->(0,0,0)   4.04:(1,1,1)->(1,1,1)",
        "nan:(inf,-inf,nan)->(inf,nan,-inf)   1:(3.4e38,-3.4e38,1e-45)->(1e38,-1e38,0)   ",
        "2.5:(0,0,0)->(0,0,0)   ",
        "0:(0,0,0)->(0,0,0)   2:(200,0,0)->(80,90,0)   \n2:(200,0,0)->(80,90,0)   4:(200,200,0)->(100,180,30)   \n"
        "4:(200,200,50)->(0,270,0)   6:(0,0,0)->(-90,0,0)   \n# options\npath smooth   \n"
        "key 0.000000 fov 30.000000 look 1   \nkey 2 path linear fov 170\nkey 4 look off\n",
        "1:(0,0,0)->(0,0,0)   2:(0,0,0)->(0,0,0)   \nkey 1 fov 9\n",
    };
    for (const char* script : scripts) writeSeed(folder, script);
}

Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

Bytes quakeText(const std::string& text) { return text + '\0'; }

// A data datagram: big-endian flags, length and sequence, then the message.
Bytes dataDatagram(uint16_t flags, uint32_t sequence, const Bytes& message) {
    const size_t length = 8 + message.size();
    Bytes header = {static_cast<char>(flags >> 8), static_cast<char>(flags), static_cast<char>(length >> 8),
                    static_cast<char>(length)};
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>(sequence >> shift));
    return header + message;
}

Bytes littleShort(int value) { return {static_cast<char>(value), static_cast<char>(value >> 8)}; }

// A move: the echoed time, three angle bytes, forward, side and up, buttons, impulse.
Bytes moveDatagram(uint32_t sequence, uint8_t yaw, int forward, uint8_t buttons, uint8_t impulse) {
    const Bytes time = fromHex("e8b3b83f");
    const Bytes angles = {0, static_cast<char>(yaw), 0};
    return dataDatagram(UNRELIABLE, sequence,
                        '\x03' + time + angles + littleShort(forward) + littleShort(0) + littleShort(0) +
                            static_cast<char>(buttons) + static_cast<char>(impulse));
}

// What quakespasm sends during a connection, from the nop after the accept
// to the disconnect.
void writeClientSeeds(const fs::path& folder) {
    writeSeed(folder, dataDatagram(RELIABLE_LAST, 0, Bytes(1, 1)));
    writeSeed(folder, dataDatagram(ACK, 3, ""));
    writeSeed(folder, dataDatagram(RELIABLE_LAST, 1, COMMAND + quakeText("prespawn")));
    writeSeed(folder, dataDatagram(RELIABLE_LAST, 2,
                                   COMMAND + quakeText("name \"tester\"\n") + COMMAND + quakeText("color 0 0\n") +
                                       COMMAND + quakeText("spawn ")));
    writeSeed(folder, dataDatagram(RELIABLE_LAST, 3, COMMAND + quakeText("begin")));
    writeSeed(folder, moveDatagram(0, 0xc0, 0, 0, 0));
    writeSeed(folder, moveDatagram(7, 0x0a, 200, 1, 205));
    writeSeed(folder, dataDatagram(UNRELIABLE, 9, Bytes(1, 2)));
}

// Editing sessions of a client signed on in protocol 15: the selector of its
// layout, then each datagram after its length byte. Flying and placing keys,
// every impulse, and playback at every speed.
void writeSessionSeeds(const fs::path& folder) {
    const auto session = [](const std::vector<Bytes>& datagrams) {
        Bytes framed(1, static_cast<char>(*start_formats::selectorOf(ProtocolFormat())));
        for (const Bytes& datagram : datagrams) framed += static_cast<char>(datagram.size()) + datagram;
        return framed;
    };
    writeSeed(folder, session({moveDatagram(0, 0, 200, 0, 0), moveDatagram(1, 64, 200, 1, 0),
                               moveDatagram(2, 64, 0, 0, 202), moveDatagram(3, 128, -200, 1, 0),
                               moveDatagram(4, 0, 0, 0, 101), moveDatagram(5, 0, 0, 0, 103),
                               moveDatagram(6, 0, 0, 0, 100)}));
    std::vector<Bytes> speeds;
    for (uint8_t impulse = 200; impulse <= 206; ++impulse) {
        speeds.push_back(moveDatagram(impulse, 0, 0, 0, impulse));
        speeds.push_back(moveDatagram(impulse, 0, 0, 0, 0));
    }
    writeSeed(folder, session(speeds));
}

// The server-info request (an slist or a qstat query) and the connect request.
void writeControlSeeds(const fs::path& folder) {
    writeSeed(folder, fromHex("8000000c02") + quakeText("QUAKE") + '\x03');
    writeSeed(folder, fromHex("8000000c01") + quakeText("QUAKE") + '\x03');
}

// Maps of each format: floors split in two, stacked, beyond 4096, with a
// wall and a face that looks down; and a pak of two of them.
void writeMapSeeds(const fs::path& folder) {
    const crafted::Face half{{{0, 0, 0}, {128, 0, 0}, {128, 128, 0}}, {0, 0, 1}};
    const crafted::Face otherHalf{{{0, 0, 0}, {128, 128, 0}, {0, 128, 0}}, {0, 0, 1}};
    const crafted::Face wall{{{0, 0, 0}, {0, 128, 0}, {0, 128, 64}}, {1, 0, 0}};
    crafted::Face underside = crafted::floorSquare(0, 0, 64, 128);
    underside.back = true;
    const std::vector<crafted::Face> faces = {half, otherHalf, wall, underside,
                                              crafted::floorSquare(5000, -7000, 0, 500)};
    const auto seed = [&folder](const std::vector<uint8_t>& bytes) {
        writeSeed(folder, Bytes(bytes.begin(), bytes.end()));
    };
    for (const uint32_t version : {crafted::VERSION_29, crafted::VERSION_BSP2, crafted::VERSION_2PSB}) {
        seed(crafted::map(version, faces));
    }
    const crafted::Face small = crafted::floorSquare(0, 0, 0, 8);
    seed(crafted::pak({{"maps/e1m1.bsp", crafted::map(crafted::VERSION_29, {half, otherHalf})},
                       {"maps/start.bsp", crafted::map(crafted::VERSION_BSP2, {wall, small})}}));
}

fs::path harnessFolder(const fs::path& output, const std::string& harness) {
    const fs::path folder = output / harness;
    fs::create_directories(folder);
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: fuzz-seeds [DEMO_FOLDER...] OUTPUT_FOLDER\n";
        return 1;
    }
    QuietConsole::install();  // loading prints its lines
    const fs::path output = argv[argc - 1];
    const fs::path loaderFolder = harnessFolder(output, "demo_loader");
    const fs::path blockFolder = harnessFolder(output, "demo_block");
    for (int i = 1; i < argc - 1; ++i) writeDemoSeeds(argv[i], loaderFolder, blockFolder);
    writeScriptSeeds(harnessFolder(output, "camera_script"));
    writeClientSeeds(harnessFolder(output, "client_datagram"));
    writeControlSeeds(harnessFolder(output, "control_request"));
    writeSessionSeeds(harnessFolder(output, "live_session"));
    writeMapSeeds(harnessFolder(output, "map_reader"));
    return 0;
}
