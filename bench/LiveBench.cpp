// One pass of live editing: composing a frame and decoding the client's
// movement in process, playing a pass at the demo's pace, and over loopback
// the time from a client datagram leaving to the next frame arriving, while
// playing, next to a bare UDP echo measured the same way in the same run;
// and the memory a whole editing session on a long demo takes.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <ace/INET_Addr.h>
#include <ace/SOCK_Dgram.h>

#include "bench/BenchDemos.h"
#include "demo/Demo.h"
#include "base/TextError.h"
#include "jobs/OutputGeneration.h"
#include "live/LiveEditor.h"
#include "script/PathEvaluation.h"
#include "net/ClientDatagram.h"
#include "script/CameraScript.h"
#include "support/ClientWire.h"
#include "support/CoutCapture.h"
#include "support/Paths.h"
#include "support/ProcessState.h"
#include "support/UdpPeer.h"

namespace {

constexpr int ROUND_TRIPS = 4000;
constexpr int SESSION_PASSES = 20000;  // 1000 s of editing at 20 passes a second

class BenchEditor : public LiveEditor {
public:
    using LiveEditor::LiveEditor;
    using LiveEditor::composeLiveFrame;
    using LiveEditor::applyPass;
    using LiveEditor::editPass;
    using LiveEditor::playbackSpeed;
    using LiveEditor::startEditing;

