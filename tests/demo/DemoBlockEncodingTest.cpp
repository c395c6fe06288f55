// An output demo copies the recorded bytes of the messages that keep them
// and writes the others again; what it gives must be what writing every
// message gives.
#include <gtest/gtest.h>

#include <string>

#include "base/MessageBuffer.h"
#include "demo/DemoBlock.h"
#include "messages/LiveClock.h"
#include "messages/MessageWriteState.h"
#include "messages/TimeClock.h"
#include "support/ProcessState.h"
#include "support/SyntheticDemo.h"

namespace {

Bytes hex(const std::string& text) {
    Bytes bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 3) bytes.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

Bytes encodedAs(const DemoBlock& block, bool output) {
    LiveClock liveClock;
    MessageWriteState writing;
    if (!output) writing.clock = &liveClock;
    const MessageBuffer written = block.encoded(writing);
    return Bytes(written.storage.begin(), written.storage.begin() + written.length);
}

struct EncodingCase {
    const char* name;
    const char* bytes;  // no time message, so writing for a client gives the same bytes
};

const EncodingCase ENCODING_CASES[] = {
    {"UpdatesAroundAPlayerState", "81 04 07 02 0F 00 40 00 00 00 00 02 64 00 05 0A 0B 0C 0D 01 82 02 40 00"},
    {"ADroppedViewInTheMiddle", "82 02 40 00 0A 01 02 03 08 68 69 00 0F 00 00 00 00 00 00 64 00 00 00 00 00 00 01"},
    {"MoreRewritesThanKept", "05 01 00 0F 00 00 00 00 00 00 64 00 00 00 00 00 00 01 0A 01 02 03 19 02 01"},
    {"ACutOffMessageAtTheEnd", "82 02 40 00 08 68 69"},
    {"AServerInfoSwitchesTheRest", "82 02 40 00 0B 9A 02 00 00 01 00 00 61 00 00 00 81 80 01 07 80"},
    {"AnIntermissionGainsItsView", "82 02 40 00 1E 01"},
};

class DemoBlockEncodingTest : public ::testing::TestWithParam<EncodingCase> {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
};

}  // namespace

TEST_P(DemoBlockEncodingTest, CopyingKeptBytesWritesWhatWritingEveryMessageWrites) {
    const Bytes bytes = hex(GetParam().bytes);
    const float angles[3] = {0, 0, 0};
    const DemoBlock block(bytes.data(), static_cast<int32_t>(bytes.size()), angles);
    EXPECT_EQ(encodedAs(block, true), encodedAs(block, false));
}

INSTANTIATE_TEST_SUITE_P(Cases, DemoBlockEncodingTest, ::testing::ValuesIn(ENCODING_CASES),
                         [](const ::testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

namespace {

// An output's own clock, ten seconds on from the recording.
class TenSecondsLater final : public TimeClock {
public:
    float timeFor(float recorded) override { return recorded + 10; }
    bool keepsRecordedTimes() const override { return false; }
};

// Blocks with times: first, among messages written again, twice, and cut off.
const EncodingCase TIMED_CASES[] = {
    {"TimeFirst", "07 00 00 C6 42 82 02 40 00 08 68 69 00"},
    {"TimeAfterARewrite", "0A 01 02 03 07 00 00 C6 42 82 02 40 00"},
    {"TimeBetweenRewrites", "0A 01 02 03 07 00 00 C6 42 05 01 00 82 02 40 00"},
    {"TwoTimes", "07 00 00 C6 42 82 02 40 00 07 00 00 C8 42"},
    {"TimeCutOff", "82 02 40 00 07 00 00"},
};

class TimedBlockEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

}  // namespace

// Every time written on the output's clock, the bytes around them copied.
TEST_P(TimedBlockEncodingTest, WritesEachTimeOnTheOutputsClock) {
    const Bytes bytes = hex(GetParam().bytes);
    const float angles[3] = {0, 0, 0};
    const DemoBlock block(bytes.data(), static_cast<int32_t>(bytes.size()), angles);
    TenSecondsLater clock;
    MessageWriteState writing;
    writing.clock = &clock;
    MessageBuffer everyMessage(1024);
    for (const MessagePtr& message : block.parsedMessages(nullptr)) message->write(everyMessage, writing);
    const MessageBuffer written = block.encoded(writing);
    EXPECT_EQ(Bytes(written.storage.begin(), written.storage.begin() + written.length),
              Bytes(everyMessage.storage.begin(), everyMessage.storage.begin() + everyMessage.length));
}

INSTANTIATE_TEST_SUITE_P(Cases, TimedBlockEncodingTest, ::testing::ValuesIn(TIMED_CASES),
                         [](const ::testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });
