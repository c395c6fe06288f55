/*
 * Cuts recorded server blocks into single messages by working out how long each payload is, and
 * takes server infos, entity updates and client data apart into fields. A block goes through a
 * reader that picks each payload's shape from its first byte, steps over it and copies the bytes
 * passed. The splitter's layout is shared by reference with that reader, so a server info or
 * version message resizes the coordinates and angles of what follows, into later blocks. The
 * functions that take one message apart use the same field readers as the splitting, so both agree
 * on where fields lie.
 */
#include "WireSplitter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t FIRST_ENTITY_UPDATE = 128;
constexpr uint32_t FITZQUAKE = 666;
constexpr uint32_t RMQ = 999;

bool isKnownProtocol(uint32_t protocol) { return protocol == 15 || protocol == FITZQUAKE || protocol == RMQ; }

// Fields of fixed shape, one letter each: b byte, s short, l long, f float,
// c coordinate, a angle, z text. The messages whose shape depends on their
// own bits are read by their own functions below. 0 and 21 are absent: no
// engine reads on after them.
const std::map<uint8_t, const char*> FIELD_PATTERNS = {
    {1, ""},        {2, ""},         {3, "bl"},    {5, "s"},           {7, "f"},
    {8, "z"},       {9, "z"},        {10, "aaa"},  {12, "bz"},         {13, "bz"},        {14, "bs"},
    {16, "s"},      {17, "bb"},      {18, "cccbbbbb"}, {19, "bbccc"},  {20, "bbbbcacaca"},
    {22, "sbbbbcacaca"}, {24, "b"},  {25, "b"},    {26, "z"},          {27, ""},          {28, ""},
    {29, "cccbbb"}, {30, ""},        {31, "z"},    {32, "bb"},         {33, ""},          {34, "z"},
    {37, "z"},      {40, ""},        {41, "bbbbs"}, {44, "cccsbb"},    {52, "z"}};

// Only the position moves; the caller copies the bytes afterwards. With default sizes
// "sbbbbcacaca" takes 2 + 4 + 3 * (2 + 1) = 15 bytes, so a baseline is 16 with its opcode.
void skipPattern(WireReader& in, const char* pattern, const WireLayout& layout) {
    for (const char* field = pattern; *field != 0; ++field) {
        switch (*field) {
            case 'b': in.skip(1); break;
            case 's': in.skip(2); break;
            case 'l':
            case 'f': in.skip(4); break;
            case 'c': in.skip(layout.coordSize()); break;
            case 'a': in.skip(layout.angleSize()); break;
            // Text has no fixed size, so it is read up to its zero byte; z is the only letter of
            // the patterns left for this case.
            default: in.text();
        }
    }
}

enum class UpdateFieldKind { Byte, Coord, Angle, NehahraFloats };

// The bit is both the mask tested in the update's bits and the key of its bytes in
// EntityUpdate::fields. Table order is wire order for reading and writing alike.
struct UpdateField {
    uint32_t bit;
    UpdateFieldKind kind;
};

// Wire order after the entity number. Bits 16 and up exist only in 666 and
// 999, and there scale comes before frame2, model2 and lerp-finish. Bit 15
// carries Nehahra's floats only under 15.
const UpdateField UPDATE_FIELDS[] = {
    {0x400, UpdateFieldKind::Byte},      {0x40, UpdateFieldKind::Byte},      {0x800, UpdateFieldKind::Byte},
    {0x1000, UpdateFieldKind::Byte},     {0x2000, UpdateFieldKind::Byte},    {0x2, UpdateFieldKind::Coord},
    {0x100, UpdateFieldKind::Angle},     {0x4, UpdateFieldKind::Coord},      {0x10, UpdateFieldKind::Angle},
    {0x8, UpdateFieldKind::Coord},       {0x200, UpdateFieldKind::Angle},    {0x10000, UpdateFieldKind::Byte},
    {0x100000, UpdateFieldKind::Byte},   {0x20000, UpdateFieldKind::Byte},   {0x40000, UpdateFieldKind::Byte},
    {0x80000, UpdateFieldKind::Byte},    {0x8000, UpdateFieldKind::NehahraFloats}};

