/*
 * Builds deterministic sample records and report jobs, and inspects the PDFs made from them by
 * running the poppler command-line tools. The Sample functions zero a record, then fill it from
 * fixed values, so equal arguments give equal data in a given time zone. The PDF readers go
 * through Quote and Run and parse the text that comes back; their stderr is discarded, so a failed
 * tool shows up as empty output. ReportSlotFree and WaitForReportJob synchronise with a report job
 * through its single slot.
 */
#include "ReportSamples.h"

#include "platform/ui/UI.h"
#include "platform/utility/Utility.h"
#include "reports/ReportProgressPanel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <stdlib.h>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>

namespace reporttest {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvfmd-report-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable, terminated copy of the
    // pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()))
        mPath = buffer.data();
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!mPath.empty())
        std::filesystem::remove_all(mPath, ignored);
}

std::vector<std::string> TempFolder::names() const
{
    std::vector<std::string> out;
    std::error_code ignored;
    // A folder that cannot be opened yields an empty list instead of an exception.
    for (const auto &entry : std::filesystem::directory_iterator(mPath, ignored))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    struct tm t;
    std::memset(&t, 0, sizeof t);
    // struct tm counts years from 1900 and months from 0: March 2019 is stored as 119 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    t.tm_isdst = -1;
    return mktime(&t);
}

// A noisy start, a ring-down and an echo at the given sample.
static void FillAScan(uint8_t *samples, int echoAt, int gain)
{
    for (int k = 0; k < FMD_ASCAN_SAMPLES; k++) {
        // The noise floor swings between 4 and 12.
        double v = 8.0 + 4.0 * std::sin(k * 0.9);
        // The ring-down starts at 200 and falls by a factor e every 12 samples, leaving about 8 at
        // sample 39, where it is cut off.
        if (k < 40)
            v += 200.0 * std::exp(-k / 12.0);
        // The echo has a bell-shaped envelope: full height at echoAt, about 37 % of it 6 samples
        // away and under 2 % at 12.
        double d = (k - echoAt) / 6.0;
        v += (120.0 + gain) * std::exp(-d * d) * std::fabs(std::cos(k * 0.7));
        // Clamped first, because converting a double outside 0 to 255 to uint8_t is undefined.
        samples[k] = (uint8_t)(v > 255.0 ? 255.0 : v < 0.0 ? 0.0 : v);
    }
}

FMDTestRecord SampleTest(int i, int result, int cycles, uint32_t memberSizeMm, bool inch)
{
    FMDTestRecord t;
    std::memset(&t, 0, sizeof t);
    t.iSize = FMD_TEST_RECORD_SIZE;
    t.iVersion = FMD_TEST_RECORD_VERSION;
    t.iResult = result;
    // Point 1 falls on 14:05:09 and each further point a minute later, so point 3 is at 14:07:09.
    time_t when = LocalTime(2019, 3, 3, 14, 5, 9) + 60 * (i - 1);
    t.uiTestTime = (uint32_t)when;
    FMDTEST_BrokenDownLocalTime(when, &t.sLocalTime);
    t.uiMemberSize = memberSizeMm;
    std::snprintf(t.acLocation, sizeof t.acLocation, "Leg A%d", i);
    std::snprintf(t.acID, sizeof t.acID, "T%d", i);
    std::snprintf(t.acPosition, sizeof t.acPosition, "Node %d upper", i);
    std::snprintf(t.acNotes, sizeof t.acNotes, "Marine growth removed at point %d", i);
    // The remainders make neighbouring points differ while staying in range: the surface condition
    // runs 2, 3, 4, 1 for points 1 to 4.
    t.iSurfaceCondition = 1 + i % 4;
    t.uiSurfacePreparation = (uint16_t)(i % 8);
    t.iClockPosition = 1 + i % 12;
    t.iMemberType = i % 5;
    t.uiFlags = FMD_TEST_FLAG__COMPLETE | FMD_TEST_FLAG__LOGGED | (inch ? FMD_TEST_FLAG__INCH : 0);
    // The system test is dated one hour before the point.
    t.uiSystemTestTime = (uint32_t)(when - 3600);
    // A point not run keeps its descriptive fields but loses its times and its complete and logged
    // flags; zero cycles makes the loop below store no scans.
    if (result == FMD_RESULT__NOT_RUN) {
        t.uiTestTime = 0;
        std::memset(&t.sLocalTime, 0, sizeof t.sLocalTime);
        t.uiFlags = inch ? FMD_TEST_FLAG__INCH : 0;
        t.uiSystemTestTime = 0;
        cycles = 0;
    }
    static const int gains[] = {34, 40, 46};
    for (int c = 0; c < cycles && c < FMD_TEST_CYCLES; c++) {
        FMDCycleResult &y = t.asCycles[c];
        y.iSize = FMD_CYCLE_RESULT_SIZE;
        y.iMemberSize = (int32_t)memberSizeMm;
        y.iCycleNumber = (int16_t)c;
        y.iGain = (int16_t)gains[c];
        // The echo moves 40 samples further out with each cycle: 300, 340, 380.
        FillAScan(y.aucAScan, 300 + 40 * c, gains[c]);
        // An overridden result keeps the flooded position in its cycles, whereas the record's own
        // position further down stays 0.
        if (result == FMD_RESULT__FLOODED || result == FMD_RESULT__PARTIALLY_FLOODED ||
            result == FMD_RESULT__FLOODED_OVERRIDDEN)
            y.iFloodedPosition = (int32_t)(memberSizeMm * 9 / 10);
    }
    t.iCyclesReceived = cycles;
    // Integer arithmetic: a 762 mm member gives 6858 / 10 = 685 mm.
    if (result == FMD_RESULT__FLOODED || result == FMD_RESULT__PARTIALLY_FLOODED)
        t.uiFloodedPosition = memberSizeMm * 9 / 10;
    if (result == FMD_RESULT__FLOODED_OVERRIDDEN)
        std::snprintf(t.acOverrideReason, sizeof t.acOverrideReason, "%s", "Visual flooding seen by ROV");
    return t;
}

