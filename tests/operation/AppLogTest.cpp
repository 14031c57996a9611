/*
 * Exercises the application log through its file: LogPrintf writes into logfile.txt in a sandboxed
 * per-user folder, and the tests read the text back to check line form, long texts and concurrent
 * writers. APPLOG_CheckFileSize is tested at its size limit, where it moves the log to a dated
 * name, and when no such name is free. The folder has to be resolved by APPSETTINGS_Init before a
 * line can reach the file; the last test covers the case where that fails.
 */
#include "operation/AppLog.h"

#include "operation/AppSettings.h"
#include "platform/utility/Utility.h"
#include "support/UserFolderSandbox.h"

#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using support::readText;

namespace {

// The sandbox is a member, so it is built before SetUp runs and APPSETTINGS_Init already finds the
// sandboxed folder.
class AppLogTest : public ::testing::Test {
protected:
    void SetUp() override { APPSETTINGS_Init(); }
    std::string log() const { return readText(sandbox.file("logfile.txt")); }
    void writeLogOfSize(size_t size, char fill)
    {
        support::writeFile(sandbox.file("logfile.txt"), std::vector<uint8_t>(size, (uint8_t)fill));
    }
    std::vector<std::string> rotated() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(sandbox.perUserFolder())) {
            std::string name = entry.path().filename().string();
            // The underscore keeps the live logfile.txt out of the list.
            if (name.rfind("logfile_", 0) == 0)
                names.push_back(name);
        }
        return names;
    }
    support::UserFolderSandbox sandbox;
};

// Splits on CR LF only, so a lone CR or LF stays inside its line and can fail a pattern. Text that
// ends in CR LF gives no empty last entry: "a\r\nb\r\n" gives "a" and "b".
std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at)); // an unterminated tail
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

} // namespace

TEST_F(AppLogTest, OneTimeStampedLinePerCallEndingInCrLf)
{
    EXPECT_EQ(std::string(APPLOG_GetFilenameIncPath()), sandbox.file("logfile.txt"));
    EXPECT_EQ(LogPrintf("AppStart %s | %d", "OrvFMD", 7), 0);
    // The percent signs arrive as an argument and must come out unchanged, which would not hold if
    // the finished text were used as a format again.
    LogPrintf("%s", "100% %n %s outside text");
    std::vector<std::string> lines = splitLines(log());
    ASSERT_EQ(lines.size(), 2u);
    std::regex stamp("^> .+ .+ : (.*)$");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, stamp)) << lines[0];
    EXPECT_EQ(m[1].str(), "AppStart OrvFMD | 7");
    ASSERT_TRUE(std::regex_match(lines[1], m, stamp)) << lines[1];
    EXPECT_EQ(m[1].str(), "100% %n %s outside text");
    EXPECT_EQ(log().find("\r\r\n"), std::string::npos);
}

TEST_F(AppLogTest, ATextLongerThanAnyBufferIsWrittenWhole)
{
    std::string big(20000, 'q');
    big += "END";
    LogPrintf("%s", big.c_str());
    std::string text = log();
    // The 2 stands for the closing CR LF; the time stamp in front adds more, hence no exact size.
    ASSERT_GE(text.size(), big.size() + 2);
    EXPECT_EQ(text.substr(text.size() - 5), "END\r\n");
    EXPECT_NE(text.find(big), std::string::npos);
}

TEST_F(AppLogTest, LinesFromSeveralThreadsStayWhole)
{
    const int threads = 8, perThread = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; t++)
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; i++)
                LogPrintf("thread %d line %d %s", t, i, std::string(300, char('a' + t)).c_str());
        });
    for (auto &w : workers)
        w.join();
    std::vector<std::string> lines = splitLines(log());
    ASSERT_EQ(lines.size(), (size_t)(threads * perThread));
    // Each thread fills its lines with its own letter, thread 2 with 'c', so a torn line breaks
    // the pattern or the letter check below. The set of thread/line pairs must reach 8 * 200 =
    // 1600, which rules out a repeated line hiding a lost one.
    std::regex whole("^> .+ : thread ([0-7]) line ([0-9]+) ([a-h]{300})$");
    std::set<std::string> seen;
    for (const auto &line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, whole)) << line.substr(0, 80);
        EXPECT_EQ(m[3].str()[0], char('a' + std::stoi(m[1].str())));
        seen.insert(m[1].str() + "/" + m[2].str());
    }
    EXPECT_EQ(seen.size(), (size_t)(threads * perThread));
}