Bytes readUpdateField(WireReader& in, const UpdateField& field, const WireLayout& layout) {
    switch (field.kind) {
        case UpdateFieldKind::Byte: return in.take(1);
        case UpdateFieldKind::Coord: return in.take(layout.coordSize());
        case UpdateFieldKind::Angle: return in.take(layout.angleSize());
        case UpdateFieldKind::NehahraFloats: {
            // A first float of 2 announces a third.
            Bytes floats = in.take(4);
            float kind = 0;
            // Four bytes are there even when the message is cut short, since take pads with zeros.
            // The group is then 4 + 8 = 12 bytes for a first float of 2, otherwise 4 + 4 = 8.
            std::memcpy(&kind, floats.data(), sizeof kind);
            const Bytes rest = in.take(kind == 2.0f ? 8 : 4);
            floats.insert(floats.end(), rest.begin(), rest.end());
            return floats;
        }
    }
    return {};
}

// Bit 15 under 666 and 999 announces a further bits byte and has no data of its own. The bits from
// 16 up need no such check, because readUpdate can set them only in those protocols.
bool carriesData(const UpdateField& field, const WireLayout& layout) {
    return field.kind != UpdateFieldKind::NehahraFloats || !layout.extended();
}

EntityUpdate readUpdate(WireReader& in, uint8_t first, const WireLayout& layout) {
    using namespace update_bits;
    EntityUpdate update;
    update.bits = first;
    // Each further bits byte is announced by a bit in the one before it, so these tests must run
    // in this order. In 81 04 07 01 the first byte has MORE_BITS, the second makes the bits 0x481,
    // the entity is 7 and the model byte (0x400) is 1.
    if (update.bits & MORE_BITS) update.bits |= static_cast<uint32_t>(in.byte()) << 8;
    if (layout.extended() && (update.bits & EXTEND1)) update.bits |= static_cast<uint32_t>(in.byte()) << 16;
    if (layout.extended() && (update.bits & EXTEND2)) update.bits |= static_cast<uint32_t>(in.byte()) << 24;
    update.entity = update.bits & LONG_ENTITY ? in.shortValue() : in.byte();
    for (const UpdateField& field : UPDATE_FIELDS) {
        if ((update.bits & field.bit) && carriesData(field, layout)) {
            update.fields[field.bit] = readUpdateField(in, field, layout);
        }
    }
    return update;
}

// View height, ideal pitch, then punch and velocity interleaved by axis.
const uint32_t CLIENT_BYTES_BEFORE_ITEMS[] = {0x1, 0x2, 0x4, 0x20, 0x8, 0x40, 0x10, 0x80};
// Weapon frame, armour, view model.
const uint32_t CLIENT_BYTES_AFTER_ITEMS[] = {0x1000, 0x2000, 0x4000};
// View model, armour, ammunition high bytes, weapon frame high byte, weapon alpha.
const uint32_t CLIENT_EXTENSION_BYTES[] = {0x10000, 0x20000, 0x40000, 0x80000, 0x100000,
                                           0x200000, 0x400000, 0x1000000, 0x2000000};

// The array's length is deduced, so one function serves all three orders. A bit that is not set
// leaves no entry in optional, which keeps an absent field distinct from one sent as zero.
template <size_t N>
void readClientBytes(WireReader& in, const uint32_t (&order)[N], ClientData& data) {
    for (uint32_t bit : order) {
        if (data.bits & bit) data.optional[bit] = in.byte();
    }
}

ClientData readClient(WireReader& in) {
    ClientData data;
    data.bits = in.shortValue();
    // Unlike entity updates, these extension bits are followed whatever the protocol, so no layout
    // is needed here.
    if (data.bits & client_bits::EXTEND1) data.bits |= static_cast<uint32_t>(in.byte()) << 16;
    if (data.bits & 0x800000) data.bits |= static_cast<uint32_t>(in.byte()) << 24;
    readClientBytes(in, CLIENT_BYTES_BEFORE_ITEMS, data);
    // Items, health, the ammunition counts and the active weapon are read without looking at a
    // bit. With no optional field the message is 1 + 2 + 4 + 2 + 5 + 1 = 15 bytes.
    data.items = in.longValue();
    readClientBytes(in, CLIENT_BYTES_AFTER_ITEMS, data);
    data.health = in.shortValue();
    for (uint8_t& count : data.ammo) count = in.byte();
    data.activeWeapon = in.byte();
    readClientBytes(in, CLIENT_EXTENSION_BYTES, data);
    return data;
}

