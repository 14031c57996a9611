// The PDF report writer: two report types, the survey report and the system
// test certificate. A report is built in memory by its methods, called in a
// fixed order (below), and laid out and written as one A4 PDF by
// GenerateFile: every page headed by the logo and the header line and footed
// with "Page n of m", fonts embedded, graphs drawn as vectors.
//
// An instance is a small positive handle, never a pointer. An instance is
// used by one thread at a time (a report job's); instances of different jobs
// may live side by side. Texts are UTF-8 (bytes that are not valid UTF-8 are
// read as Windows-1252); "\r", "\n" and "\r\n" are line breaks. Texts are
// always plain text: nothing in them is read as markup.
//
// Call order of a survey report: CreateDocument, AddSurveyDetails,
// AddTestResultSummary, AddTestResults (once per row), RenderMigraDocument
// (ends the table), then CreateNewAScanGroup followed by its AddAScanGraph
// calls (per tested test), AddReportLogoJPG, GenerateFile. A certificate:
// CreateDocument, RenderMigraDocument, AddAScanGraph, AddReportLogoJPG,
// GenerateFile (AddSystemTestDetails may follow CreateDocument, and
// CreateNewAScanGroup with its graphs may follow RenderMigraDocument). A
// call out of this order is refused (DOCWEAVE_ERR_ORDER). AddReportLogoJPG
// may be called again: the last logo read is the one shown.
//
// A group of graphs that runs over a page break has its heading repeated,
// marked " (continued)", at the top of the page it continues on.
//
// GenerateFile writes the whole file to a temporary file beside the target
// and renames it over the target only when it is complete, so a failure
// leaves an existing file as it was and no partial file behind.
//
// Runs on any thread; needs the application object (fonts), no widget.
#ifndef ORVFMD_DOCWEAVE_H
#define ORVFMD_DOCWEAVE_H

#include <stddef.h>
#include <stdint.h>

enum DocWeaveStatus {
    DOCWEAVE_OK = 0,
    DOCWEAVE_ERR_NOT_LOADED = -1,       // DOCWEAVE_Load has not succeeded
    DOCWEAVE_ERR_INVALID_HANDLE = -2,   // no such instance, or one of the other report type
    DOCWEAVE_ERR_INVALID_ARGUMENT = -3, // a null text or path, a bad sample count
    DOCWEAVE_ERR_ORDER = -4,            // a method called out of its order
    DOCWEAVE_ERR_OUT_OF_MEMORY = -5,
    DOCWEAVE_ERR_FONT = -6,             // the report fonts cannot be found
    DOCWEAVE_ERR_LOGO = -7,             // the logo is missing or not a readable JPEG
    DOCWEAVE_ERR_LAYOUT = -8,           // the PDF could not be laid out
    DOCWEAVE_ERR_FILE = -9              // the file could not be written
};

// Samples of one A-scan graph.
#define DOCWEAVE_ASCAN_SAMPLES 640

// Makes the report fonts ready (DejaVu Sans and DejaVu Sans Condensed,
// regular and bold: the system's, else the copies in the program's folder
// "fonts"). 0 when they are there
// (also when already loaded), DOCWEAVE_ERR_FONT otherwise.
int DOCWEAVE_Load(void);
// Forgets the load; the next report loads again. Returns 0.
int DOCWEAVE_Unload(void);

// A new, empty instance into *instance (0 on failure). 0 or a DOCWEAVE_ERR_*.
int DOCWEAVE_SurveyReport_New(int *instance);
int DOCWEAVE_SystemTestCertificate_New(int *instance);
// Frees an instance of either type. 0, or DOCWEAVE_ERR_INVALID_HANDLE.
int DOCWEAVE_Release(int instance);
// Instances alive (tests: every run releases its own).
int DOCWEAVE_InstanceCount(void);

// Text of a DOCWEAVE_* status (never null).
const char *DOCWEAVE_GetErrorString(int status);

// ---------------------------------------------------------------- survey report
// Every method returns 0 or a DOCWEAVE_ERR_* code.

int DOCWEAVE_SurveyReport_CreateDocument(int instance, const char *title, const char *reportNumber,
                                         const char *headerLine);

int DOCWEAVE_SurveyReport_AddSurveyDetails(int instance, const char *title, const char *client,
                                           const char *location, const char *assetReference,
                                           const char *surveyCompany, const char *startDate, const char *endDate,
                                           const char *reportNumber, const char *surveyor, const char *notes,
                                           int32_t numberOfTests);