SurveyRecord SampleSurvey()
{
    SurveyRecord s;
    std::memset(&s, 0, sizeof s);
    std::snprintf(s.acFilename, sizeof s.acFilename, "%s", "North Jacket.osf");
    std::snprintf(s.acTitle, sizeof s.acTitle, "%s", "North Jacket Survey");
    std::snprintf(s.acClient, sizeof s.acClient, "%s", "Northern Offshore Ltd");
    std::snprintf(s.acLocation, sizeof s.acLocation, "%s", "Block 21/7, North Sea");
    std::snprintf(s.acAssetReference, sizeof s.acAssetReference, "%s", "NJ-A");
    std::snprintf(s.acSurveyCompany, sizeof s.acSurveyCompany, "%s", "Subsea Inspection Services");
    std::snprintf(s.acStartDate, sizeof s.acStartDate, "%s", "03/03/2019");
    std::snprintf(s.acEndDate, sizeof s.acEndDate, "%s", "05/03/2019");
    std::snprintf(s.acReportNumber, sizeof s.acReportNumber, "%s", "NJ-FMD-0042");
    std::snprintf(s.acSurveyor, sizeof s.acSurveyor, "%s", "J. Smith");
    std::snprintf(s.acNotes, sizeof s.acNotes, "%s", "Annual flooded member survey of the jacket legs and braces.");
    return s;
}

ReportPDFJob *MakeJob(const SurveyRecord &survey, const std::vector<FMDTestRecord> &tests,
                      const std::string &logoPath, int demoMode)
{
    // Allocated with new and returned as a raw pointer; nothing here frees it.
    ReportPDFJob *job = new ReportPDFJob();
    job->survey = survey;
    job->tests = tests;
    // The summary is computed from the same tests the job carries, so the two agree.
    SURVEYS_SummariseTests(tests, 12345, &job->summary);
    job->demoMode = demoMode;
    std::snprintf(job->acLogoPath, sizeof job->acLogoPath, "%s", logoPath.c_str());
    return job;
}

SystemTestRecord SampleSystemTest()
{
    SystemTestRecord r;
    std::memset(&r, 0, sizeof r);
    r.iSize = SYSTEM_TEST_RECORD_SIZE;
    r.iVersion = SYSTEM_TEST_RECORD_VERSION;
    r.iResult = SYSTEMTEST_RESULT__PASSED;
    r.uiTestTime = (uint32_t)LocalTime(2019, 4, 2, 9, 30);
    r.iSerialNumber = 1234;
    r.iPotDiameter = 325;
    r.iGain = 24;
    r.iSignal = 80;
    r.iNoise = 3;
    r.iRingdown = 850;
    // Two 16-bit halves in one word: 4660 in the upper, 17 in the lower.
    r.uiUnitVersion = (4660u << 16) | 17u;
    r.iAScanRange = 400;
    FillAScan(r.aucAScan, 520, 20);
    return r;
}

SystemTestReportJob *MakeCertificateJob(const SystemTestRecord &record, const std::string &logoPath)
{
    SystemTestReportJob *job = new SystemTestReportJob();
    job->record = record;
    std::snprintf(job->acLogoPath, sizeof job->acLogoPath, "%s", logoPath.c_str());
    return job;
}

