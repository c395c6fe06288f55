#include "demo/Demo.h"

#include "app/Console.h"
#include "demo/BinaryFile.h"
#include "demo/ReplacingFile.h"
#include "demo/TextError.h"
#include "messages/CameraEntityChoice.h"
#include "messages/MessageWriteState.h"

namespace {

constexpr char HEADER[] = "-1\n";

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
    return load(file);
}

bool Demo::load(BinaryFile& file) {
    startIndex = SIGNON_BLOCKS;
    if (skipHeader(file)) {
        readBlocks(file);
    } else {
        printLine("Failed to read block size");
    }
    printLine("Loaded total of " + std::to_string(blocks.size()) + " blocks.");
    placeBounds();
    MessageWriteState::global().cameraEntity = chooseCameraEntity(blocks);
    return blocks.size() > 3;
}

void Demo::readBlocks(BinaryFile& file) {
    try {
        for (;;) blocks.emplace_back(file);
    } catch (const TextError& error) {
        printLine(error.what());
    } catch (...) {
        printLine("Cought an unexpected exception");
    }
}

bool Demo::save(const std::string& path) {
    ReplacingFile file(path);
    if (!file.isOpen()) return false;
    file.write(HEADER, sizeof HEADER - 1);
    for (DemoBlock& block : blocks) {
        block.reencode();
        const int32_t size = block.length;
        if (!file.write(&size, sizeof size) || !file.write(block.viewAngles, sizeof block.viewAngles) ||
            !file.write(block.storage.data(), static_cast<size_t>(size))) {
            return false;
        }
    }
    return file.commit();
}