ServerInfo readInfo(WireReader& in) {
    ServerInfo info;
    info.layout.protocol = in.longValue();
    info.knownProtocol = isKnownProtocol(info.layout.protocol);
    // Only 999 sends a flags word. For 15 and 666 the flags stay 0, which gives two-byte
    // coordinates and one-byte angles.
    if (info.layout.protocol == RMQ) info.layout.flags = in.longValue();
    in.skip(2);  // maxclients, game type
    info.level = in.text();
    // An empty name ends each list. Reading past the end yields zeros, so a list that is cut off
    // ends as well.
    for (std::string name = in.text(); !name.empty(); name = in.text()) info.models.push_back(name);
    for (std::string name = in.text(); !name.empty(); name = in.text()) info.sounds.push_back(name);
    return info;
}

// With two-byte coordinates the payload runs from 1 + 2 + 1 + 6 = 10 bytes for mask 0 to 1 + 2 + 3
// + 2 + 6 = 14 for mask 0x1B.
void skipSound(WireReader& in, const WireLayout& layout) {
    const uint8_t mask = in.byte();
    in.skip((mask & 0x01 ? 1 : 0) + (mask & 0x02 ? 1 : 0));  // volume, attenuation
    in.skip(mask & 0x08 ? 3 : 2);                             // entity and channel
    in.skip(mask & 0x10 ? 2 : 1);                             // sound number
    skipPattern(in, "ccc", layout);
}

// Baseline2 and static2 after their entity number: the bits byte sizes the
// model and frame and adds alpha and scale.
void skipLargeBaseline(WireReader& in, const WireLayout& layout) {
    const uint8_t bits = in.byte();
    in.skip(bits & 0x01 ? 2 : 1);
    in.skip(bits & 0x02 ? 2 : 1);
    skipPattern(in, "bbcacaca", layout);
    in.skip((bits & 0x04 ? 1 : 0) + (bits & 0x08 ? 1 : 0));
}

// False for a type no engine reads.
bool skipTempEntity(WireReader& in, const WireLayout& layout) {
    const uint8_t type = in.byte();
    if (type > 13) return false;
    const bool beam = type == 5 || type == 6 || type == 9 || type == 13;
    // Beams carry an entity number and two points, type 12 a point and two bytes, the others a
    // single point.
    skipPattern(in, beam ? "scccccc" : type == 12 ? "cccbb" : "ccc", layout);
    return true;
}

// Walks one block. It keeps references to the block and to the splitter's layout, so both must
// outlive it; the messages it returns hold their own bytes.
class BlockReader {
public:
    BlockReader(const Bytes& data, WireLayout& layout) : in(data), data(data), layout(layout) {}

    std::vector<WireMessage> messages() {
        std::vector<WireMessage> out;
        while (in.position() < data.size()) out.push_back(next());
        return out;
    }

private:
    WireMessage next() {
        const size_t start = in.position();
        WireMessage message;
        message.first = in.byte();
        message.readable = skipPayload(message.first);
        // Lands exactly on the block's end, even from a position already past it, because the
        // unsigned difference wraps back when added.
        if (!message.readable) in.skip(data.size() - in.position());
        // Must come after skipPayload, which may have just changed the layout; a server info or
        // version message is thus stored with the layout it sets.
        message.layout = layout;
        // The block 05 01 leaves the position at 3, so the message becomes 05 01 00.
        for (size_t i = start; i < in.position(); ++i) message.bytes.push_back(i < data.size() ? data[i] : 0);
        return message;
    }

    // Moves past the payload of the message whose first byte has been read;
    // false when no engine could read on.
    bool skipPayload(uint8_t first) {
        if (first >= FIRST_ENTITY_UPDATE) return readUpdate(in, first, layout), true;
        // The table is asked before the switch, so an opcode handled below must not be given a
        // pattern as well.
        const auto pattern = FIELD_PATTERNS.find(first);
        if (pattern != FIELD_PATTERNS.end()) return skipPattern(in, pattern->second, layout), true;
        switch (first) {
            case 4: return switchVersion();
            case 6: return skipSound(in, layout), true;
            case 11: return switchServerInfo();
            case 15: return readClient(in), true;
            case 23: return skipTempEntity(in, layout);
            case 42:
                in.skip(2);
                return skipLargeBaseline(in, layout), true;
            case 43: return skipLargeBaseline(in, layout), true;
            case 56: return in.skip(in.byte() & 0x10 ? 2 : 1), true;
            default: return false;
        }
    }

    bool switchServerInfo() {
        const ServerInfo info = readInfo(in);
        // The info is read into its own layout first, so an unknown protocol leaves the one in
        // effect untouched for the blocks that follow.
        if (info.knownProtocol) layout = info.layout;
        return info.knownProtocol;
    }

    // The version message changes the protocol but keeps the 999 flags.
    bool switchVersion() {
        const uint32_t protocol = in.longValue();
        if (isKnownProtocol(protocol)) layout.protocol = protocol;
        return true;
    }