TEST_F(AppLogTest, RotationHappensOnlyAboveOneMebibyte)
{
    // One mebibyte is 1024 * 1024 = 1048576 bytes. A log of exactly that size stays, and one byte
    // more moves it. The return value is 0 in all three cases, so the files themselves show
    // whether a move took place.
    const struct { size_t size; bool moved; } cases[] = {
        {1048575, false}, {1048576, false}, {1048577, true}};
    for (const auto &c : cases) {
        for (const auto &name : rotated())
            fs::remove(sandbox.file(name));
        writeLogOfSize(c.size, 'L');
        EXPECT_EQ(APPLOG_CheckFileSize(), 0) << c.size;
        EXPECT_EQ(support::fileExists(sandbox.file("logfile.txt")), !c.moved) << c.size;
        std::vector<std::string> names = rotated();
        ASSERT_EQ(names.size(), c.moved ? 1u : 0u) << c.size;
        if (c.moved) {
            EXPECT_TRUE(std::regex_match(names[0], std::regex("logfile_[0-9]{6}_[0-9]{6}\\.txt")))
                << names[0];
            EXPECT_EQ(fs::file_size(sandbox.file(names[0])), c.size);
        }
    }
    LogPrintf("after");
    EXPECT_EQ(splitLines(log()).size(), 1u); // a fresh log
}

TEST_F(AppLogTest, ARotationNeverOverwritesAnEarlierOne)
{
    // Every name a rotation in the next few seconds could take is already taken.
    time_t now = std::time(nullptr);
    std::vector<std::string> taken;
    // Rotated names are only exact to the second, so the seven names from one second ago to five
    // seconds ahead cover a clock that ticks on before the check runs.
    for (int s = -1; s <= 5; s++) {
        time_t at = now + s;
        struct tm local;
        localtime_r(&at, &local);
        char name[64];
        std::strftime(name, sizeof(name), "logfile_%d%m%y_%H%M%S.txt", &local);
        support::writeFile(sandbox.file(name), std::vector<uint8_t>{'o', 'l', 'd'});
        taken.push_back(name);
    }
    writeLogOfSize(1048577, 'N');
    EXPECT_EQ(APPLOG_CheckFileSize(), 1);
    EXPECT_EQ(fs::file_size(sandbox.file("logfile.txt")), 1048577u); // stays in place
    for (const auto &name : taken)
        EXPECT_EQ(readText(sandbox.file(name)), "old") << name;
}

TEST_F(AppLogTest, UntilTheFolderIsKnownLinesGoToTheDebugTraceOnly)
{
    // A folder name of 300 characters is over the usual limit of 255 for one path component, so
    // the folder cannot be created and the settings path stays empty.
    sandbox.setDataHome(sandbox.dataHome() + "/" + std::string(300, 'z'));
    APPSETTINGS_Init();
    ASSERT_STREQ(APPSETTINGS_GetLocalAppDataPath(), "");
    std::string trace;
    UTIL_SetDebugTraceSink([](const char *text, void *data) { *(std::string *)data += text; }, &trace);
    LogPrintf("early %d", 42);
    // The sink holds a pointer to the local trace string, so it is removed before that string goes
    // out of scope.
    UTIL_SetDebugTraceSink(nullptr, nullptr);
    EXPECT_NE(trace.find("early 42"), std::string::npos);
    // Joining an empty folder path with the file name could give either of these two paths, in the
    // working directory or at the root.
    EXPECT_FALSE(support::fileExists("logfile.txt"));
    EXPECT_FALSE(support::fileExists("/logfile.txt"));
    EXPECT_EQ(APPLOG_CheckFileSize(), 0);
}
