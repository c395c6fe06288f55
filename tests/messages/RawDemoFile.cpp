/*
 * Splits a demo file into its header, up to and including the first newline, and its blocks, each
 * a 16-byte block header with size and angles followed by that many data bytes.
 */
#include "RawDemoFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

bool RawDemoFile::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = 0;
    while (at < file.size() && file[at] != '\n') ++at;
    if (at == file.size()) return false;
    header.assign(file.begin(), file.begin() + static_cast<long>(at) + 1);
    ++at;
    while (at < file.size()) {
        constexpr size_t BLOCK_HEADER = 16;
        // A cut-off block header, like a bad size below, ends the read with true: the blocks so
        // far are kept, but complete is not set.
        if (file.size() - at < BLOCK_HEADER) return true;
        int32_t size = 0;
        std::memcpy(&size, &file[at], sizeof size);
        Block block;
        std::memcpy(block.angles, &file[at + 4], sizeof block.angles);
        at += BLOCK_HEADER;
        if (size <= 0 || static_cast<size_t>(size) > file.size() - at) return true;
        block.data.assign(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + size);
        at += static_cast<size_t>(size);
        blocks.push_back(std::move(block));
    }
    complete = true;
    return true;
}
