// Opening and saving a survey of 5,000 tests (about 14 MB) against copying
// the same file, in the same run and on the same disk. The save replaces the
// file through a temporary file and syncs it to disk, so it is measured
// against a copy made durable the same way (temporary file synced, renamed
// over the target, folder synced); the open against a plain copy.
#include "BenchCollect.h"
#include "BenchReport.h"
#include "operation/FMDTest.h"
#include "surveys/Surveys.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kTests = 5000;

fs::path Folder()
{
    static fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("orvfmd-bench-survey-io-" + std::to_string(getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

std::string SurveyPath() { return (Folder() / "survey.osf").string(); }

// A survey of kTests complete tests with full A-scans, saved once.
void MakeSurvey()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    SURVEYS_SetViews(nullptr);
    SurveyViews quiet = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    SURVEYS_SetViews(&quiet);
    SURVEYS_Init();
    for (int i = 0; i < kTests; i++) {
        FMDTestRecord t;
        std::memset(&t, 0, sizeof t);
        t.iVersion = FMD_TEST_RECORD_VERSION;
        t.iResult = 2 + i % 4;
        std::snprintf(t.acID, sizeof t.acID, "T%d", i + 1);
        std::snprintf(t.acLocation, sizeof t.acLocation, "Node %d", i / 10);
        std::snprintf(t.acNotes, sizeof t.acNotes, "Benchmark test %d", i);
        t.iCyclesReceived = 3;
        for (int c = 0; c < FMD_TEST_CYCLES; c++) {
            t.asCycles[c].iSize = FMD_CYCLE_RESULT_SIZE;
            t.asCycles[c].iCycleNumber = (int16_t)c;
            for (int s = 0; s < 640; s++)
                t.asCycles[c].aucAScan[s] = (uint8_t)(s + i + c);
        }
        SURVEYS_AddTestToSurvey(&t);
    }
    std::string path = SurveyPath();
    SURVEYS_WriteToFile(path.c_str());
}

void SyncedCopy(const std::string &from, const std::string &to)
{
    std::string temp = to + ".tmp";
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing);
    FILE *f = std::fopen(temp.c_str(), "rb+");
    if (f) {
        fsync(fileno(f));
        std::fclose(f);
    }
    fs::rename(temp, to);
    int folder = open(fs::path(to).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

void BM_SaveSurvey(benchmark::State &state)
{
    MakeSurvey();
    std::string path = (Folder() / "saved.osf").string();
    for (auto _ : state) {
        int result = SURVEYS_WriteToFile(path.c_str());
        if (result != 0)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)fs::file_size(SurveyPath()));
}
BENCHMARK(BM_SaveSurvey)->Unit(benchmark::kMillisecond);

void BM_OpenSurvey(benchmark::State &state)
{
    MakeSurvey();
    std::string path = SurveyPath();
    for (auto _ : state) {
        int result = SURVEYS_ReadFromFile(path.c_str());
        if (result != 0 || SURVEYS_NumberOfTestResults() != kTests)
            state.SkipWithError("open failed");
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)fs::file_size(path));
}
BENCHMARK(BM_OpenSurvey)->Unit(benchmark::kMillisecond);

void BM_CopyFile(benchmark::State &state)
{
    MakeSurvey();
    std::string from = SurveyPath(), to = (Folder() / "copy.osf").string();
    for (auto _ : state)
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)fs::file_size(from));
}
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond);

void BM_CopyFileSynced(benchmark::State &state)
{
    MakeSurvey();
    std::string from = SurveyPath(), to = (Folder() / "copy-synced.osf").string();
    for (auto _ : state)
        SyncedCopy(from, to);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)fs::file_size(from));
}
BENCHMARK(BM_CopyFileSynced)->Unit(benchmark::kMillisecond);

// The result lines: each figure and its anchor measured in turns, round by
// round, and the median of each taken, so that what other work on the disk
// does to one of them it does to the other as well.
template <typename A, typename B>
void Interleaved(int rounds, A figure, B anchor, double *figureMs, double *anchorMs)
{
    std::vector<double> f, a;
    for (int i = 0; i < rounds; i++) {
        auto t0 = std::chrono::steady_clock::now();
        figure();
        auto t1 = std::chrono::steady_clock::now();
        anchor();
        auto t2 = std::chrono::steady_clock::now();
        f.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        a.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    std::sort(f.begin(), f.end());
    std::sort(a.begin(), a.end());
    *figureMs = f[f.size() / 2];
    *anchorMs = a[a.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    bench::Collector runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    benchmark::Shutdown();

    MakeSurvey();
    const int rounds = 15;
    std::string from = SurveyPath(), saved = (Folder() / "saved.osf").string();
    std::string copy = (Folder() / "copy.osf").string(), synced = (Folder() / "copy-synced.osf").string();
    double saveMs = 0, syncedMs = 0, openMs = 0, copyMs = 0;
    Interleaved(
        rounds, [&] { SURVEYS_WriteToFile(saved.c_str()); }, [&] { SyncedCopy(from, synced); }, &saveMs, &syncedMs);
    Interleaved(
        rounds, [&] { SURVEYS_ReadFromFile(from.c_str()); },
        [&] { fs::copy_file(from, copy, fs::copy_options::overwrite_existing); }, &openMs, &copyMs);
    bench::Report("survey save, 5,000 tests", saveMs, "ms", "synced copy of the same bytes", syncedMs, "<= 1.5x",
                  saveMs <= 1.5 * syncedMs);
    bench::Report("survey open, 5,000 tests", openMs, "ms", "plain copy of the file", copyMs, "<= 1x",
                  openMs <= copyMs);
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    return 0;
}