std::string DefaultLogoPath()
{
    char dir[UTIL_MAX_PATHNAME_LEN] = "";
    UTIL_GetProjectDir(dir, sizeof dir);
    return std::string(dir) + "/Orvane Logo.jpg";
}

std::string Quote(const std::string &path)
{
    std::string out = "'";
    // A single quote cannot be escaped inside single quotes, so each one closes the string, adds
    // an escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : path)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Run(const std::string &commandLine, int *status)
{
    std::string out;
    FILE *p = popen(commandLine.c_str(), "r");
    if (!p) {
        if (status)
            *status = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    // Reads to end of file before pclose, so a command with much output is not left blocked on a
    // full pipe.
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    int rc = pclose(p);
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    // A status of -1 means the shell could not be started or did not exit normally; otherwise it
    // is the exit code.
    return out;
}

std::string PdfText(const std::string &path, int page)
{
    // Page 2 gives " -f 2 -l 2", a range of one page; 0 adds no range and so takes the whole file.
    std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return Run("pdftotext -layout" + pages + " " + Quote(path) + " - 2>/dev/null");
}

std::vector<std::string> PdfTextLines(const std::string &path, int page)
{
    std::istringstream text(PdfText(path, page));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(text, line)) {
        // pdftotext ends pages with a form feed, which would otherwise stick to the first line of
        // the next page. Blank lines are kept as empty strings, so line positions still match the
        // layout.
        size_t from = line.find_first_not_of(" \t\f"), to = line.find_last_not_of(" \t\f\r");
        lines.push_back(from == std::string::npos ? "" : line.substr(from, to - from + 1));
    }
    return lines;
}

int PdfPages(const std::string &path)
{
    std::string info = Run("pdfinfo " + Quote(path) + " 2>/dev/null");
    size_t at = info.find("Pages:");
    // Skips the 6 characters of "Pages:"; atoi passes over the blanks that follow. Without that
    // line the result is -1.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

int PdfFonts(const std::string &path, int *notEmbedded)
{
    std::istringstream lines(Run("pdffonts " + Quote(path) + " 2>/dev/null"));
    // Matched from the end of the row, because font names and types can contain spaces. The three
    // yes/no columns are embedded, subset and unicode, followed by the two numbers of the object
    // ID.
    std::regex columns("\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+[0-9]+\\s+[0-9]+\\s*$");
    std::string line;
    int fonts = 0, missing = 0, lineNo = 0;
    while (std::getline(lines, line)) {
        if (++lineNo <= 2 || line.empty())
            continue; // the heading and its rule
        std::smatch m;
        fonts++;
        // A row that does not fit the pattern counts as not embedded, so an unexpected format
        // cannot pass as embedded.
        if (!std::regex_search(line, m, columns) || m[1].str() != "yes")
            missing++;
    }
    if (notEmbedded)
        *notEmbedded = missing;
    return fonts;
}

int PdfImages(const std::string &path, int *jpegs)
{
    std::istringstream lines(Run("pdfimages -list " + Quote(path) + " 2>/dev/null"));
    std::string line;
    int images = 0, jpeg = 0, lineNo = 0;
    while (std::getline(lines, line)) {
        if (++lineNo <= 2 || line.empty())
            continue;
        images++;
        // The spaces around the word match it as a whole column; the comparison adds 1 or 0.
        jpeg += line.find(" jpeg ") != std::string::npos;
    }
    if (jpegs)
        *jpegs = jpeg;
    return images;
}

std::string PdfPageSize(const std::string &path)
{
    std::string info = Run("pdfinfo " + Quote(path) + " 2>/dev/null");
    size_t at = info.find("Page size:");
    if (at == std::string::npos)
        return "";
    size_t end = info.find('\n', at);
    // 10 is the length of "Page size:". If no newline follows, the count is huge and substr stops
    // at the end of the text.
    std::string line = info.substr(at + 10, end - at - 10);
    size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? "" : line.substr(first);
}

bool ReportSlotFree()
{
    // A result of 0 means the claim succeeded, so it must be released at once or the probe itself
    // would block the next job.
    if (PROGRESSPANEL_ClaimReportJob() != 0)
        return false;
    PROGRESSPANEL_ReleaseReportJob();
    return true;
}

bool WaitForReportJob(double seconds)
{
    // The loop keeps processing events between probes, since a job may need the main thread to
    // finish its window work. With seconds at 0 it returns false without probing.
    double end = UTIL_Timer() + seconds;
    while (UTIL_Timer() < end) {
        if (ReportSlotFree()) {
            // What the job queued for the main thread before it let the slot
            // go (its progress pop-up's discard) is done in this pass.
            UI_ProcessSystemEvents();
            return true;
        }
        UI_ProcessSystemEvents();
        UTIL_Delay(0.005);
    }
    return false;
}

} // namespace reporttest
