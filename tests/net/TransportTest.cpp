// The datagram transport over UDP: acknowledgements, reliable chunks, the
// decoding of client input, disconnects, foreign senders and time-outs.
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "support/ClientWire.h"
#include "LinkOverUdp.h"
#include "TestBlocks.h"
#include "TestLink.h"
#include "demo/Demo.h"
#include "base/MessageBuffer.h"
#include "base/TextError.h"

namespace {

using clientWire::ackFor;

// Receives count times (timed unless told otherwise), one report line each.
void receiveAndReport(TestLink& link, int count, bool timed = true) {
    // The catch sits inside the loop, so a disconnect or a time-out ends its own receive and the
    // next one still runs; tests can then match report lines to datagrams by position.
    for (int i = 0; i < count; ++i) {
        ClientInput input;
        try {
            const bool received = link.receive(input, timed);
            report(received ? describe(input) : "false");
        } catch (const TextError& error) {
            report(error.what());
        }
    }
}

// The server of most tests: accept, then a number of receives.
std::function<void()> acceptThenReceive(int count, bool timed = true) {
    // Captures by copy, since the function runs after this call has returned; the demo and the
    // link are made inside it and outlast its receives.
    return [count, timed] {
        Demo demo;
        TestLink link(demo);
        if (!link.accept()) return report("not accepted");
        receiveAndReport(link, count, timed);
    };
}

using TransportOverUdp = LinkOverUdp;

struct AckCase {
    const char* name;
    uint16_t flags;
    uint32_t sequence;
    Bytes payload;
    bool acknowledged;
};

// Silence is checked without waiting for it: after each case comes a marker, which is
// acknowledged, so where the case gets no answer the next datagram read is the marker's. For the
// unreliable move, the fourth case, that is the answer to 1004 and not to 12. The mixed flags, and
// 0x0008 alone, show that the flags are matched as a whole rather than bit by bit.
TEST_F(TransportOverUdp, AcknowledgesExactlyReliableDataWithEightBytes) {
    const Bytes moveBytes = clientWire::move({0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0, 0);
    const std::vector<AckCase> cases = {
        {"last chunk", 0x0009, 7, clientWire::nop(), true},
        {"first chunk", 0x0001, 0x01020304, clientWire::nop(), true},
        {"acknowledgement", 0x0002, 3, {}, false},
        {"unreliable move", 0x0010, 12, moveBytes, false},
        {"reliable and ack", 0x0003, 4, clientWire::nop(), false},
        {"reliable and unreliable", 0x0011, 5, clientWire::nop(), false},
        {"last chunk flag alone", 0x0008, 6, clientWire::nop(), false},
    };
    open(acceptThenReceive(static_cast<int>(cases.size()) * 2));
    uint32_t marker = 1000;
    for (const AckCase& ackCase : cases) {
        sendData(client(), clientWire::datagram(ackCase.flags, ackCase.sequence, ackCase.payload));
        sendMarker(++marker);
        if (ackCase.acknowledged) {
            EXPECT_EQ(next(), ackFor(ackCase.sequence)) << ackCase.name;
        }
        EXPECT_EQ(next(), ackFor(marker)) << ackCase.name;
    }
    const std::vector<std::string> lines = reports();
    ASSERT_EQ(lines.size(), cases.size() * 2);
    EXPECT_EQ(lines[2 * 3], "move 0 0 0 0 0 0 0 0");
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i != 2 * 3) {
            EXPECT_EQ(lines[i], "nothing") << i;
        }
    }
}

// The lengths sit around the limit: an empty block still takes one datagram, 1024 bytes fill one,
// 1025 spill a single byte into a second, and 2048 fill two with no empty third.
TEST_F(TransportOverUdp, SendsBlocksInChunksOfAtMost1024BytesWithConsecutiveNumbers) {
    const std::vector<int> lengths = {0, 1024, 1025, 2048};
    Demo demo;
    for (int length : lengths) demo.blocks.push_back(blockOfLength(length));
    open([&demo, &lengths] {
        TestLink link(demo);
        if (!link.accept()) return report("not accepted");
        for (size_t i = 0; i < lengths.size(); ++i) {
            demo.cursor = static_cast<int32_t>(i);
            link.sendBlockReliable();
        }
        // Reliable chunks and unreliable frames are numbered apart.
        report("next reliable " + std::to_string(link.nextReliableSequence()) + " unreliable " +
               std::to_string(link.nextSequence()));
    });

    struct Chunk {
        size_t block;
        uint16_t flags;
        size_t size;
    };
    // Sizes include the eight header bytes: the 1025-byte block goes as 8 + 1024 = 1032 and 8 + 1
    // = 9. Flags 0x0009 mark the last chunk of a block, 0x0001 one with more to follow.
    const std::vector<Chunk> expected = {
        {0, 0x0009, 8}, {1, 0x0009, 1032}, {2, 0x0001, 1032}, {2, 0x0009, 9}, {3, 0x0001, 1032}, {3, 0x0009, 1032}};
    std::vector<Bytes> messages(lengths.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Bytes bytes = next();
        const clientWire::Data data = clientWire::readData(bytes);
        ASSERT_EQ(bytes.size(), expected[i].size) << "chunk " << i;
        EXPECT_EQ(data.flags, expected[i].flags) << "chunk " << i;
        EXPECT_EQ(data.length, expected[i].size) << "chunk " << i;
        // The loop index is the expected number, as numbering starts at 0 and runs on from block
        // to block.
        EXPECT_EQ(data.sequence, i) << "chunk " << i;
        Bytes& message = messages[expected[i].block];
        message.insert(message.end(), data.payload.begin(), data.payload.end());
    }
    for (size_t i = 0; i < lengths.size(); ++i) {
        EXPECT_EQ(messages[i].size(), static_cast<size_t>(lengths[i]));
        EXPECT_EQ(messages[i], bytesOf(demo, demo.blocks[i])) << "block " << i;
    }
    EXPECT_EQ(reports(), std::vector<std::string>{"next reliable 6 unreliable 0"});
}

