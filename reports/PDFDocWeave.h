// The bridge between the two PDF report modules and the PDF writer
// (platform/docweave): one function per method of the report types
// SurveyReport and SystemTestCertificate, each taking the instance, the
// method's parameters in order (an A-scan as the pointer and the element
// count), an out return value and an out exception.
//
// Every function returns the status of the call: 0 on success, negative on
// failure (a DOCWEAVE_ERR_* code, whose text DOCWEAVE_GetErrorString gives).
// The return value gets the same status, and the exception gets the status
// of a failed call (0 when it succeeded); either out argument may be null.
//
// For tests a stand-in can take the place of the report types: every call,
// with its arguments, is then handed to it and its answer is the call's
// status; nothing reaches the PDF writer unless the stand-in answers
// PDFDOCWEAVE_PASS_ON, which lets the call go on to the writer.
//
// Called from the report jobs' threads; one job at a time uses an instance.
#ifndef ORVFMD_PDFDOCWEAVE_H
#define ORVFMD_PDFDOCWEAVE_H

#include <stddef.h>
#include <stdint.h>

typedef int DocWeaveHandle;    // an instance; 0 for none
typedef int DocWeaveException; // 0, or the status of the call that failed

// Type names the stand-in sees.
#define PDFDOCWEAVE_TYPE_MODULE "DocWeave"
#define PDFDOCWEAVE_TYPE_SURVEY_REPORT "DocWeave.SurveyReport"
#define PDFDOCWEAVE_TYPE_CERTIFICATE "DocWeave.SystemTestCertificate"

// Loads the writer (its fonts) once; 0 when loaded, also when it was already.
int Initialize_DocWeave(void);
// Unloads it; 0.
int Close_DocWeave(void);

// A fresh instance into *instance, which is cleared first (so a failed
// creation leaves 0). exception may be null.
int DocWeave_SurveyReport__Create(DocWeaveHandle *instance, DocWeaveException *exception);
int DocWeave_SystemTestCertificate__Create(DocWeaveHandle *instance, DocWeaveException *exception);
// Releases the instance of either type and clears *instance; 0 also when
// *instance was already 0.
int DocWeave_ReleaseInstance(DocWeaveHandle *instance);

// ---- DocWeave.SurveyReport

int DocWeave_SurveyReport_CreateDocument(DocWeaveHandle instance, const char *title, const char *reportNumber,
                                         const char *headerLine, int32_t *returnValue,
                                         DocWeaveException *exception);
int DocWeave_SurveyReport_AddSurveyDetails(DocWeaveHandle instance, const char *title, const char *client,
                                           const char *location, const char *assetReference,
                                           const char *surveyCompany, const char *startDate, const char *endDate,
                                           const char *reportNumber, const char *surveyor, const char *notes,
                                           int32_t numberOfTests, int32_t *returnValue,
                                           DocWeaveException *exception);
int DocWeave_SurveyReport_AddTestResultSummary(DocWeaveHandle instance, const char *text1, const char *text2,
                                               const char *modelName, const char *serialNumber, int32_t reserved,
                                               int32_t tests, int32_t flooded, int32_t overridden,
                                               int32_t partiallyFlooded, int32_t dry, int32_t obstructed,
                                               int32_t *returnValue, DocWeaveException *exception);
int DocWeave_SurveyReport_AddTestResults(DocWeaveHandle instance, const char *dateTime, const char *location,
                                         const char *id, const char *memberSize, const char *result,
                                         int32_t memberType, const char *position, const char *empty1,
                                         const char *surfaceCondition, const char *surfacePreparation,
                                         const char *empty2, const char *notes, const char *systemTestTime,
                                         int32_t testNumber, int32_t inch, int32_t rowOption, int32_t flooded,
                                         int32_t overridden, int32_t *returnValue, DocWeaveException *exception);
int DocWeave_SurveyReport_RenderMigraDocument(DocWeaveHandle instance, int32_t *returnValue,
                                              DocWeaveException *exception);
int DocWeave_SurveyReport_CreateNewAScanGroup(DocWeaveHandle instance, const char *location, const char *id,
                                              int32_t testNumber, int32_t *returnValue,
                                              DocWeaveException *exception);
