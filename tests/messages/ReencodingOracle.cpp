#include "ReencodingOracle.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr int DEFAULT_CAMERA = 449;
// Today's clients keep 8192 entities by default; a camera at or past that
// ends playback.
constexpr int ENTITY_LIMIT = 8192;
constexpr int LARGEST_BYTE_MODEL = 255;
constexpr uint8_t LARGE_MODEL_BIT = 0x01;  // of baseline2 and static2

uint16_t shortAt(const Bytes& bytes, size_t at) {
    WireReader in(bytes, at);
    return in.shortValue();
}

void appendShort(Bytes& out, int value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

Bytes view(int entity) {
    Bytes out = {5};
    appendShort(out, entity);
    return out;
}

void appendText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

bool isEntityUpdate(const WireMessage& message) { return message.first >= 128; }

bool isBaseline(const WireMessage& message) { return message.first == 22 || message.first == 42; }

// Where the model number starts: after the opcode, and the entity number of
// a baseline.
size_t modelOffset(const WireMessage& message) { return isBaseline(message) ? 3 : 1; }

// One number past the largest, unless that reaches the entity limit; then a
// free number above the default, else below it.
int freeCamera(const std::set<int>& used) {
    if (*used.rbegin() + 1 < ENTITY_LIMIT) return *used.rbegin() + 1;
    for (int entity = DEFAULT_CAMERA + 1; entity < ENTITY_LIMIT; ++entity) {
        if (!used.count(entity)) return entity;
    }
    for (int entity = DEFAULT_CAMERA - 1; entity > 0; --entity) {
        if (!used.count(entity)) return entity;
    }
    return DEFAULT_CAMERA;
}

}  // namespace

ReencodingOracle::ReencodingOracle(const std::vector<std::vector<WireMessage>>& blocks) {
    for (const auto& block : blocks) {
        for (const WireMessage& message : block) {
            if (message.first != 11 || !message.readable) continue;
            for (const std::string& name : readServerInfo(message.bytes).models) {
                if (std::find(mergedModels.begin(), mergedModels.end(), name) == mergedModels.end()) {
                    mergedModels.push_back(name);
                }
            }
        }
    }
    chooseCamera(blocks);
}

void ReencodingOracle::chooseCamera(const std::vector<std::vector<WireMessage>>& blocks) {
    std::set<int> used;
    int largestHighView = -1;
    for (const auto& block : blocks) {
        for (const WireMessage& message : block) {
            if (!message.readable) continue;
            if (isEntityUpdate(message)) used.insert(readEntityUpdate(message.bytes, message.layout).entity);
            if (isBaseline(message)) used.insert(shortAt(message.bytes, 1));
            if (message.first == 5) {
                const int entity = shortAt(message.bytes, 1);
                used.insert(entity);
                if (entity >= DEFAULT_CAMERA) largestHighView = std::max(largestHighView, entity);
            }
        }
    }
    if (largestHighView >= 0) {
        camera = largestHighView;
    } else if (used.count(DEFAULT_CAMERA)) {
        camera = freeCamera(used);
    } else {
        camera = DEFAULT_CAMERA;
    }
}

std::vector<Bytes> ReencodingOracle::rewrite(const std::vector<WireMessage>& block) {
    std::vector<Bytes> out;
    for (const WireMessage& message : block) rewriteOne(message, out);
    return out;
}

void ReencodingOracle::rewriteOne(const WireMessage& message, std::vector<Bytes>& out) {
    const Bytes& in = message.bytes;
    if (!message.readable) return out.push_back(in);
    if (isEntityUpdate(message)) return out.push_back(entityUpdate(message));
    switch (message.first) {
        case 10:
            return;
        case 5:
            return out.push_back(view(camera));
        case 11:
            return out.push_back(serverInfo(in));
        case 15:
            return out.push_back(playerState(message));
        case 20:
        case 22:
            return out.push_back(baseline(message));
        case 42:
        case 43:
            return out.push_back(largeBaseline(message));
        case 25:
            out.push_back(cameraBaseline(message.layout));
            out.push_back(view(camera));
            return out.push_back(in);
        case 30:
        case 31:
            out.push_back(in);
            return out.push_back(view(1));
        default:
            return out.push_back(in);
    }
}

int ReencodingOracle::mergedPosition(const std::string& name) const {
    const auto found = std::find(mergedModels.begin(), mergedModels.end(), name);
    return static_cast<int>(found - mergedModels.begin()) + 1;
}

// The merged position of a model number of the current level, or 0 where
// the level's protocol cannot name that position.
int ReencodingOracle::position(int model, const WireLayout& layout) const {
    const int merged = model >= 0 && static_cast<size_t>(model) < remapTable.size() ? remapTable[model] : 0;
    return merged <= layout.modelLimit() ? merged : 0;
}

Bytes ReencodingOracle::serverInfo(const Bytes& in) {
    const ServerInfo info = readServerInfo(in);
    for (size_t n = 1; n <= info.models.size() && n < remapTable.size(); ++n) {
        remapTable[n] = mergedPosition(info.models[n - 1]);
    }
    Bytes out = info.head;
    appendText(out, info.level);
    // The level's own models at their merged positions; its world first and
    // in every other place. A level without models lists none.
    const std::vector<std::string>& own = info.models;
    const size_t listed = own.empty() ? 0 : std::min(mergedModels.size(), static_cast<size_t>(info.layout.modelLimit()));
    for (size_t i = 0; i < listed; ++i) {
        const bool ownModel = std::find(own.begin(), own.end(), mergedModels[i]) != own.end();
        appendText(out, (i == 0 || !ownModel) ? own[0] : mergedModels[i]);
    }
    out.push_back(0);
    for (const std::string& sound : info.sounds) appendText(out, sound);
    out.push_back(0);
    return out;
}

