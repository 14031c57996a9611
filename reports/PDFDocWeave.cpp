#include "reports/PDFDocWeave.h"

#include "platform/docweave/DocWeave.h"
#include "platform/threads/HookSlot.h"

#include <atomic>
#include <initializer_list>

// Tests set it from the main thread while a report job may call it.
static HookSlot *standInSlot()
{
    // Made on first use, which is thread-safe for a local static, so the setter and a report job
    // reach the same slot whichever comes first.
    static HookSlot *slot = HOOKSLOT_New();
    return slot;
}
// Instances the stand-in hands out: numbered apart from the writer's own.
static std::atomic<int> gNextStandInInstance{1000000};

void PDFDOCWEAVE_SetStandIn(DocWeaveStandInPtr standIn, void *standInData)
{
    // The slot stores one general function type. Invoke must cast back to exactly
    // DocWeaveStandInPtr before calling, as calling through any other type is undefined.
    HOOKSLOT_Set(standInSlot(), reinterpret_cast<HookFunctionPtr>(standIn), standInData);
}

// S, I, D, A and O each build one tagged value for the list that Invoke takes. The fields are
// filled by position: tag, text, integer, double, array, object. Fields that a tag does not use
// are zero or null, so a reader must look at the tag first. A null text stays null here.
static DocWeaveArg S(const char *text)
{
    return {DOCWEAVE_ARG_STRING, text, 0, 0.0, nullptr, nullptr};
}

static DocWeaveArg I(int32_t value)
{
    return {DOCWEAVE_ARG_INT32, nullptr, value, 0.0, nullptr, nullptr};
}

static DocWeaveArg D(double number)
{
    return {DOCWEAVE_ARG_DOUBLE, nullptr, 0, number, nullptr, nullptr};
}

// Uses two fields: the integer holds the element count and the array field the pointer. A list of
// 3 samples arrives as count 3 plus the pointer; nothing here checks that they match.
static DocWeaveArg A(const int32_t *array, int32_t count)
{
    return {DOCWEAVE_ARG_INT32_ARRAY, nullptr, count, 0.0, array, nullptr};
}

static DocWeaveArg O(const void *object)
{
    return {DOCWEAVE_ARG_OBJECT, nullptr, 0, 0.0, nullptr, object};
}

// Hands the call to the stand-in when one is set, else runs it on the
// writer, and fills the out arguments from its status.
template <typename Real>
static int Invoke(const char *typeName, const char *method, DocWeaveHandle instance,
                  std::initializer_list<DocWeaveArg> args, int32_t *returnValue, DocWeaveException *exception,
                  Real real)
{
    // Cleared before the call, so neither out argument shows a result of an earlier call while
    // this one runs. Both may be null.
    if (exception)
        *exception = 0;
    if (returnValue)
        *returnValue = 0;
    int status = PDFDOCWEAVE_PASS_ON;
    {
        HookSlotCall standIn(standInSlot());
        if (standIn) {
            DocWeaveCall call = {typeName, method, instance, (int)args.size(), args.begin()};
            status = standIn.function<DocWeaveStandInPtr>()(&call, standIn.data());
        }
    }
    // Runs after the block has ended the hook call, so the slot is not held while the writer
    // works. The lambda is called here or not at all, and never after Invoke returns, which is why
    // the wrappers can capture by reference.
    if (status == PDFDOCWEAVE_PASS_ON)
        status = real();
    if (returnValue)
        *returnValue = status;
    // The return value receives every status, the exception only negative ones. Status 3 gives
    // return value 3 and exception 0; status -2 puts -2 in both. The function result is the status
    // in either case.
    if (exception && status < 0)
        *exception = status;
    return status;
}

int Initialize_DocWeave(void)
{
    return Invoke(PDFDOCWEAVE_TYPE_MODULE, "Initialize", 0, {}, nullptr, nullptr, [] { return DOCWEAVE_Load(); });
}

int Close_DocWeave(void)
{
    return Invoke(PDFDOCWEAVE_TYPE_MODULE, "Close", 0, {}, nullptr, nullptr, [] { return DOCWEAVE_Unload(); });
}