    WireReader in;
    const Bytes& data;
    WireLayout& layout;
};

}  // namespace

// The first matching flag decides, so flags 0x18 give 4 bytes and not 3. The protocol is not
// looked at, only the flags.
size_t WireLayout::coordSize() const {
    if (flags & 0x10) return 4;
    if (flags & 0x80) return 4;
    if (flags & 0x08) return 3;
    return 2;
}

size_t WireLayout::angleSize() const {
    if (flags & 0x04) return 4;
    if (flags & 0x02) return 2;
    return 1;
}

uint8_t WireReader::byte() {
    const uint8_t value = at < bytes.size() ? bytes[at] : 0;
    // Advances past the end too; BlockReader::next counts on this to know how many zeros complete
    // a message.
    ++at;
    return value;
}

uint16_t WireReader::shortValue() {
    // Read in a statement of its own because the operands of | have no fixed order of evaluation,
    // and the low byte must come first.
    const uint16_t low = byte();
    return static_cast<uint16_t>(low | byte() << 8);
}

uint32_t WireReader::longValue() {
    const uint32_t low = shortValue();
    return low | static_cast<uint32_t>(shortValue()) << 16;
}

float WireReader::floatValue() {
    const uint32_t raw = longValue();
    float value = 0;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

std::string WireReader::text() {
    std::string value;
    for (uint8_t c = byte(); c != 0; c = byte()) value.push_back(static_cast<char>(c));
    return value;
}

Bytes WireReader::take(size_t count) {
    Bytes taken;
    for (size_t i = 0; i < count; ++i) taken.push_back(byte());
    return taken;
}

std::vector<WireMessage> WireSplitter::split(const Bytes& block) { return BlockReader(block, current).messages(); }

std::vector<WireMessage> splitMessages(const Bytes& data) { return WireSplitter().split(data); }

std::vector<std::vector<WireMessage>> splitDemo(const RawDemoFile& file) {
    WireSplitter splitter;
    std::vector<std::vector<WireMessage>> blocks;
    for (const RawDemoFile::Block& block : file.blocks) blocks.push_back(splitter.split(block.data));
    return blocks;
}

ServerInfo readServerInfo(const Bytes& message) {
    WireReader in(message, 1);
    ServerInfo info = readInfo(in);
    // Opcode, protocol, flags for 999 only, then max clients and game type: 7 bytes, or 11 under
    // 999. The head is cut to the message's size and not padded.
    const size_t headSize = 1 + 4 + (info.layout.protocol == RMQ ? 4 : 0) + 2;
    info.head.assign(message.begin(), message.begin() + static_cast<long>(std::min(headSize, message.size())));
    return info;
}

// The layout must be the one the message was split with, since it decides the number of bits bytes
// and the size of each coordinate and angle.
EntityUpdate readEntityUpdate(const Bytes& message, const WireLayout& layout) {
    WireReader in(message, 1);
    return readUpdate(in, message.empty() ? 0 : message[0], layout);
}

// The bits bytes are written only where their announcing bits are set, so a caller adding a high
// bit must set those too: MODEL2 (0x40000) needs EXTEND1 and MORE_BITS.
Bytes writeEntityUpdate(const EntityUpdate& update, const WireLayout& layout) {
    using namespace update_bits;
    Bytes out = {static_cast<uint8_t>(update.bits | 0x80)};
    if (update.bits & MORE_BITS) out.push_back(static_cast<uint8_t>(update.bits >> 8));
    if (layout.extended() && (update.bits & EXTEND1)) out.push_back(static_cast<uint8_t>(update.bits >> 16));
    if (layout.extended() && (update.bits & EXTEND2)) out.push_back(static_cast<uint8_t>(update.bits >> 24));
    out.push_back(static_cast<uint8_t>(update.entity));
    if (update.bits & LONG_ENTITY) out.push_back(static_cast<uint8_t>(update.entity >> 8));
    for (const UpdateField& field : UPDATE_FIELDS) {
        const auto bytes = update.fields.find(field.bit);
        // A set bit without stored bytes writes nothing, as with bit 15 under 666 and 999; stored
        // bytes whose bit was cleared are dropped.
        if ((update.bits & field.bit) && bytes != update.fields.end()) {
            out.insert(out.end(), bytes->second.begin(), bytes->second.end());
        }
    }
    return out;
}

ClientData readClientData(const Bytes& message) {
    WireReader in(message, 1);
    return readClient(in);
}
