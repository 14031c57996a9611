// Frame checking and decoding throughput on the receive side: the header
// check and CRC of the serial thread plus the decoder of the
// receive-handler thread, per message kind. The counters set the rate
// against the link itself: 115200 baud 8N1 carries at most 11,520 bytes/s,
// that is "link_frames_per_s" frames of the kind; "link_headroom" is how
// many such saturated links one core keeps up with (1 would be just enough).
// The result lines set each kind's decode throughput against that byte rate.
#include "BenchCollect.h"
#include "BenchReport.h"
#include "link/RxMessageHandler.h"
#include "link/SerBufIF.h"
#include "link/crc16.h"

#include <benchmark/benchmark.h>
#include <stdint.h>
#include <string.h>
#include <vector>

namespace {

const double kLinkBytesPerSecond = 11520.0;

std::vector<uint8_t> makeFrame(uint16_t code, uint16_t length)
{
    std::vector<uint8_t> f(length);
    for (uint16_t i = 0; i < length; i++)
        f[i] = (uint8_t)(i * 37 + 11);
    f[0] = FRAME_START_BYTE;
    f[1] = f[2] = FRAME_SYNC_BYTE;
    FRAME_PutUINT16(f.data(), FRAME_OFFSET_COMMAND, code);
    FRAME_PutUINT16(f.data(), FRAME_OFFSET_LENGTH, length);
    uint16_t crc = CRC_ComputeCRC16Checksum(f.data(), (uint16_t)(length - 2));
    FRAME_PutUINT16(f.data(), length - 2, crc);
    return f;
}

// What one received frame costs: header check, CRC over the whole frame,
// then the decoder into its record.
template <typename Record, typename Decode>
void checkAndDecode(benchmark::State &state, uint16_t code, uint16_t length, Decode decode)
{
    std::vector<uint8_t> frame = makeFrame(code, length);
    Record record;
    for (auto _ : state) {
        int ok = CheckRxMessageHeader(frame.data()) == 0 &&
                 CRC_ComputeCRC16Checksum(frame.data(), length) == 0 &&
                 decode(frame.data(), length, &record) == 0;
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(&record);
        benchmark::ClobberMemory();
    }
    double frames = (double)state.iterations();
    state.SetBytesProcessed((int64_t)(frames * length));
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["link_frames_per_s"] = kLinkBytesPerSecond / length;
    state.counters["link_headroom"] =
        benchmark::Counter(frames / (kLinkBytesPerSecond / length), benchmark::Counter::kIsRate);
}

void BM_Status(benchmark::State &state)
{
    checkAndDecode<StatusMessage>(state, STATUS, STATUS_LENGTH, RXMSGHANDLER_DecodeStatus);
}

void BM_FMDResults(benchmark::State &state)
{
    StatusMessage last;
    memset(&last, 0, sizeof last);
    checkAndDecode<FMDCycleResult>(state, FMD_RESULTS, FMD_RESULTS_LENGTH,
                                   [&](const uint8_t *f, uint16_t n, FMDCycleResult *r) {
                                       return RXMSGHANDLER_DecodeResults(f, n, &last, 0, r);
                                   });
}

void BM_SystemTestResults(benchmark::State &state)
{
    checkAndDecode<SystemTestResultsMessage>(state, SYSTEMTEST_RESULTS, SYSTEMTEST_RESULTS_LENGTH,
                                             RXMSGHANDLER_DecodeSystemTestResults);
}

void BM_SystemTestStatus(benchmark::State &state)
{
    checkAndDecode<SystemTestStatusMessage>(state, SYSTEMTEST_STATUS, SYSTEMTEST_STATUS_LENGTH,
                                            RXMSGHANDLER_DecodeSystemTestStatus);
}

void BM_ParamsFMD(benchmark::State &state)
{
    checkAndDecode<ParamsFMDRecord>(state, PARAMS_FMD, PARAMS_FMD_LENGTH, RXMSGHANDLER_DecodeParamsFMD);
}

// The CRC alone over the largest valid frame.
void BM_Crc4096(benchmark::State &state)
{
    std::vector<uint8_t> bytes(FRAME_MAX_LENGTH, 0x5A);
    for (auto _ : state)
        benchmark::DoNotOptimize(CRC_ComputeCRC16Checksum(bytes.data(), (uint16_t)bytes.size()));
    state.SetBytesProcessed((int64_t)state.iterations() * FRAME_MAX_LENGTH);
}

} // namespace

BENCHMARK(BM_Status);
BENCHMARK(BM_FMDResults);
BENCHMARK(BM_SystemTestResults);
BENCHMARK(BM_SystemTestStatus);
BENCHMARK(BM_ParamsFMD);
BENCHMARK(BM_Crc4096);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    bench::Collector runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    benchmark::Shutdown();
    const struct {
        const char *benchmark, *figure;
        uint16_t length;
    } kinds[] = {
        {"BM_Status", "check and decode throughput, STATUS", STATUS_LENGTH},
        {"BM_FMDResults", "check and decode throughput, FMD_RESULTS", FMD_RESULTS_LENGTH},
        {"BM_SystemTestResults", "check and decode throughput, SYSTEMTEST_RESULTS", SYSTEMTEST_RESULTS_LENGTH},
        {"BM_SystemTestStatus", "check and decode throughput, SYSTEMTEST_STATUS", SYSTEMTEST_STATUS_LENGTH},
        {"BM_ParamsFMD", "check and decode throughput, PARAMS_FMD", PARAMS_FMD_LENGTH},
    };
    for (const auto &k : kinds) {
        double seconds = runs.Seconds(k.benchmark);
        if (seconds <= 0)
            continue;
        double kBps = k.length / seconds / 1000.0;
        bench::Report(k.figure, kBps, "kB/s", "the link's byte rate, 115200 baud 8N1", kLinkBytesPerSecond / 1000.0,
                      ">= 1x", kBps >= kLinkBytesPerSecond / 1000.0);
    }
    return 0;
}