// Common part of the two Create functions, which differ in type name and make function only. The
// handle is 0 unless the call succeeds, so a caller can pass it to DocWeave_ReleaseInstance after
// a failure too.
static int Create(const char *typeName, int (*make)(int *), DocWeaveHandle *instance, DocWeaveException *exception)
{
    // Needed here although Invoke clears it as well: with a null instance the function returns
    // before Invoke is reached. That refusal shows in the returned status alone.
    if (exception)
        *exception = 0;
    if (!instance)
        return DOCWEAVE_ERR_INVALID_ARGUMENT;
    *instance = 0;
    int made = 0;
    bool passedOn = false;
    // The status alone does not tell who answered, so the lambda records that the writer was
    // reached. Only then does made hold a real handle.
    int status = Invoke(typeName, "Create", 0, {}, nullptr, exception, [&] {
        passedOn = true;
        return make(&made);
    });
    if (status >= 0)
        *instance = passedOn ? made : gNextStandInInstance++;
    return status;
}

int DocWeave_SurveyReport__Create(DocWeaveHandle *instance, DocWeaveException *exception)
{
    return Create(PDFDOCWEAVE_TYPE_SURVEY_REPORT, DOCWEAVE_SurveyReport_New, instance, exception);
}

int DocWeave_SystemTestCertificate__Create(DocWeaveHandle *instance, DocWeaveException *exception)
{
    return Create(PDFDOCWEAVE_TYPE_CERTIFICATE, DOCWEAVE_SystemTestCertificate_New, instance, exception);
}

int DocWeave_ReleaseInstance(DocWeaveHandle *instance)
{
    if (!instance)
        return DOCWEAVE_ERR_INVALID_ARGUMENT;
    // Releasing 0 succeeds without any call, so a second release through the same variable does
    // nothing.
    if (*instance == 0)
        return DOCWEAVE_OK;
    DocWeaveHandle handle = *instance;
    *instance = 0;
    return Invoke(PDFDOCWEAVE_TYPE_MODULE, "Release", handle, {}, nullptr, nullptr,
                  [handle] { return DOCWEAVE_Release(handle); });
}

const char *PDFDOCWEAVE_GetErrorString(int status)
{
    return DOCWEAVE_GetErrorString(status);
}

// ---------------------------------------------------------------- survey report

#define SR PDFDOCWEAVE_TYPE_SURVEY_REPORT

int DocWeave_SurveyReport_CreateDocument(DocWeaveHandle instance, const char *title, const char *reportNumber,
                                         const char *headerLine, int32_t *returnValue,
                                         DocWeaveException *exception)
{
    return Invoke(SR, "CreateDocument", instance, {S(title), S(reportNumber), S(headerLine)}, returnValue,
                  exception,
                  [&] { return DOCWEAVE_SurveyReport_CreateDocument(instance, title, reportNumber, headerLine); });
}

int DocWeave_SurveyReport_AddSurveyDetails(DocWeaveHandle instance, const char *title, const char *client,
                                           const char *location, const char *assetReference,
                                           const char *surveyCompany, const char *startDate, const char *endDate,
                                           const char *reportNumber, const char *surveyor, const char *notes,
                                           int32_t numberOfTests, int32_t *returnValue,
                                           DocWeaveException *exception)
{
    // Ten texts at index 0 to 9, then the number of tests at 10. The dates are texts too and pass
    // through as the caller formatted them.
    return Invoke(SR, "AddSurveyDetails", instance,
                  {S(title), S(client), S(location), S(assetReference), S(surveyCompany), S(startDate), S(endDate),
                   S(reportNumber), S(surveyor), S(notes), I(numberOfTests)},
                  returnValue, exception, [&] {
                      return DOCWEAVE_SurveyReport_AddSurveyDetails(instance, title, client, location,
                                                                    assetReference, surveyCompany, startDate,
                                                                    endDate, reportNumber, surveyor, notes,
                                                                    numberOfTests);
                  });
}

int DocWeave_SurveyReport_AddTestResultSummary(DocWeaveHandle instance, const char *text1, const char *text2,
                                               const char *modelName, const char *serialNumber, int32_t reserved,
                                               int32_t tests, int32_t flooded, int32_t overridden,
                                               int32_t partiallyFlooded, int32_t dry, int32_t obstructed,
                                               int32_t *returnValue, DocWeaveException *exception)
{
    // Four texts come first, then seven integers from index 4 on: reserved is 4, tests 5 and
    // obstructed 10. Since the integers share one type, swapping two of them compiles without a
    // warning. The counts are not checked against each other here.
    return Invoke(SR, "AddTestResultSummary", instance,
                  {S(text1), S(text2), S(modelName), S(serialNumber), I(reserved), I(tests), I(flooded),
                   I(overridden), I(partiallyFlooded), I(dry), I(obstructed)},
                  returnValue, exception, [&] {
                      return DOCWEAVE_SurveyReport_AddTestResultSummary(instance, text1, text2, modelName,
                                                                        serialNumber, reserved, tests, flooded,
                                                                        overridden, partiallyFlooded, dry,
                                                                        obstructed);
                  });
}

