#include "WireSplitter.h"

namespace {

constexpr uint8_t FIRST_ENTITY_UPDATE = 35;

void skipEntityUpdate(WireReader& in, uint8_t first) {
    unsigned flags = first;
    if (flags & 0x01) flags |= static_cast<unsigned>(in.byte()) << 8;
    in.skip(flags & 0x4000 ? 2 : 1);
    const unsigned byteFields[] = {0x0400, 0x0040, 0x0800, 0x1000, 0x2000};  // model, frame, colormap, skin, effects
    for (unsigned flag : byteFields) in.skip(flags & flag ? 1 : 0);
    const unsigned axes[3][2] = {{0x0002, 0x0100}, {0x0004, 0x0010}, {0x0008, 0x0200}};  // origin, angle
    for (const auto& axis : axes) in.skip((flags & axis[0] ? 2 : 0) + (flags & axis[1] ? 1 : 0));
}

void skipClientData(WireReader& in) {
    const unsigned bits = in.shortValue();
    const unsigned optional[] = {0x0001, 0x0002, 0x0004, 0x0020, 0x0008, 0x0040, 0x0010, 0x0080};
    for (unsigned bit : optional) in.skip(bits & bit ? 1 : 0);
    in.skip(4);
    for (unsigned bit : {0x1000u, 0x2000u, 0x4000u}) in.skip(bits & bit ? 1 : 0);
    in.skip(2 + 1 + 4 + 1);
}

void skipNameList(WireReader& in) {
    while (!in.text().empty()) {
    }
}

// Moves past the payload of the message whose first byte has been read.
void skipPayload(WireReader& in, uint8_t first) {
    static const int FIXED_SIZES[FIRST_ENTITY_UPDATE] = {
        0, 0, 0, 5, 4, 2, -1, 4, -1, -1, 3, -1, -1, -1, 3, -1, 2, 2,
        11, 8, 13, 0, 15, -1, 1, 1, -1, 0, 0, 9, 0, -1, 2, 0, -1};
    if (first >= FIRST_ENTITY_UPDATE) return skipEntityUpdate(in, first);
    if (FIXED_SIZES[first] >= 0) return in.skip(static_cast<size_t>(FIXED_SIZES[first]));
    switch (first) {
        case 6: {
            const uint8_t flags = in.byte();
            in.skip((flags & 1 ? 1 : 0) + (flags & 2 ? 1 : 0) + 9);
            return;
        }
        case 11:
            in.skip(6);
            in.text();
            skipNameList(in);
            skipNameList(in);
            return;
        case 12:
        case 13:
            in.skip(1);
            in.text();
            return;
        case 15:
            return skipClientData(in);
        case 23: {
            const uint8_t type = in.byte();
            in.skip(type == 5 || type == 6 || type == 9 ? 14 : 6);
            return;
        }
        default:  // 8, 9, 26, 31, 34: one text
            in.text();
    }
}

}  // namespace

uint8_t WireReader::byte() {
    const uint8_t value = at < bytes.size() ? bytes[at] : 0;
    ++at;
    return value;
}

uint16_t WireReader::shortValue() {
    const uint16_t low = byte();
    return static_cast<uint16_t>(low | byte() << 8);
}

uint32_t WireReader::longValue() {
    const uint32_t low = shortValue();
    return low | static_cast<uint32_t>(shortValue()) << 16;
}

std::string WireReader::text() {
    std::string value;
    for (uint8_t c = byte(); c != 0; c = byte()) value.push_back(static_cast<char>(c));
    return value;
}

std::vector<WireMessage> splitMessages(const Bytes& data) {
    std::vector<WireMessage> messages;
    WireReader in(data);
    while (in.position() < data.size()) {
        const size_t start = in.position();
        WireMessage message;
        message.first = in.byte();
        skipPayload(in, message.first);
        for (size_t i = start; i < in.position(); ++i) message.bytes.push_back(i < data.size() ? data[i] : 0);
        messages.push_back(std::move(message));
    }
    return messages;
}