// Only the items, health, ammunition and active weapon are kept, with the
// high bytes of the ammunition counts that carry them.
Bytes ReencodingOracle::playerState(const WireMessage& in) const {
    const ClientData data = readClientData(in.bytes);
    uint32_t highBytes = 0;
    for (uint32_t bit : client_bits::AMMO_HIGH_BYTES) highBytes |= data.bits & bit;
    Bytes out = {15};
    appendShort(out, highBytes ? client_bits::EXTEND1 : 0);
    if (highBytes) out.push_back(static_cast<uint8_t>(highBytes >> 16));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(data.items >> (8 * i)));
    appendShort(out, data.health);
    out.insert(out.end(), std::begin(data.ammo), std::end(data.ammo));
    out.push_back(activeWeapon(data, in.layout));
    for (uint32_t bit : client_bits::AMMO_HIGH_BYTES) {
        if (highBytes & bit) out.push_back(data.optional.at(bit));
    }
    return out;
}

// A player state without an active weapon gets the one its view model shows.
uint8_t ReencodingOracle::activeWeapon(const ClientData& data, const WireLayout& layout) const {
    static const std::map<std::string, uint8_t> WEAPONS = {
        {"progs/v_shot.mdl", 1},  {"progs/v_shot2.mdl", 2}, {"progs/v_nail.mdl", 4},  {"progs/v_nail2.mdl", 8},
        {"progs/v_rock.mdl", 16}, {"progs/v_rock2.mdl", 32}, {"progs/v_light.mdl", 64}};
    const auto byteOf = [&data](uint32_t bit) { return data.bits & bit ? data.optional.at(bit) : 0; };
    const int viewModel = byteOf(client_bits::WEAPON) | byteOf(client_bits::WEAPON2) << 8;
    const int merged = viewModel != 0 ? position(viewModel, layout) : 0;
    if (data.activeWeapon != 0 || merged == 0) return data.activeWeapon;
    const auto weapon = WEAPONS.find(mergedModels[static_cast<size_t>(merged - 1)]);
    return weapon != WEAPONS.end() ? weapon->second : data.activeWeapon;
}

Bytes ReencodingOracle::entityUpdate(const WireMessage& in) const {
    using namespace update_bits;
    EntityUpdate update = readEntityUpdate(in.bytes, in.layout);
    if (!(update.bits & MODEL)) return in.bytes;
    const bool highByte = in.layout.extended() && (update.bits & MODEL2);
    const int model = update.fields[MODEL][0] | (highByte ? update.fields[MODEL2][0] << 8 : 0);
    if (model == 0) return in.bytes;
    const int merged = position(model, in.layout);
    if (in.layout.extended() && merged > LARGEST_BYTE_MODEL) update.bits |= MODEL2 | EXTEND1 | MORE_BITS;
    update.fields[MODEL] = {static_cast<uint8_t>(merged)};
    if (in.layout.extended() && (update.bits & MODEL2)) update.fields[MODEL2] = {static_cast<uint8_t>(merged >> 8)};
    return writeEntityUpdate(update, in.layout);
}

// Baseline (22) and static entity (20): a position past one byte turns
// them into their large forms (42, 43), where the level allows it.
Bytes ReencodingOracle::baseline(const WireMessage& in) const {
    const size_t at = modelOffset(in);
    const int merged = position(in.bytes[at], in.layout);
    Bytes out = in.bytes;
    if (merged <= LARGEST_BYTE_MODEL) {
        out[at] = static_cast<uint8_t>(merged);
        return out;
    }
    out.assign(in.bytes.begin(), in.bytes.begin() + static_cast<long>(at));
    out[0] = in.first == 22 ? 42 : 43;
    out.push_back(LARGE_MODEL_BIT);
    appendShort(out, merged);
    out.insert(out.end(), in.bytes.begin() + static_cast<long>(at) + 1, in.bytes.end());
    return out;
}

// Baseline2 (42) and static2 (43): the model becomes a short when its
// position needs one; one that was a short stays one.
Bytes ReencodingOracle::largeBaseline(const WireMessage& in) const {
    const size_t bitsAt = modelOffset(in);
    const size_t modelAt = bitsAt + 1;
    const bool wasShort = in.bytes[bitsAt] & LARGE_MODEL_BIT;
    const int model = wasShort ? shortAt(in.bytes, modelAt) : in.bytes[modelAt];
    const int merged = position(model, in.layout);
    Bytes out(in.bytes.begin(), in.bytes.begin() + static_cast<long>(modelAt));
    if (wasShort || merged > LARGEST_BYTE_MODEL) {
        out[bitsAt] |= LARGE_MODEL_BIT;
        appendShort(out, merged);
    } else {
        out.push_back(static_cast<uint8_t>(merged));
    }
    out.insert(out.end(), in.bytes.begin() + static_cast<long>(modelAt + (wasShort ? 2 : 1)), in.bytes.end());
    return out;
}

// The camera's baseline at the origin with a model, in the level's sizes.
Bytes ReencodingOracle::cameraBaseline(const WireLayout& layout) const {
    Bytes out = {22};
    appendShort(out, camera);
    out.insert(out.end(), {10, 0, 0, 0});  // model, frame, colormap, skin
    out.resize(out.size() + 3 * (layout.coordSize() + layout.angleSize()), 0);
    return out;
}