// text1 and text2 are not shown when empty; then the instrument, its serial
// number and the counts (the first count, reserved, is not shown).
int DOCWEAVE_SurveyReport_AddTestResultSummary(int instance, const char *text1, const char *text2,
                                               const char *modelName, const char *serialNumber, int32_t reserved,
                                               int32_t tests, int32_t flooded, int32_t overridden,
                                               int32_t partiallyFlooded, int32_t dry, int32_t obstructed);

// One row of the results table. memberType: 0 horizontal, 1 vertical,
// 2 diagonal, 3 horizontal-diagonal, 4 vertical-diagonal (shown as a
// pictogram; other codes as the number). empty1, empty2 and rowOption are
// kept, not shown. flooded marks the result, overridden marks it as the
// operator's.
int DOCWEAVE_SurveyReport_AddTestResults(int instance, const char *dateTime, const char *location, const char *id,
                                         const char *memberSize, const char *result, int32_t memberType,
                                         const char *position, const char *empty1, const char *surfaceCondition,
                                         const char *surfacePreparation, const char *empty2, const char *notes,
                                         const char *systemTestTime, int32_t testNumber, int32_t inch,
                                         int32_t rowOption, int32_t flooded, int32_t overridden);

// Ends the results table; the A-scan groups follow.
int DOCWEAVE_SurveyReport_RenderMigraDocument(int instance);

int DOCWEAVE_SurveyReport_CreateNewAScanGroup(int instance, const char *location, const char *id,
                                              int32_t testNumber);

// One graph in the group last created: samples (count DOCWEAVE_ASCAN_SAMPLES,
// 0..255) spread over 0..horizontalRange, in inches when inch is non-zero
// (else mm); a red marker at floodedPosition when it lies inside the range
// and above 0.
int DOCWEAVE_SurveyReport_AddAScanGraph(int instance, int32_t testNumber, const char *title, double horizontalRange,
                                        double floodedPosition, int32_t inch, const int32_t *samples,
                                        int32_t sampleCount);

// The logo of every page: a JPEG file, read at once.
int DOCWEAVE_SurveyReport_AddReportLogoJPG(int instance, const char *path);

// Lays out and writes the document to path. option is kept, not used.
int DOCWEAVE_SurveyReport_GenerateFile(int instance, const char *path, int32_t option);

// ---------------------------------------------------------------- certificate

// The eleven fields: document title, program version, serial number, unit
// versions, date and time, pot, result, remarks, signal, noise, ringdown.
int DOCWEAVE_SystemTestCertificate_CreateDocument(int instance, const char *title, const char *version,
                                                  const char *serialNumber, const char *unitVersions,
                                                  const char *dateTime, const char *pot, const char *result,
                                                  const char *remarks, const char *signal, const char *noise,
                                                  const char *ringdown);

// The ten details (every field but the title, in CreateDocument's order),
// in place of those CreateDocument gave. document is an opaque handle that
// this writer does not use (null is fine). After CreateDocument, before
// GenerateFile.
int DOCWEAVE_SystemTestCertificate_AddSystemTestDetails(int instance, void *document, const char *version,
                                                        const char *serialNumber, const char *unitVersions,
                                                        const char *dateTime, const char *pot, const char *result,
                                                        const char *remarks, const char *signal, const char *noise,
                                                        const char *ringdown);

int DOCWEAVE_SystemTestCertificate_RenderMigraDocument(int instance);

// The test's A-scan with a red marker at the pot diameter (mm, or inches
// when inch is non-zero). Without CreateNewAScanGroup a certificate carries
// this one graph; after it, the graph joins the group last started.
int DOCWEAVE_SystemTestCertificate_AddAScanGraph(int instance, const char *title, double horizontalRange,
                                                 double potDiameter, int32_t inch, const int32_t *samples,
                                                 int32_t sampleCount);

// Starts a new group of graphs: the graphs added after it are laid out
// under the heading "A-Scan Group n" (n counts the certificate's groups,
// its own A-scan being the first). A group without a graph is not shown.
// After RenderMigraDocument.
int DOCWEAVE_SystemTestCertificate_CreateNewAScanGroup(int instance);

int DOCWEAVE_SystemTestCertificate_AddReportLogoJPG(int instance, const char *path);

int DOCWEAVE_SystemTestCertificate_GenerateFile(int instance, const char *path, int32_t option);

#endif
