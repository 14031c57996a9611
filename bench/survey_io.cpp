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

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    bench::Collector runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    benchmark::Shutdown();
    double save = runs.Ms("BM_SaveSurvey"), synced = runs.Ms("BM_CopyFileSynced");
    double open = runs.Ms("BM_OpenSurvey"), copy = runs.Ms("BM_CopyFile");
    if (save > 0 && synced > 0)
        bench::Report("survey save, 5,000 tests", save, "ms", "synced copy of the same bytes", synced, "<= 1.5x",
                      save <= 1.5 * synced);
    if (open > 0 && copy > 0)
        bench::Report("survey open, 5,000 tests", open, "ms", "plain copy of the file", copy, "<= 1x", open <= copy);
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    return 0;
}