int DocWeave_SurveyReport_AddTestResults(DocWeaveHandle instance, const char *dateTime, const char *location,
                                         const char *id, const char *memberSize, const char *result,
                                         int32_t memberType, const char *position, const char *empty1,
                                         const char *surfaceCondition, const char *surfacePreparation,
                                         const char *empty2, const char *notes, const char *systemTestTime,
                                         int32_t testNumber, int32_t inch, int32_t rowOption, int32_t flooded,
                                         int32_t overridden, int32_t *returnValue, DocWeaveException *exception)
{
    // Eighteen values. empty1 and empty2 hold index 7 and 10 and are passed on as given; leaving
    // them out would move all later values, such as testNumber at 13 and overridden at 17.
    return Invoke(SR, "AddTestResults", instance,
                  {S(dateTime), S(location), S(id), S(memberSize), S(result), I(memberType), S(position),
                   S(empty1), S(surfaceCondition), S(surfacePreparation), S(empty2), S(notes), S(systemTestTime),
                   I(testNumber), I(inch), I(rowOption), I(flooded), I(overridden)},
                  returnValue, exception, [&] {
                      return DOCWEAVE_SurveyReport_AddTestResults(
                          instance, dateTime, location, id, memberSize, result, memberType, position, empty1,
                          surfaceCondition, surfacePreparation, empty2, notes, systemTestTime, testNumber, inch,
                          rowOption, flooded, overridden);
                  });
}

int DocWeave_SurveyReport_RenderMigraDocument(DocWeaveHandle instance, int32_t *returnValue,
                                              DocWeaveException *exception)
{
    return Invoke(SR, "RenderMigraDocument", instance, {}, returnValue, exception,
                  [&] { return DOCWEAVE_SurveyReport_RenderMigraDocument(instance); });
}

int DocWeave_SurveyReport_CreateNewAScanGroup(DocWeaveHandle instance, const char *location, const char *id,
                                              int32_t testNumber, int32_t *returnValue,
                                              DocWeaveException *exception)
{
    // The group is known by location, id and test number, in that order; the certificate's
    // function of the same name takes no values at all.
    return Invoke(SR, "CreateNewAScanGroup", instance, {S(location), S(id), I(testNumber)}, returnValue, exception,
                  [&] { return DOCWEAVE_SurveyReport_CreateNewAScanGroup(instance, location, id, testNumber); });
}

int DocWeave_SurveyReport_AddAScanGraph(DocWeaveHandle instance, int32_t testNumber, const char *title,
                                        double horizontalRange, double floodedPosition, int32_t inch,
                                        const int32_t *samples, int32_t sampleCount, int32_t *returnValue,
                                        DocWeaveException *exception)
{
    // The samples and their count share one array value, so seven parameters make six list
    // entries, with the array at index 5. The writer gets pointer and count separately.
    return Invoke(SR, "AddAScanGraph", instance,
                  {I(testNumber), S(title), D(horizontalRange), D(floodedPosition), I(inch), A(samples, sampleCount)},
                  returnValue, exception, [&] {
                      return DOCWEAVE_SurveyReport_AddAScanGraph(instance, testNumber, title, horizontalRange,
                                                                 floodedPosition, inch, samples, sampleCount);
                  });
}

int DocWeave_SurveyReport_AddReportLogoJPG(DocWeaveHandle instance, const char *path, int32_t *returnValue,
                                           DocWeaveException *exception)
{
    // Only the path text is passed. Whether the picture exists or can be read is not checked in
    // this layer, so a problem can show only in the status.
    return Invoke(SR, "AddReportLogoJPG", instance, {S(path)}, returnValue, exception,
                  [&] { return DOCWEAVE_SurveyReport_AddReportLogoJPG(instance, path); });
}

int DocWeave_SurveyReport_GenerateFile(DocWeaveHandle instance, const char *path, int32_t option,
                                       int32_t *returnValue, DocWeaveException *exception)
{
    return Invoke(SR, "GenerateFile", instance, {S(path), I(option)}, returnValue, exception,
                  [&] { return DOCWEAVE_SurveyReport_GenerateFile(instance, path, option); });
}

#undef SR

// ---------------------------------------------------------------- certificate

#define SC PDFDOCWEAVE_TYPE_CERTIFICATE