int DocWeave_SurveyReport_AddAScanGraph(DocWeaveHandle instance, int32_t testNumber, const char *title,
                                        double horizontalRange, double floodedPosition, int32_t inch,
                                        const int32_t *samples, int32_t sampleCount, int32_t *returnValue,
                                        DocWeaveException *exception);
int DocWeave_SurveyReport_AddReportLogoJPG(DocWeaveHandle instance, const char *path, int32_t *returnValue,
                                           DocWeaveException *exception);
int DocWeave_SurveyReport_GenerateFile(DocWeaveHandle instance, const char *path, int32_t option,
                                       int32_t *returnValue, DocWeaveException *exception);

// ---- DocWeave.SystemTestCertificate

int DocWeave_SystemTestCertificate_CreateDocument(DocWeaveHandle instance, const char *title, const char *version,
                                                  const char *serialNumber, const char *unitVersions,
                                                  const char *dateTime, const char *pot, const char *result,
                                                  const char *remarks, const char *signal, const char *noise,
                                                  const char *ringdown, int32_t *returnValue,
                                                  DocWeaveException *exception);
int DocWeave_SystemTestCertificate_RenderMigraDocument(DocWeaveHandle instance, int32_t *returnValue,
                                                       DocWeaveException *exception);
int DocWeave_SystemTestCertificate_AddAScanGraph(DocWeaveHandle instance, const char *title,
                                                 double horizontalRange, double potDiameter, int32_t inch,
                                                 const int32_t *samples, int32_t sampleCount, int32_t *returnValue,
                                                 DocWeaveException *exception);
int DocWeave_SystemTestCertificate_AddReportLogoJPG(DocWeaveHandle instance, const char *path,
                                                    int32_t *returnValue, DocWeaveException *exception);
int DocWeave_SystemTestCertificate_GenerateFile(DocWeaveHandle instance, const char *path, int32_t option,
                                                int32_t *returnValue, DocWeaveException *exception);
// The two below complete the certificate type's methods; the program does
// not call them.
// The ten details after the title. document is an opaque handle of a
// document object, passed on and not used by the writer (may be null).
int DocWeave_SystemTestCertificate_AddSystemTestDetails(DocWeaveHandle instance, void *document,
                                                        const char *version, const char *serialNumber,
                                                        const char *unitVersions, const char *dateTime,
                                                        const char *pot, const char *result, const char *remarks,
                                                        const char *signal, const char *noise, const char *ringdown,
                                                        int32_t *returnValue, DocWeaveException *exception);
// Starts a new group of graphs: the graphs added after it form the group.
int DocWeave_SystemTestCertificate_CreateNewAScanGroup(DocWeaveHandle instance, int32_t *returnValue,
                                                       DocWeaveException *exception);

// Text of a status (never null).
const char *PDFDOCWEAVE_GetErrorString(int status);

// ---- stand-in (tests)

enum DocWeaveArgKind {
    DOCWEAVE_ARG_STRING = 1,
    DOCWEAVE_ARG_INT32 = 2,
    DOCWEAVE_ARG_DOUBLE = 3,
    DOCWEAVE_ARG_INT32_ARRAY = 4,
    DOCWEAVE_ARG_OBJECT = 5
};

struct DocWeaveArg {
    int kind;               // DocWeaveArgKind
    const char *text;       // String (may be null)
    int32_t value;          // Int32; the element count of an Int32 array
    double number;          // Double
    const int32_t *array;   // Int32 array (may be null)
    const void *object;     // object handle (may be null)
};

// One call: the type ("DocWeave" for the module's own calls), the method
// ("Initialize", "Close", "Create", "Release" or the method's name), the
// instance (0 for the module's calls and Create) and the arguments in order.
// Valid during the call only.
struct DocWeaveCall {
    const char *typeName;
    const char *method;
    DocWeaveHandle instance;
    int argCount;
    const DocWeaveArg *args;
};

// A stand-in's answer that hands the call on to the PDF writer.
#define PDFDOCWEAVE_PASS_ON 1

typedef int (*DocWeaveStandInPtr)(const DocWeaveCall *call, void *standInData);

// Sets (null: removes) the stand-in. Set it before a job starts; it returns
// only when the stand-in it replaced runs on no other thread (made inside a
// hook call, see platform/threads/HookSlot.h).
void PDFDOCWEAVE_SetStandIn(DocWeaveStandInPtr standIn, void *standInData);

#endif
