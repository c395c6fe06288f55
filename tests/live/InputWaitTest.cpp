/*
 * Exercises the editor's wait for client input over real UDP sockets on loopback, and the ways it
 * ends: a datagram taken, one from a stranger ignored, a time out or a stop signal. The fixture
 * links the editor to one peer, and waitOutcome() turns each ending into text that a test can
 * compare. Two tests also keep a LateDatagram, which sends real input after five seconds; a wait
 * that hangs until then gives "true" and fails the comparison.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>

#include "EditorFixtures.h"
#include "base/TextError.h"
#include "live/StopSignal.h"
#include "support/ClientWire.h"
#include "support/UdpPeer.h"
#include "support/ProcessState.h"

namespace {

// Angle byte 64 is a quarter of 256, so 90 degrees; 0x2C, 0x01 is low byte first, 0x012C = 300
// forward.
const Bytes FORWARD_MOVE = clientWire::datagram(0x0010, 0, clientWire::move({0, 64, 0}, {0x2C, 0x01, 0, 0, 0, 0}, 1, 205));

// Sends one datagram from a peer after a delay, unless destroyed first: a
// wait under test that fails to end by itself still ends, and its test fails
// instead of hanging.
class LateDatagram {
public:
    LateDatagram(const UdpPeer& from, uint16_t toPort, std::chrono::milliseconds delay)
        : sender([this, &from, toPort, delay] {
              std::unique_lock<std::mutex> lock(mutex);
              // False only when the delay ran out with done still unset; the predicate also covers
              // a notice sent before this wait began.
              if (!cancelled.wait_for(lock, delay, [this] { return done; })) {
                  from.sendTo("127.0.0.1", toPort, FORWARD_MOVE);
              }
          }) {}
    ~LateDatagram() {
        {
            // Set under the mutex, so the sender cannot miss it between its test and its sleep;
            // released before join(), since the sender needs the mutex to finish.
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        cancelled.notify_one();
        sender.join();
    }

private:
    std::mutex mutex;
    std::condition_variable cancelled;
    bool done = false;
    // Declared last, so the mutex, condition and flag exist before the thread starts to use them.
    std::thread sender;
};

class InputWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        loadSampleDemo(demo);
        ASSERT_TRUE(editor.linkOnLoopback(client.port()));
    }
    void TearDown() override { resetProcessState(); }

    // What receiveInput ended with: "true", "false", or the error's text.
    std::string waitOutcome() {
        ClientInput input;
        try {
            return editor.receiveInput(input) ? "true" : "false";
        } catch (const TextError& error) {
            return error.what();
        }
    }

    Demo demo;
    CameraScript script;
    TestEditor editor{demo, script};
    UdpPeer client{"127.0.0.1"};
};

TEST_F(InputWaitTest, ClientDatagramIsReceivedAndDecoded) {
    editor.startEditing();
    ASSERT_TRUE(client.sendTo("127.0.0.1", editor.localPort(), FORWARD_MOVE));
    ClientInput input;
    ASSERT_TRUE(editor.receiveInput(input));
    EXPECT_TRUE(input.hasMove);
    EXPECT_EQ(input.viewAngles[1], 90);
    EXPECT_EQ(input.forwardMove, 300);
    EXPECT_EQ(input.buttons, 1);
    EXPECT_EQ(input.impulse, 205);
}

TEST_F(InputWaitTest, DatagramFromAnotherSenderIsNotInput) {
    editor.startEditing();
    const UdpPeer stranger("127.0.0.1");
    ASSERT_TRUE(stranger.sendTo("127.0.0.1", editor.localPort(), FORWARD_MOVE));
    EXPECT_EQ(waitOutcome(), "false");
}

TEST_F(InputWaitTest, SilentClientEndsEditingAfterTheTimeOut) {
    editor.setSilenceLimit(ACE_Time_Value(0, 200000));
    editor.startEditing();
    const LateDatagram rescue(client, editor.localPort(), std::chrono::seconds(5));
    EXPECT_EQ(waitOutcome(), "time out waiting for client message");
}

TEST_F(InputWaitTest, ClientHeardResetsTheSilence) {
    editor.setSilenceLimit(ACE_Time_Value(0, 300000));
    editor.startEditing();
    // Datagrams every 100 ms for 600 ms: twice the limit, never silent for long.
    for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(client.sendTo("127.0.0.1", editor.localPort(), FORWARD_MOVE));
        ASSERT_EQ(waitOutcome(), "true") << i;
    }
}

TEST_F(InputWaitTest, StopSignalBeforeTheWaitEndsIt) {
    StopSignal::install();
    editor.startEditing();
    ASSERT_EQ(std::raise(SIGINT), 0);
    // Even a datagram already waiting is not taken.
    ASSERT_TRUE(client.sendTo("127.0.0.1", editor.localPort(), FORWARD_MOVE));
    EXPECT_EQ(waitOutcome(), "got interrupt signal (SIGINT)");
}

TEST_F(InputWaitTest, StopSignalDuringTheWaitEndsIt) {
    StopSignal::install();
    // Far beyond the 5 s rescue, so a time out cannot be what ends this wait.
    editor.setSilenceLimit(ACE_Time_Value(30, 0));
    editor.startEditing();
    const LateDatagram rescue(client, editor.localPort(), std::chrono::seconds(5));
    const pthread_t waiting = pthread_self();
    std::thread signaller([waiting] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Aimed at the waiting thread, so that its own blocking call is interrupted, which a
        // signal delivered to another thread would not do.
        pthread_kill(waiting, SIGTERM);
    });
    const std::string outcome = waitOutcome();
    // A thread must be joined before it is destroyed, or the program terminates.
    signaller.join();
    EXPECT_EQ(outcome, "got terminate signal (SIGTERM)");
}

}  // namespace