TEST_F(TransportOverUdp, DecodesMovementAndTheLastNonEmptyCommand) {
    using namespace clientWire;
    // An angle byte is a 256th of a turn: 64 gives 90 and 255 gives 358.59375. The six bytes after
    // them are three signed 16-bit values, low byte first: 38 FF is -200 and 90 01 is 400.
    const Bytes moveBody = move({0, 64, 255}, {0x38, 0xFF, 0x90, 0x01, 0x00, 0x00}, 1, 205);
    const std::vector<Bytes> datagrams = {
        datagram(0x0010, 1, moveBody),
        reliable(2, concat({command("prespawn"), command(""), command("spawn ")})),
        reliable(3, command("")),
        datagram(0x0010, 4, concat({moveBody, command("begin")})),
    };
    open(acceptThenReceive(static_cast<int>(datagrams.size())));
    for (const Bytes& bytes : datagrams) sendData(client(), bytes);
    // An empty command does not replace one before it, so the second datagram reports its third
    // command, trailing space included. Where a move and a command share a datagram, the move is
    // reported.
    EXPECT_EQ(reports(), (std::vector<std::string>{"move 0 90 358.59375 -200 400 0 1 205", "command <spawn >",
                                                  "nothing", "move 0 90 358.59375 -200 400 0 1 205"}));
}

TEST_F(TransportOverUdp, EndsOnADisconnectWithoutAcknowledgingIt) {
    open(acceptThenReceive(3));
    sendData(client(), clientWire::reliable(9, clientWire::disconnect()));
    sendData(client(), clientWire::datagram(0x0010, 10, clientWire::disconnect()));
    sendMarker(11);
    // The first answer to arrive is the marker's, which shows that the reliable disconnect
    // numbered 9 got none and that the link still receives after both errors.
    EXPECT_EQ(next(), ackFor(11));
    EXPECT_EQ(reports(), (std::vector<std::string>{"got disconnect from a client", "got disconnect from a client",
                                                  "nothing"}));
}

TEST_F(TransportOverUdp, DropsADatagramFromAnotherSenderAndKeepsTheClient) {
    Demo demo;
    demo.blocks.push_back(blockOfLength(20));
    open([&demo] {
        TestLink link(demo);
        if (!link.accept()) return report("not accepted");
        receiveAndReport(link, 2);
        link.sendBlockReliable();
    });
    const UdpPeer stranger(SERVER_ADDRESS);
    // A reliable chunk, the kind the client does get an answer to, so the sender alone makes the
    // difference.
    stranger.sendTo(SERVER_ADDRESS, dataPort, clientWire::reliable(3, clientWire::nop()));
    sendMarker(4);
    EXPECT_EQ(next(), ackFor(4));
    const clientWire::Data chunk = clientWire::readData(next());
    EXPECT_EQ(chunk.flags, 0x0009);
    EXPECT_EQ(chunk.payload, bytesOf(demo, demo.blocks[0]));
    Received stray;
    EXPECT_FALSE(stranger.receive(stray, 200)) << "the stranger got " << stray.bytes.size() << " bytes";
    EXPECT_EQ(reports(), (std::vector<std::string>{"false", "nothing"}));
}

TEST_F(TransportOverUdp, TimedReceiveGivesUpAfterTheTimeOutAndUntimedWaitsOn) {
    open([] {
        Demo demo;
        TestLink link(demo, ACE_Time_Value(0, 100000));
        if (!link.accept()) return report("not accepted");
        receiveAndReport(link, 1);
        link.sendAck(77);  // tells the test the untimed receive begins
        receiveAndReport(link, 1, false);
    });
    EXPECT_EQ(next(), ackFor(77));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // three time-outs long
    // Had the second receive kept the time limit, it would have reported a time-out by now and
    // this marker would stay unanswered.
    sendMarker(78);
    EXPECT_EQ(next(), ackFor(78));
    EXPECT_EQ(reports(), (std::vector<std::string>{"time out waiting for client message", "nothing"}));
}

TEST_F(TransportOverUdp, RefusesADatagramTooLargeForTheReceiveBuffer) {
    open([] {
        Demo demo;
        TestLink link(demo);
        if (!link.accept()) return report("not accepted");
        // The same oversized datagram is reported in two ways: an untimed receive returns false, a
        // timed one throws the time-out error. Each uses up its datagram, so the third receive
        // gets the one that fits.
        receiveAndReport(link, 1, false);
        receiveAndReport(link, 1, true);
        receiveAndReport(link, 1, false);
    });
    Bytes largest = clientWire::reliable(5, clientWire::command("spawn "));
    // The new size is that of the whole datagram, header included: 20000 bytes are still accepted,
    // 20001 are not.
    largest.resize(20000, 0);
    Bytes tooLarge = largest;
    tooLarge.push_back(0);
    sendData(client(), tooLarge);
    sendData(client(), tooLarge);
    sendData(client(), largest);
    EXPECT_EQ(next(), ackFor(5));
    EXPECT_EQ(reports(), (std::vector<std::string>{"false", "time out waiting for client message",
                                                  "command <spawn >"}));
}

}  // namespace
