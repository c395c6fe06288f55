#include "demo/Demo.h"

#include <algorithm>
#include <utility>

#include "base/Console.h"
#include "base/BinaryFile.h"
#include "demo/DemoWriter.h"
#include "base/TextError.h"
#include "messages/BlockRefusal.h"
#include "demo/CameraEntityChoice.h"

namespace {

// Skips the header line; false when the file ends before its line end.
bool skipHeader(BinaryFile& file) {
    uint8_t byte = 0;
    while (file.readByte(byte)) {
        if (byte == '\n') return true;
    }
    return false;
}

}  // namespace

bool Demo::load(const std::string& path) {
    BinaryFile file;
    if (!file.openForReading(path)) return false;
    return load(std::move(file));
}

bool Demo::load(BinaryFile file) {
    blocks.clear();
    models = ModelRegistry();
    source = std::move(file);
    startIndex = SIGNON_BLOCKS;
    bool refusedLevel = false;
    EntityCensus census;
    if (skipHeader(source)) {
        refusedLevel = !readBlocks(source, census);
    } else {
        printLine("Failed to read block size");
    }
    printLine("Loaded total of " + std::to_string(blocks.size()) + " blocks.");
    levels = DemoLevels::placeOnTimeline(blocks, models);
    placeBounds();
    cameraEntity = census.cameraEntity();
    overlayEntity = census.freeRun(OVERLAY_ENTITY_COUNT, cameraEntity);
    return blocks.size() > 3 && !refusedLevel;
}

// Reads blocks until one cannot be read, each in the protocol the blocks
// before it left in effect. False when reading stopped at the demo's first
// level because its protocol is not one this program speaks: a demo
// without a single readable level is no demo to convert.
bool Demo::readBlocks(BinaryFile& file, EntityCensus& census) {
    ParseState state;
    state.merging = &models;
    state.models = &models;
    const bool readable = readUntilFailure(file, state, census);
    playerStart = state.playerStart;
    return readable;
}

bool Demo::readUntilFailure(BinaryFile& file, ParseState& state, EntityCensus& census) {
    try {
        for (;;) blocks.emplace_back(file, state, &census);
    } catch (const BlockRefusal& refusal) {
        if (refusal.reason == BlockRefusal::Reason::UNKNOWN_MESSAGE) {
            printLine(std::string(refusal.what()) + " in block " + std::to_string(blocks.size()));
            return true;
        }
        printLine(refusal.what());
        return std::any_of(blocks.begin(), blocks.end(), [](const DemoBlock& block) { return block.holdsServerInfo; });
    } catch (const TextError& error) {
        printLine(error.what());
    } catch (...) {
        printLine("Cought an unexpected exception");
    }
    return true;
}

MessageWriteState Demo::liveWriting() const {
    MessageWriteState writing;
    writing.models = &models;
    writing.cameraEntity = cameraEntity;
    writing.signOnView = cameraEntity;
    writing.recordedView = cameraEntity;
    return writing;
}

// A saved copy keeps the recorded times.
bool Demo::save(const std::string& path) const {
    DemoWriter file(path);
    if (!file.isOpen()) return false;
    const MessageWriteState writing = liveWriting();
    MessageBuffer bytes(0);  // reused for every block
    for (const DemoBlock& block : blocks) {
        block.encodeReplacing(bytes, writing);
        if (!file.writeBlock(bytes, block.viewAngles)) return false;
    }
    return file.commit();
}
