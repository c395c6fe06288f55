// Decoding of received client datagrams from their bytes alone.
#include <gtest/gtest.h>

#include "support/ClientWire.h"
#include "net/ClientDatagram.h"

namespace {

using namespace clientWire;

// Passes no protocol format, so decode uses its default. Tests preset fields of input to see which
// ones a datagram leaves alone.
ClientDatagram decodeInto(const Bytes& bytes, ClientInput& input) {
    return ClientDatagram::decode(bytes.data(), static_cast<int32_t>(bytes.size()), input);
}

TEST(ClientDatagram, ReadsTheHeaderInNetworkOrder) {
    ClientInput input;
    const ClientDatagram decoded = decodeInto(datagram(0x0009, 0x01020304, nop()), input);
    EXPECT_EQ(decoded.flags, 0x0009);
    EXPECT_EQ(decoded.sequence, 0x01020304u);
    EXPECT_FALSE(decoded.disconnect);
}

TEST(ClientDatagram, AsksForAnAckOnlyForReliableFlagsExactly) {
    // The flags count as a whole, not bit by bit: 0x0003, 0x0011, 0x8001 and 0x0109 contain the
    // 0x0001 bit and still ask for no acknowledgement.
    const std::vector<std::pair<uint16_t, bool>> cases = {
        {0x0001, true},  {0x0009, true},  {0x0002, false}, {0x0003, false}, {0x0008, false},
        {0x0010, false}, {0x0011, false}, {0x8001, false}, {0x0000, false}, {0x0109, false}};
    for (const auto& [flags, acknowledged] : cases) {
        ClientInput input;
        EXPECT_EQ(decodeInto(datagram(flags, 3, nop()), input).needsAck(), acknowledged) << std::hex << flags;
    }
}

TEST(ClientDatagram, ADisconnectIsNeverAcknowledgedAndLeavesTheInput) {
    ClientInput input;
    input.commandText = "kept";
    // Decoding stops at the disconnect: the command behind it must not replace "kept", and the
    // reliable flags no longer lead to an acknowledgement.
    const ClientDatagram decoded = decodeInto(reliable(4, concat({disconnect(), command("begin")})), input);
    EXPECT_TRUE(decoded.disconnect);
    EXPECT_FALSE(decoded.needsAck());
    EXPECT_EQ(input.commandText, "kept");
    EXPECT_FALSE(input.hasMove);
}

// An angle byte counts steps of 360/256 = 1.40625 degrees, so 64 gives 90 and 255 gives 358.59375.
// moves holds forward, side and up as little-endian signed shorts: 0x38, 0xFF is 0xFF38, or -200,
// and 0x90, 0x01 is 0x0190, or 400.
struct MoveCase {
    std::array<uint8_t, 3> angles;
    Bytes moves;
    uint8_t buttons;
    uint8_t impulse;
    std::array<double, 3> degrees;
    int16_t forward, side, up;
};

TEST(ClientDatagram, DecodesMovement) {
    const std::vector<MoveCase> cases = {
        {{0, 64, 255}, {0x38, 0xFF, 0x90, 0x01, 0x00, 0x00}, 1, 0, {0, 90, 358.59375}, -200, 400, 0},
        {{128, 192, 1}, {0xC8, 0x00, 0xA2, 0xFE, 0x5E, 0x01}, 2, 205, {180, 270, 1.40625}, 200, -350, 350},
        {{255, 0, 0}, {0x00, 0x80, 0xFF, 0x7F, 0xFF, 0xFF}, 3, 255, {358.59375, 0, 0}, -32768, 32767, -1},
    };
    for (const MoveCase& c : cases) {
        ClientInput input;
        decodeInto(datagram(0x0010, 1, move(c.angles, c.moves, c.buttons, c.impulse)), input);
        EXPECT_TRUE(input.hasMove);
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(input.viewAngles[i], c.degrees[i]) << i;
        EXPECT_EQ(input.forwardMove, c.forward);
        EXPECT_EQ(input.sideMove, c.side);
        EXPECT_EQ(input.upMove, c.up);
        EXPECT_EQ(input.buttons, c.buttons);
        EXPECT_EQ(input.impulse, c.impulse);
        EXPECT_TRUE(input.commandText.empty());
    }
}

// Under 666 and 999 the client sends its view angles as shorts, and as
// floats under 999 with float angles; the moves after them must still line up.
TEST(ClientDatagram, DecodesMovementInTheSignedOnProtocolsAngleSize) {
    // A short counts unsigned steps of 360/65536 degrees: 0x4000 gives 90, 0xC000 gives 270 rather
    // than -90, and 0x071C, 1820 steps, gives 9.99755859375. A float is already in degrees and
    // keeps its sign, so -90 stays -90. Of the flags used here, 0x04 and 0x14 go with floats and
    // 0x82 with shorts.
    const struct {
        ProtocolFormat format;
        Bytes angles;
        std::array<double, 3> degrees;
    } cases[] = {
        {{666, 0}, {0x00, 0x40, 0x00, 0xC0, 0x1C, 0x07}, {90, 270, 9.99755859375}},
        {{999, 0x82}, {0x00, 0x80, 0xFF, 0xFF, 0x00, 0x00}, {180, 359.99450683593750, 0}},
        {{999, 0x04}, {0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0xB4, 0xC2, 0x00, 0x00, 0x00, 0x00}, {10, -90, 0}},
        // Angles that are not numbers, or infinite, would carry into the camera: they read as 0.
        {{999, 0x14}, {0x00, 0x00, 0xC0, 0x7F, 0x00, 0x00, 0x80, 0x7F, 0x00, 0x00, 0x80, 0xFF}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Built by hand because move() takes one byte per angle. The angles fill 6 or 12 bytes
        // here, and reading the wrong size would shift what follows: 0xC8, 0x00 is 200, 0x38, 0xFF
        // is -200, then come 5, the buttons and the impulse.
        const Bytes message = concat({Bytes{3, 0, 0, 0, 0}, c.angles, Bytes{0xC8, 0x00, 0x38, 0xFF, 0x05, 0x00, 1, 102}});
        const Bytes bytes = datagram(0x0010, 1, message);
        ClientInput input;
        ClientDatagram::decode(bytes.data(), static_cast<int32_t>(bytes.size()), input, c.format);
        ASSERT_TRUE(input.hasMove);
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(input.viewAngles[i], c.degrees[i]) << c.format.flags << " " << i;
        EXPECT_EQ(input.forwardMove, 200);
        EXPECT_EQ(input.sideMove, -200);
        EXPECT_EQ(input.upMove, 5);
        EXPECT_EQ(input.buttons, 1);
        EXPECT_EQ(input.impulse, 102);
    }
}

struct CommandCase {
    const char* name;
    Bytes payload;
    std::string commandText;
};

TEST(ClientDatagram, KeepsTheLastNonEmptyCommand) {
    // After the first command, the byte in front of a further string is skipped whatever its
    // value, so 0x03 before 'b' does not start a move. A string without its closing zero ends with
    // the datagram.
    const std::vector<CommandCase> cases = {
        {"one", command("prespawn"), "prespawn"},
        {"three, the middle empty", concat({command("name \"x\"\n"), command(""), command("spawn ")}), "spawn "},
        {"last empty", concat({command("color 0 0\n"), command("")}), "color 0 0\n"},
        {"only empty", command(""), ""},
        {"any code before the next", concat({command("a"), Bytes{0x03}, Bytes{'b', 0}}), "b"},
        {"unterminated", Bytes{4, 'b', 'e', 'g', 'i', 'n'}, "begin"},
        {"unterminated second", concat({command("prespawn"), Bytes{4, 's', 'p'}}), "sp"},
    };
    for (const CommandCase& c : cases) {
        ClientInput input;
        // The preset shows that the payload replaces the text: with only an empty command, the
        // result is empty, not "before".
        input.commandText = "before";
        decodeInto(reliable(2, c.payload), input);
        EXPECT_EQ(input.commandText, c.commandText) << c.name;
        EXPECT_FALSE(input.hasMove) << c.name;
    }
}

TEST(ClientDatagram, AMoveFirstLeavesTheCommandTextAlone) {
    ClientInput input;
    input.commandText = "before";
    // The first message decides what is read: behind a move, the command is left unread and
    // "before" survives.
    decodeInto(datagram(0x0010, 1, concat({move({0, 0, 0}, {1, 0, 2, 0, 3, 0}, 0, 0), command("begin")})), input);
    EXPECT_TRUE(input.hasMove);
    EXPECT_EQ(input.sideMove, 2);
    EXPECT_EQ(input.commandText, "before");
}

// Bytes the client did not send read as zero: a short header, a move cut off.
TEST(ClientDatagram, ReadsNoFurtherThanTheReceivedBytes) {
    ClientInput input;
    const Bytes header = {0x00, 0x09, 0x00};
    const ClientDatagram cut = decodeInto(header, input);
    EXPECT_EQ(cut.flags, 0x0009);
    EXPECT_EQ(cut.sequence, 0u);
    EXPECT_FALSE(input.hasMove);

    // The cut takes away the side and up moves, two bytes each, and the buttons and impulse, one
    // each. Forward keeps 0x10, 0x20, which is 0x2010.
    Bytes partialMove = datagram(0x0010, 1, move({64, 64, 64}, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60}, 1, 9));
    partialMove.resize(partialMove.size() - 6);  // ends after the forward move
    decodeInto(partialMove, input);
    EXPECT_TRUE(input.hasMove);
    EXPECT_EQ(input.forwardMove, 0x2010);
    EXPECT_EQ(input.sideMove, 0);
    EXPECT_EQ(input.impulse, 0);

    ClientInput empty;
    const ClientDatagram nothing = ClientDatagram::decode(nullptr, 0, empty);
    EXPECT_EQ(nothing.flags, 0);
    EXPECT_FALSE(nothing.needsAck());
    EXPECT_FALSE(empty.hasMove);
}

}  // namespace