    bool linkOnLoopback(uint16_t peerPort) {
        if (clientSocket.open(ACE_INET_Addr(static_cast<u_short>(0), "127.0.0.1")) != 0) return false;
        return clientAddress.set(peerPort, "127.0.0.1") == 0;
    }
    uint16_t localPort() const {
        ACE_INET_Addr local;
        clientSocket.get_local_addr(local);
        return local.get_port_number();
    }
};

const Bytes MOVE = clientWire::move({0, 64, 0}, {0x38, 0xFF, 0, 0, 0, 0}, 0, 0);

Demo& loadedDemo(const std::string& path) {
    static Demo demo;
    static std::string loaded;
    if (loaded != path) {
        resetProcessState();
        CoutCapture quiet;
        demo = Demo();
        demo.load(path);
        loaded = path;
    }
    return demo;
}

int32_t largestBlock(const Demo& demo) {
    int32_t largest = 0;
    for (size_t i = 1; i < demo.blocks.size(); ++i) {
        if (demo.blocks[i].length() > demo.blocks[static_cast<size_t>(largest)].length()) largest = static_cast<int32_t>(i);
    }
    return largest;
}

void composeAndDecode(benchmark::State& state, Demo& demo, int32_t block) {
    CameraScript script;
    script.createFromDemo(demo);
    PathEvaluation evaluation(demo);
    BenchEditor editor(demo, script, evaluation);
    demo.cursor = block;
    const Bytes move = clientWire::datagram(0x0010, 1, MOVE);
    for (auto _ : state) {
        MessageBuffer writer(ClientLink::SEND_BUFFER_SIZE);
        editor.composeLiveFrame(writer);
        ClientInput input;
        ClientDatagram::decode(move.data(), static_cast<int32_t>(move.size()), input);
        benchmark::DoNotOptimize(writer.storage.data());
        benchmark::DoNotOptimize(input.forwardMove);
    }
    state.counters["block_bytes"] = demo.blocks[static_cast<size_t>(block)].length();
}

void BM_PassInProcess(benchmark::State& state) {
    Demo& demo = loadedDemo(sharedDir() + "/demos/sw106_demo1.dem");
    if (demo.blocks.size() < 200) return state.SkipWithError("sw106_demo1.dem missing");
    composeAndDecode(state, demo, 200);
}

void BM_FrameForLargestRealBlock(benchmark::State& state) {
    std::string biggestDemo;
    int32_t biggest = 0;
    for (const std::string& path : realDemos()) {
        Demo& demo = loadedDemo(path);
        const int32_t length = demo.blocks.empty() ? 0 : demo.blocks[static_cast<size_t>(largestBlock(demo))].length();
        if (length > biggest) {
            biggest = length;
            biggestDemo = path;
        }
    }
    if (biggestDemo.empty()) return state.SkipWithError("no real demos");
    Demo& demo = loadedDemo(biggestDemo);
    composeAndDecode(state, demo, largestBlock(demo));
}

CameraScript createdScript(const Demo& demo) {
    CameraScript script;
    script.createFromDemo(demo);
    return script;
}

// Editing from the first playable block with a created script, on a wall
// clock the benchmark moves by hand.
struct HandClockedSession {
    explicit HandClockedSession(Demo& demo)
        : script(createdScript(demo)),
          evaluation(demo),
          editor(demo, script, evaluation, "", [this] { return wallSeconds; }) {
        demo.cursor = demo.startIndex = 3;
        editor.startEditing();
    }
    CameraScript script;
    PathEvaluation evaluation;
    double wallSeconds = 0;
    BenchEditor editor;
};

// A pass at play speed on a demo of many blocks a second, with passes 1/20 s
// apart: each steps several blocks. Playback starts again at the end.
void BM_PlayPassInProcess(benchmark::State& state) {
    Demo& demo = loadedDemo(sharedDir() + "/demos/omicron_OBOTS2.dem");
    if (demo.blocks.size() < 200) return state.SkipWithError("omicron_OBOTS2.dem missing");
    HandClockedSession session(demo);
    BenchEditor& editor = session.editor;
    int64_t blocks = 0;
    for (auto _ : state) {
        if (editor.playbackSpeed == 0) {
            demo.cursor = demo.startIndex;
            editor.playbackSpeed = 2;
        }
        const int32_t before = demo.cursor;
        editor.applyPass(ClientInput(), false);
        blocks += demo.cursor - before;
        session.wallSeconds += 1.0 / 20;
    }
    state.counters["blocks_per_pass"] = static_cast<double>(blocks) / static_cast<double>(state.iterations());
}

// A session on the 200 MB demo as a client would drive it: the demo loaded
// and the script created, then passes that fast-forward through the demo
// with a frame composed for each, and the output written at the end.
void BM_LiveEditingSessionSynthetic(benchmark::State& state) {
    const std::string path = syntheticDemo();
    if (path.empty()) return state.SkipWithError("no demo");
    const std::string out = benchFile("live-out.dem");
    for (auto _ : state) {
        resetProcessState();
        CoutCapture quiet;
        Demo demo;
        demo.load(path);
        HandClockedSession session(demo);
        session.editor.playbackSpeed = 3;
        for (int pass = 0; pass < SESSION_PASSES; ++pass) {
            session.editor.applyPass(ClientInput(), false);
            MessageBuffer writer(ClientLink::SEND_BUFFER_SIZE);
            session.editor.composeLiveFrame(writer);
            session.wallSeconds += 1.0 / 20;
        }
        writeOutputDemo(demo, session.script, session.evaluation, out);
    }
    reportMemory(state, std::filesystem::file_size(path));
}

// Times ROUND_TRIPS exchanges: a datagram to the server, the answer back.
void measureRoundTrips(benchmark::State& state, UdpPeer& client, uint16_t serverPort, const Bytes& request) {
    std::vector<double> micros;
    micros.reserve(ROUND_TRIPS);
    Received answer;
    for (auto _ : state) {
        for (int i = 0; i < ROUND_TRIPS; ++i) {
            const auto sent = std::chrono::steady_clock::now();
            client.sendTo("127.0.0.1", serverPort, request);
            if (!client.receive(answer, 2000)) return state.SkipWithError("no answer from the server");
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - sent).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_LiveRoundTripOverLoopback(benchmark::State& state) {
    Demo& demo = loadedDemo(sharedDir() + "/demos/sw106_demo1.dem");
    if (demo.blocks.size() < 200) return state.SkipWithError("sw106_demo1.dem missing");
    UdpPeer client("127.0.0.1");
    CameraScript script;
    script.createFromDemo(demo);
    PathEvaluation evaluation(demo);
    BenchEditor editor(demo, script, evaluation);
    if (!editor.linkOnLoopback(client.port())) return state.SkipWithError("cannot open a loopback socket");
    demo.cursor = demo.startIndex = 3;
    const pid_t server = ::fork();
    if (server == 0) {
        CoutCapture quiet;
        editor.startEditing();
        editor.playbackSpeed = 2;  // a pass that plays, at the demo's pace
        try {
            for (;;) editor.editPass();
        } catch (const TextError&) {
        }
        ::_exit(0);
    }
    Received first;
    client.receive(first, 2000);  // the frame the first pass sends before it waits
    measureRoundTrips(state, client, editor.localPort(), clientWire::datagram(0x0010, 0, MOVE));
    client.sendTo("127.0.0.1", editor.localPort(), clientWire::datagram(0x0010, 0, clientWire::disconnect()));
    ::waitpid(server, nullptr, 0);
}

void BM_EchoRoundTripOverLoopback(benchmark::State& state) {
    UdpPeer client("127.0.0.1");
    ACE_SOCK_Dgram echo(ACE_INET_Addr(static_cast<u_short>(0), "127.0.0.1"));
    ACE_INET_Addr echoAddress;
    echo.get_local_addr(echoAddress);
    const pid_t server = ::fork();
    if (server == 0) {
        char bytes[2048];
        ACE_INET_Addr from;
        for (ssize_t n; (n = echo.recv(bytes, sizeof bytes, from)) > 1;) echo.send(bytes, static_cast<size_t>(n), from);
        ::_exit(0);
    }
    measureRoundTrips(state, client, echoAddress.get_port_number(), clientWire::datagram(0x0010, 0, MOVE));
    client.sendTo("127.0.0.1", echoAddress.get_port_number(), Bytes{0});
    ::waitpid(server, nullptr, 0);
}

}  // namespace

BENCHMARK(BM_PassInProcess)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameForLargestRealBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayPassInProcess)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiveEditingSessionSynthetic)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LiveRoundTripOverLoopback)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EchoRoundTripOverLoopback)->Unit(benchmark::kMillisecond)->Iterations(1);