int DocWeave_SystemTestCertificate_CreateDocument(DocWeaveHandle instance, const char *title, const char *version,
                                                  const char *serialNumber, const char *unitVersions,
                                                  const char *dateTime, const char *pot, const char *result,
                                                  const char *remarks, const char *signal, const char *noise,
                                                  const char *ringdown, int32_t *returnValue,
                                                  DocWeaveException *exception)
{
    // Eleven values, all texts. Signal, noise and ringdown are texts as well, so the caller
    // decides on their digits and units before the call.
    return Invoke(SC, "CreateDocument", instance,
                  {S(title), S(version), S(serialNumber), S(unitVersions), S(dateTime), S(pot), S(result),
                   S(remarks), S(signal), S(noise), S(ringdown)},
                  returnValue, exception, [&] {
                      return DOCWEAVE_SystemTestCertificate_CreateDocument(instance, title, version, serialNumber,
                                                                           unitVersions, dateTime, pot, result,
                                                                           remarks, signal, noise, ringdown);
                  });
}

int DocWeave_SystemTestCertificate_RenderMigraDocument(DocWeaveHandle instance, int32_t *returnValue,
                                                       DocWeaveException *exception)
{
    return Invoke(SC, "RenderMigraDocument", instance, {}, returnValue, exception,
                  [&] { return DOCWEAVE_SystemTestCertificate_RenderMigraDocument(instance); });
}

int DocWeave_SystemTestCertificate_AddAScanGraph(DocWeaveHandle instance, const char *title,
                                                 double horizontalRange, double potDiameter, int32_t inch,
                                                 const int32_t *samples, int32_t sampleCount, int32_t *returnValue,
                                                 DocWeaveException *exception)
{
    return Invoke(SC, "AddAScanGraph", instance,
                  {S(title), D(horizontalRange), D(potDiameter), I(inch), A(samples, sampleCount)}, returnValue,
                  exception, [&] {
                      return DOCWEAVE_SystemTestCertificate_AddAScanGraph(instance, title, horizontalRange,
                                                                          potDiameter, inch, samples, sampleCount);
                  });
}

int DocWeave_SystemTestCertificate_AddReportLogoJPG(DocWeaveHandle instance, const char *path,
                                                    int32_t *returnValue, DocWeaveException *exception)
{
    // Same single path argument as for the survey report; only the type name in the record tells
    // the two apart.
    return Invoke(SC, "AddReportLogoJPG", instance, {S(path)}, returnValue, exception,
                  [&] { return DOCWEAVE_SystemTestCertificate_AddReportLogoJPG(instance, path); });
}

int DocWeave_SystemTestCertificate_GenerateFile(DocWeaveHandle instance, const char *path, int32_t option,
                                                int32_t *returnValue, DocWeaveException *exception)
{
    return Invoke(SC, "GenerateFile", instance, {S(path), I(option)}, returnValue, exception,
                  [&] { return DOCWEAVE_SystemTestCertificate_GenerateFile(instance, path, option); });
}

int DocWeave_SystemTestCertificate_AddSystemTestDetails(DocWeaveHandle instance, void *document,
                                                        const char *version, const char *serialNumber,
                                                        const char *unitVersions, const char *dateTime,
                                                        const char *pot, const char *result, const char *remarks,
                                                        const char *signal, const char *noise, const char *ringdown,
                                                        int32_t *returnValue, DocWeaveException *exception)
{
    // The document pointer takes index 0, where CreateDocument has the title. The ten texts after
    // it, version to ringdown at index 1 to 10, have the same order in both calls, so code reading
    // them can be shared if it leaves out the first entry.
    return Invoke(SC, "AddSystemTestDetails", instance,
                  {O(document), S(version), S(serialNumber), S(unitVersions), S(dateTime), S(pot), S(result),
                   S(remarks), S(signal), S(noise), S(ringdown)},
                  returnValue, exception, [&] {
                      return DOCWEAVE_SystemTestCertificate_AddSystemTestDetails(
                          instance, document, version, serialNumber, unitVersions, dateTime, pot, result, remarks,
                          signal, noise, ringdown);
                  });
}

int DocWeave_SystemTestCertificate_CreateNewAScanGroup(DocWeaveHandle instance, int32_t *returnValue,
                                                       DocWeaveException *exception)
{
    return Invoke(SC, "CreateNewAScanGroup", instance, {}, returnValue, exception,
                  [&] { return DOCWEAVE_SystemTestCertificate_CreateNewAScanGroup(instance); });
}

#undef SC
