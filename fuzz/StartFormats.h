#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "messages/ProtocolFormat.h"

// The wire layouts a harness input can start in, named by one selector byte:
// protocol 15, 666, and 999 with every coordinate size and every angle size,
// alone and in the pairs engines choose. A demo's blocks after its first start
// in whatever the server info before them set, so each block seed carries the
// selector of the layout in effect at its start.
namespace start_formats {

constexpr uint32_t SHORT = ProtocolFormat::SHORT_ANGLE;
constexpr uint32_t FLOAT = ProtocolFormat::FLOAT_ANGLE;

constexpr std::array<ProtocolFormat, 13> TABLE = {{
    {ProtocolFormat::NETQUAKE, 0},
    {ProtocolFormat::FITZQUAKE, 0},
    {ProtocolFormat::RMQ, 0},
    {ProtocolFormat::RMQ, SHORT},
    {ProtocolFormat::RMQ, FLOAT},
    {ProtocolFormat::RMQ, ProtocolFormat::COORD_24BIT},
    {ProtocolFormat::RMQ, ProtocolFormat::COORD_24BIT | SHORT},
    {ProtocolFormat::RMQ, ProtocolFormat::FLOAT_COORD},
    {ProtocolFormat::RMQ, ProtocolFormat::FLOAT_COORD | SHORT},
    {ProtocolFormat::RMQ, ProtocolFormat::FLOAT_COORD | FLOAT},
    {ProtocolFormat::RMQ, ProtocolFormat::INT32_COORD},
    {ProtocolFormat::RMQ, ProtocolFormat::INT32_COORD | SHORT},
    {ProtocolFormat::RMQ, ProtocolFormat::INT32_COORD | FLOAT},
}};

// Every byte selects a layout, so no mutation of the selector is wasted.
inline ProtocolFormat selected(uint8_t selector) { return TABLE[selector % TABLE.size()]; }

// The selector of a layout, or none for a layout outside the table.
inline std::optional<uint8_t> selectorOf(const ProtocolFormat& format) {
    for (size_t i = 0; i < TABLE.size(); ++i) {
        if (TABLE[i] == format) return static_cast<uint8_t>(i);
    }
    return std::nullopt;
}

}  // namespace start_formats
