#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "RawDemoFile.h"
#include "support/SyntheticDemo.h"

// The wire layout a server info sets for the messages after it: protocol 15,
// 666 or 999 and, for 999, the flags word that sizes coordinates and angles.
struct WireLayout {
    uint32_t protocol = 15;
    uint32_t flags = 0;

    // 666 and 999: entity-update bit 15 announces more bits, and model
    // numbers may pass 255.
    bool extended() const { return protocol == 666 || protocol == 999; }
    size_t coordSize() const;
    size_t angleSize() const;
    // The largest model position a level of this protocol can name.
    int modelLimit() const { return extended() ? 2047 : 255; }
    bool operator==(const WireLayout& other) const { return protocol == other.protocol && flags == other.flags; }
};

// One server message as it stands in a block: its first byte (the opcode,
// or an entity update's flags) and all its bytes. A message cut off by the
// end of the block is completed with zeros, as the loader reads it.
struct WireMessage {
    uint8_t first = 0;
    Bytes bytes;
    // The layout the message is read and written in; a server info's own
    // is the one it sets.
    WireLayout layout;
    // False for a first byte no engine reads as a message, for a temp entity
    // of no known type and for a server info of an unknown protocol: the
    // message then holds the rest of the block, since nothing after it can
    // be told apart.
    bool readable = true;
};

// Splits blocks into messages by the layouts of the protocol in effect,
// independently of the message classes, so that tests can compare the
// messages of two demos one by one. Blocks must come in demo order: a server
// info changes the layout of every message after it, into later blocks.
class WireSplitter {
public:
    // start: the layout before the first server info, for blocks cut from
    // the middle of a level.
    explicit WireSplitter(const WireLayout& start = {}) : current(start) {}
    std::vector<WireMessage> split(const Bytes& block);
    const WireLayout& layout() const { return current; }

private:
    WireLayout current;
};

// One block on its own, under protocol 15 until a server info in it says
// otherwise.
std::vector<WireMessage> splitMessages(const Bytes& data);
// Every block of a demo, each read in the protocol the blocks before it set.
std::vector<std::vector<WireMessage>> splitDemo(const RawDemoFile& file);

// Reads little-endian fields of one message, yielding zeros past its end.
class WireReader {
public:
    explicit WireReader(const Bytes& bytes, size_t at = 0) : bytes(bytes), at(at) {}
    uint8_t byte();
    uint16_t shortValue();
    uint32_t longValue();
    float floatValue();
    std::string text();
    Bytes take(size_t count);
    void skip(size_t count) { at += count; }
    size_t position() const { return at; }

private:
    const Bytes& bytes;
    size_t at;
};

// A server info taken apart.
struct ServerInfo {
    WireLayout layout;
    bool knownProtocol = false;
    Bytes head;  // the opcode up to the game type, as read
    std::string level;
    std::vector<std::string> models;
    std::vector<std::string> sounds;
};
ServerInfo readServerInfo(const Bytes& message);

// Entity-update bits that a rewrite of the model touches.
namespace update_bits {
constexpr uint32_t MORE_BITS = 0x1;
constexpr uint32_t MODEL = 0x400;
constexpr uint32_t LONG_ENTITY = 0x4000;
constexpr uint32_t EXTEND1 = 0x8000;
constexpr uint32_t MODEL2 = 0x40000;
constexpr uint32_t EXTEND2 = 0x800000;
}  // namespace update_bits

// An entity update taken apart: its bits, its entity number and the bytes
// of each field it carries, keyed by the field's bit. Writing it back puts
// every field at its wire place, so changed bits and fields come out in the
// order an engine reads them.
struct EntityUpdate {
    uint32_t bits = 0;
    int entity = 0;
    std::map<uint32_t, Bytes> fields;
};
EntityUpdate readEntityUpdate(const Bytes& message, const WireLayout& layout);
Bytes writeEntityUpdate(const EntityUpdate& update, const WireLayout& layout);

// Client-data bits that survive re-encoding or name the view model.
namespace client_bits {
constexpr uint32_t WEAPON = 0x4000;
constexpr uint32_t EXTEND1 = 0x8000;
constexpr uint32_t WEAPON2 = 0x10000;
// The high bytes of the current ammunition, shells, nails, rockets and
// cells, in wire order.
constexpr uint32_t AMMO_HIGH_BYTES[] = {0x40000, 0x80000, 0x100000, 0x200000, 0x400000};
}  // namespace client_bits

// A client data message taken apart. Every optional field is one byte.
struct ClientData {
    uint32_t bits = 0;
    std::map<uint32_t, uint8_t> optional;  // keyed by the field's bit
    uint32_t items = 0;
    uint16_t health = 0;
    uint8_t ammo[5] = {0, 0, 0, 0, 0};  // current, shells, nails, rockets, cells
    uint8_t activeWeapon = 0;
};
ClientData readClientData(const Bytes& message);
