// Shared by the report and screenshot tests: sample surveys, tests and system test records
// as a survey crew would have logged them, the report jobs' inputs built from
// them, and the poppler-utils readers that look into a written PDF.
#ifndef ORVFMD_TESTS_REPORTSAMPLES_H
#define ORVFMD_TESTS_REPORTSAMPLES_H

#include "operation/FMDTest.h"
#include "operation/SystemTest.h"
#include "reports/ReportPDF.h"
#include "reports/SystemTestReportDocument.h"
#include "surveys/Surveys.h"

#include <stdint.h>
#include <time.h>

#include <string>
#include <vector>

namespace reporttest {

// A test point at position i (1-based): location "Leg A<i>", ID "T<i>",
// logged at 14:05:09 on 3 March 2019 plus i minutes, with the given result
// and received cycles (gains 34, 40, 46 dB at Normal, Mid, High), each cycle
// an A-scan with a back-wall echo.
FMDTestRecord SampleTest(int i, int result, int cycles = 1, uint32_t memberSizeMm = 762, bool inch = false);

// A survey header "North Jacket Survey" saved as North Jacket.osf.
SurveyRecord SampleSurvey();

// A job over the given tests (summary counted, serial 12345) that uses logoPath.
ReportPDFJob *MakeJob(const SurveyRecord &survey, const std::vector<FMDTestRecord> &tests,
                      const std::string &logoPath, int demoMode = 0);

// A passed system test on unit 1234 at 09:30 on 2 April 2019 (local time),
// pot 325 mm, signal 80 %, noise 3 %, ringdown 850 ns, versions MV 17 FV 4660.
SystemTestRecord SampleSystemTest();
SystemTestReportJob *MakeCertificateJob(const SystemTestRecord &record, const std::string &logoPath);

// A fresh temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    const std::string &path() const { return mPath; }
    std::string file(const std::string &name) const { return mPath + "/" + name; }
    // Names of the files in the folder, sorted.
    std::vector<std::string> names() const;

private:
    std::string mPath;
};

// True when no report job holds the slot (claimed and freed again at once).
bool ReportSlotFree();
// Waits, processing the main thread's events, until the report slot is free
// again and the window work the job queued is done; false when seconds
// passed first.
bool WaitForReportJob(double seconds);

// time_t of a local date and time.
time_t LocalTime(int year, int month, int day, int hour, int minute, int second = 0);

// The default logo shipped beside the test program.
std::string DefaultLogoPath();

// Output of a command line (stdout), and its exit status in *status.
std::string Run(const std::string &commandLine, int *status = nullptr);
// A path quoted for the shell.
std::string Quote(const std::string &path);
// pdftotext of the whole file (or of one page), in layout order.
std::string PdfText(const std::string &path, int page = 0);
// Its lines, each without the spaces around it.
std::vector<std::string> PdfTextLines(const std::string &path, int page = 0);
// pdfinfo's "Pages:" and "Page size:" lines.
int PdfPages(const std::string &path);
// pdffonts: the number of fonts, and in *notEmbedded those not embedded.
int PdfFonts(const std::string &path, int *notEmbedded);
// pdfimages -list: the number of images, and in *jpegs those stored as JPEG.
int PdfImages(const std::string &path, int *jpegs);
std::string PdfPageSize(const std::string &path);

} // namespace reporttest

#endif
