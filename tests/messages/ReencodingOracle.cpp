#include "ReencodingOracle.h"

#include <algorithm>
#include <map>

namespace {

constexpr int DEFAULT_CAMERA = 449;
constexpr size_t WIRE_MODEL_LIMIT = 255;

uint16_t shortAt(const Bytes& bytes, size_t at) {
    WireReader in(bytes, at);
    return in.shortValue();
}

Bytes view(int entity) { return {5, static_cast<uint8_t>(entity), static_cast<uint8_t>(entity >> 8)}; }

void appendText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

bool isEntityUpdate(const WireMessage& message) { return message.first >= 35; }

int updatedEntity(const Bytes& bytes) {
    const bool more = bytes[0] & 0x01;
    const bool wide = more && (bytes[1] & 0x40);
    return wide ? shortAt(bytes, 2) : bytes[more ? 2 : 1];
}

std::vector<std::string> listedModels(const Bytes& serverInfo) {
    WireReader in(serverInfo, 7);
    in.text();
    std::vector<std::string> names;
    for (std::string name = in.text(); !name.empty(); name = in.text()) names.push_back(name);
    return names;
}

}  // namespace

ReencodingOracle::ReencodingOracle(const std::vector<std::vector<WireMessage>>& blocks) {
    for (const auto& block : blocks) {
        for (const WireMessage& message : block) {
            if (message.first != 11) continue;
            for (const std::string& name : listedModels(message.bytes)) {
                if (std::find(mergedModels.begin(), mergedModels.end(), name) == mergedModels.end()) {
                    mergedModels.push_back(name);
                }
            }
        }
    }
    chooseCamera(blocks);
}

void ReencodingOracle::chooseCamera(const std::vector<std::vector<WireMessage>>& blocks) {
    std::vector<int> entities;
    int largestHighView = -1;
    for (const auto& block : blocks) {
        for (const WireMessage& message : block) {
            if (isEntityUpdate(message)) entities.push_back(updatedEntity(message.bytes));
            if (message.first == 22) entities.push_back(shortAt(message.bytes, 1));
            if (message.first == 5) {
                const int entity = shortAt(message.bytes, 1);
                entities.push_back(entity);
                if (entity >= DEFAULT_CAMERA) largestHighView = std::max(largestHighView, entity);
            }
        }
    }
    if (largestHighView >= 0) {
        camera = largestHighView;
    } else if (std::find(entities.begin(), entities.end(), DEFAULT_CAMERA) != entities.end()) {
        camera = *std::max_element(entities.begin(), entities.end()) + 1;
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
    if (isEntityUpdate(message)) return out.push_back(entityUpdate(in));
    switch (message.first) {
        case 10:
            return;
        case 5:
            return out.push_back(view(camera));
        case 11:
            return out.push_back(serverInfo(in));
        case 15:
            return out.push_back(playerState(in));
        case 22:
            return out.push_back(baseline(in));
        case 25:
            out.push_back({22, static_cast<uint8_t>(camera), static_cast<uint8_t>(camera >> 8), 10, 0, 0, 0, 0, 0, 0, 0,
                           0, 0, 0, 0, 0});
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
    const size_t position = static_cast<size_t>(found - mergedModels.begin()) + 1;
    return position <= WIRE_MODEL_LIMIT ? static_cast<int>(position) : 0;
}

uint8_t ReencodingOracle::remapped(uint8_t model) const {
    return model == 0 ? 0 : static_cast<uint8_t>(remapTable[model]);
}

Bytes ReencodingOracle::serverInfo(const Bytes& in) {
    const std::vector<std::string> listed = listedModels(in);
    for (size_t n = 1; n <= listed.size() && n < remapTable.size(); ++n) remapTable[n] = mergedPosition(listed[n - 1]);

    WireReader reader(in, 7);
    Bytes out(in.begin(), in.begin() + 7);
    appendText(out, reader.text());
    // The level's own models at their merged positions; its world first and
    // in every other place.
    for (size_t i = 0; i < mergedModels.size() && i < WIRE_MODEL_LIMIT; ++i) {
        const bool own = std::find(listed.begin(), listed.end(), mergedModels[i]) != listed.end();
        if (listed.empty()) break;
        appendText(out, (i == 0 || !own) ? listed[0] : mergedModels[i]);
    }
    out.push_back(0);
    while (!reader.text().empty()) {
    }
    for (std::string sound = reader.text(); !sound.empty(); sound = reader.text()) appendText(out, sound);
    out.push_back(0);
    return out;
}

Bytes ReencodingOracle::playerState(const Bytes& in) const {
    WireReader reader(in, 1);
    const unsigned bits = reader.shortValue();
    for (unsigned bit : {0x0001u, 0x0002u, 0x0004u, 0x0020u, 0x0008u, 0x0040u, 0x0010u, 0x0080u}) {
        if (bits & bit) reader.byte();
    }
    const uint32_t items = reader.longValue();
    if (bits & 0x1000) reader.byte();
    if (bits & 0x2000) reader.byte();
    const uint8_t weaponModel = bits & 0x4000 ? remapped(reader.byte()) : 0;
    Bytes out = {15, 0, 0};
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(items >> (8 * i)));
    for (int i = 0; i < 2 + 1 + 4; ++i) out.push_back(reader.byte());  // health, current ammo, ammo
    uint8_t active = reader.byte();
    static const std::map<std::string, uint8_t> WEAPONS = {
        {"progs/v_shot.mdl", 1},  {"progs/v_shot2.mdl", 2}, {"progs/v_nail.mdl", 4},  {"progs/v_nail2.mdl", 8},
        {"progs/v_rock.mdl", 16}, {"progs/v_rock2.mdl", 32}, {"progs/v_light.mdl", 64}};
    if (active == 0 && weaponModel != 0) {
        const auto weapon = WEAPONS.find(mergedModels[weaponModel - 1]);
        if (weapon != WEAPONS.end()) active = weapon->second;
    }
    out.push_back(active);
    return out;
}

Bytes ReencodingOracle::entityUpdate(const Bytes& in) const {
    Bytes out = in;
    out[0] |= 0x80;
    const bool more = in[0] & 0x01;
    const unsigned flags = in[0] | (more ? in[1] << 8 : 0);
    if (flags & 0x0400) {
        const size_t modelAt = 1 + (more ? 1 : 0) + (flags & 0x4000 ? 2 : 1);
        out[modelAt] = remapped(in[modelAt]);
    }
    return out;
}

Bytes ReencodingOracle::baseline(const Bytes& in) const {
    Bytes out = in;
    out[3] = remapped(in[3]);
    return out;
}
