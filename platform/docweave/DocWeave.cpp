// The report types' methods: each checks its instance and its place in the
// call order and stores what it is given; GenerateFile hands the document to
// the layout (DocWeaveLayout.cpp) and writes the result atomically.
#include "platform/docweave/DocWeave.h"

#include "platform/docweave/DocWeaveInternal.h"
#include "platform/ui/UIInternal.h"
#include "platform/utility/Utility.h"

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>

#include <map>
#include <memory>
#include <mutex>
#include <new>

using docweave::Document;

namespace {

// Also guards the instance counter. It is not recursive, so code that holds it must not call a
// function that locks it again.
std::mutex gMutex; // the instance table and the load flag
// Documents are held by pointer, so a document keeps its address while other instances are added
// or released. generate() depends on this when it works on one without the lock.
std::map<int, std::unique_ptr<Document>> gInstances;
// Counting starts at 1, which leaves 0 free to mean "no instance".
int gNextInstance = 1;
bool gLoaded = false;

// The regular and bold faces of these two families are what the four font files supply.
const char *const kFontFamilies[] = {"DejaVu Sans", "DejaVu Sans Condensed"};
const char *const kFontFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansCondensed.ttf",
                                  "DejaVuSansCondensed-Bold.ttf"};

// The largest logo kept, in pixels: far above what a header needs at print
// resolution, and a bound on what a huge image may cost.
const int kLogoMaxWidth = 1600;
const int kLogoMaxHeight = 600;

// Both families must be there with a bold style; a family with only its regular face counts as
// missing.
bool fontsPresent()
{
    QStringList families = QFontDatabase::families();
    for (const char *family : kFontFamilies) {
        QString name = QString::fromLatin1(family);
        if (!families.contains(name) || !QFontDatabase::styles(name).contains(QStringLiteral("Bold")))
            return false;
    }
    return true;
}

// The document of instance when it is of type; null otherwise. Caller holds gMutex.
Document *find(int instance, int type)
{
    auto it = gInstances.find(instance);
    // A handle of the other report type is treated like an unknown one, so a certificate passed to
    // a survey report function gives DOCWEAVE_ERR_INVALID_HANDLE.
    if (it == gInstances.end() || it->second->type != type)
        return nullptr;
    return it->second.get();
}

// Creates an empty document of the given type and enters it in the table. The caller's handle is
// set to 0 before the other checks, so after a failure status it does not hold a stale number. The
// load flag is tested under the same lock that adds the entry, so an unload cannot slip in
// between.
int newInstance(int type, int *instance)
{
    if (!instance)
        return DOCWEAVE_ERR_INVALID_ARGUMENT;
    *instance = 0;
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gLoaded)
        return DOCWEAVE_ERR_NOT_LOADED;
    std::unique_ptr<Document> document(new (std::nothrow) Document);
    if (!document)
        return DOCWEAVE_ERR_OUT_OF_MEMORY;
    document->type = type;
    // Numbers are not handed out again after a release, so an old handle does not come to mean a
    // newer document.
    int id = gNextInstance++;
    gInstances[id] = std::move(document);
    *instance = id;
    return DOCWEAVE_OK;
}

// Runs action on the document while the table is locked. An instance is
// used by one job at a time, so the lock only guards the table itself.
template <typename Action> int withDocument(int instance, int type, Action action)
{
    // Held until action returns. The action must therefore not call a DOCWEAVE function that
    // locks, or the thread would block on itself.
    std::lock_guard<std::mutex> lock(gMutex);
    Document *document = find(instance, type);
    if (!document)
        return DOCWEAVE_ERR_INVALID_HANDLE;
    // Running out of memory becomes a status here instead of leaving the interface as an
    // exception. The actions that advance the stage do so after storing their texts, so a failed
    // step leaves the stage as it was and can be repeated.
    try {
        return action(*document);
    } catch (const std::bad_alloc &) {
        return DOCWEAVE_ERR_OUT_OF_MEMORY;
    }
}

// Only null is refused; an empty string counts as given.
bool allGiven(std::initializer_list<const char *> texts)
{
    for (const char *t : texts)
        if (!t)
            return false;
    return true;
}

// Stores the samples as bytes, limiting each to 0..255: -5 becomes 0, 128 stays and 300 becomes
// 255. The count must match DOCWEAVE_ASCAN_SAMPLES exactly, so a shorter or longer trace is
// refused, not padded or cut.
int takeSamples(const int32_t *samples, int32_t count, std::vector<uint8_t> *out)
{
    if (!samples || count != DOCWEAVE_ASCAN_SAMPLES)
        return DOCWEAVE_ERR_INVALID_ARGUMENT;
    out->resize(DOCWEAVE_ASCAN_SAMPLES);
    for (int i = 0; i < DOCWEAVE_ASCAN_SAMPLES; i++)
        (*out)[(size_t)i] = (uint8_t)(samples[i] < 0 ? 0 : samples[i] > 255 ? 255 : samples[i]);
    return DOCWEAVE_OK;
}

bool finiteNumber(double v)
{
    // NaN does not equal itself, and infinity minus infinity is NaN, so both fail while ordinary
    // numbers pass.
    return v == v && v - v == 0.0;
}

// Reads a JPEG logo, scaled down when it is larger than a header needs.
int readLogo(const char *path, QImage *out)
{
    if (!path || !*path)
        return DOCWEAVE_ERR_LOGO;
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return DOCWEAVE_ERR_LOGO;
    QByteArray bytes = file.readAll();
    // A JPEG starts with the SOI marker and the first segment's marker.
    if (bytes.size() < 4 || (uint8_t)bytes[0] != 0xFF || (uint8_t)bytes[1] != 0xD8 || (uint8_t)bytes[2] != 0xFF)
        return DOCWEAVE_ERR_LOGO;
    // The buffer reads straight from bytes, which must stay alive and unchanged until the image
    // has been read.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // The size comes from the reader before any pixels are decoded, so the limit can be applied
    // ahead of the costly step.
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return DOCWEAVE_ERR_LOGO;
    // The scaled size must be set before read(). The shape is kept: a 3200 x 900 logo becomes 1600
    // x 450, and one of 1000 x 1200 becomes 500 x 600. Smaller logos are not enlarged.
    if (size.width() > kLogoMaxWidth || size.height() > kLogoMaxHeight)
        reader.setScaledSize(size.scaled(kLogoMaxWidth, kLogoMaxHeight, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return DOCWEAVE_ERR_LOGO;
    // RGB keeps the logo a JPEG inside the PDF (grey images are stored otherwise).
    *out = image.convertToFormat(QImage::Format_RGB32);
    return out->isNull() ? DOCWEAVE_ERR_OUT_OF_MEMORY : DOCWEAVE_OK;
}

// A certificate carries at least one A-scan.
bool hasGraph(const Document &document)
{
    // A group may exist without a graph, because starting a group adds it empty. Counting groups
    // would not be enough.
    for (const docweave::AScanGroup &g : document.certificateGroups)
        if (!g.graphs.empty())
            return true;
    return false;
}

// Writes the PDF for either report type in three steps: check under the lock, lay out and save
// without it, then record the new stage under it. A failure in the middle step leaves the stage
// alone, so the caller can try again, for instance with another path.
int generate(int instance, int type, const char *path)
{
    if (!path || !*path)
        return DOCWEAVE_ERR_INVALID_ARGUMENT;
    // Used after the lock is dropped, so the instance must not be released or changed by another
    // thread until this function returns.
    Document *document = nullptr;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        document = find(instance, type);
        if (!document)
            return DOCWEAVE_ERR_INVALID_HANDLE;
        // A document already written may be written again, for example to a second path.
        if (document->stage != docweave::STAGE_RENDERED && document->stage != docweave::STAGE_WRITTEN)
            return DOCWEAVE_ERR_ORDER;
        // A survey report has no such condition and can be written without any A-scan.
        if (type == docweave::SYSTEM_TEST_CERTIFICATE && !hasGraph(*document))
            return DOCWEAVE_ERR_ORDER;
    }
    // Laid out without the lock: the instance belongs to the calling job.
    QByteArray pdf;
    int status;
    try {
        status = docweave::writePdf(*document, &pdf);
    } catch (const std::bad_alloc &) {
        status = DOCWEAVE_ERR_OUT_OF_MEMORY;
    }
    if (status != DOCWEAVE_OK)
        return status;
    if (UTIL_WriteFileAtomic(path, pdf.constData(), (size_t)pdf.size()) != UTIL_OK)
        return DOCWEAVE_ERR_FILE;
    std::lock_guard<std::mutex> lock(gMutex);
    // From here on the steps that require STAGE_RENDERED are refused, so no more groups or graphs
    // can be added.
    document->stage = docweave::STAGE_WRITTEN;
    return DOCWEAVE_OK;
}

} // namespace

// Prepares caller text for the layout; the texts stored in a document pass through here. "A", tab,
// "B", newline, "C", newline ends up as "A B", a line separator and "C".
QString docweave::plainText(const char *text)
{
    QString s = uiimpl::toQStringLines(text);
    // Newlines at the end would otherwise print as empty lines below the text.
    while (s.endsWith(QChar('\n')))
        s.chop(1);
    // Must come before the loop below, which would turn the newlines into spaces. The line
    // separator is U+2028, well above 0x20, so the loop leaves it alone.
    s.replace(QChar('\n'), QChar::LineSeparator);
    // Tabs and other control characters would print as boxes.
    for (QChar &c : s)
        if (c.unicode() < 0x20)
            c = QChar(' ');
    return s;
}

using docweave::plainText;

// An A-scan graph of either report type: the marker is the flooded position
// of a test or the pot diameter of a system test.
static int makeGraph(const char *title, double range, double marker, const QString &markerLabel, int32_t inch,
                     const int32_t *samples, int32_t sampleCount, docweave::Graph *graph)
{
    // Checks the title and numbers before the samples. Callers pass a local graph and add it to a
    // document only on success, so a refused graph leaves the document untouched.
    if (!title || !finiteNumber(range) || !finiteNumber(marker))
        return DOCWEAVE_ERR_INVALID_ARGUMENT;
    int status = takeSamples(samples, sampleCount, &graph->samples);
    if (status != DOCWEAVE_OK)
        return status;
    graph->title = plainText(title);
    graph->range = range;
    graph->marker = marker;
    graph->markerLabel = markerLabel;
    graph->inch = inch;
    return DOCWEAVE_OK;
}

// The logo of a created document of either type; the file is read outside the lock.
static int addLogo(int instance, int type, const char *path)
{
    QImage logo;
    // The status is kept, not returned at once, so that a wrong handle or a missing CreateDocument
    // call is reported ahead of a bad logo file.
    int status = readLogo(path, &logo);
    return withDocument(instance, type, [&](Document &d) {
        if (d.stage == docweave::STAGE_EMPTY)
            return (int)DOCWEAVE_ERR_ORDER;
        if (status != DOCWEAVE_OK)
            return status;
        // A later logo replaces the earlier one. As only the empty stage is refused, this also
        // works after the document has been rendered or written.
        d.logo = logo;
        return (int)DOCWEAVE_OK;
    });
}

// Makes the report fonts available and lets instances be created. Installed fonts are preferred;
// the files in the project's "fonts" folder are added only when a family or its bold style is
// missing. Calling it again while loaded does nothing and succeeds.
int DOCWEAVE_Load(void)
{
    std::lock_guard<std::mutex> lock(gMutex);
    if (gLoaded)
        return DOCWEAVE_OK;
    if (!fontsPresent()) {
        char dir[UTIL_MAX_PATHNAME_LEN];
        char fonts[UTIL_MAX_PATHNAME_LEN];
        if (UTIL_GetProjectDir(dir, sizeof dir) == UTIL_OK &&
            UTIL_MakePathname(dir, "fonts", fonts, sizeof fonts) == UTIL_OK) {
            // Files that fail to load are passed over here, because the second fontsPresent()
            // check decides whether enough was found.
            for (const char *name : kFontFiles) {
                char file[UTIL_MAX_PATHNAME_LEN];
                if (UTIL_MakePathname(fonts, name, file, sizeof file) == UTIL_OK)
                    QFontDatabase::addApplicationFont(QString::fromUtf8(file));
            }
        }
        if (!fontsPresent())
            return DOCWEAVE_ERR_FONT;
    }
    gLoaded = true;
    return DOCWEAVE_OK;
}

// Only stops new instances. Existing ones stay in the table, can still be built and written, and
// have to be released as usual.
int DOCWEAVE_Unload(void)
{
    std::lock_guard<std::mutex> lock(gMutex);
    gLoaded = false;
    return DOCWEAVE_OK;
}

int DOCWEAVE_SurveyReport_New(int *instance)
{
    return newInstance(docweave::SURVEY_REPORT, instance);
}

int DOCWEAVE_SystemTestCertificate_New(int *instance)
{
    return newInstance(docweave::SYSTEM_TEST_CERTIFICATE, instance);
}

int DOCWEAVE_Release(int instance)
{
    // Declared outside the inner block so that it is destroyed after the lock has gone. Freeing a
    // large report then does not hold up other threads.
    std::unique_ptr<Document> document;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        auto it = gInstances.find(instance);
        if (it == gInstances.end())
            return DOCWEAVE_ERR_INVALID_HANDLE;
        document = std::move(it->second);
        gInstances.erase(it);
    }
    return DOCWEAVE_OK; // freed outside the lock
}

// Counts the instances of both report types that have not been released.
int DOCWEAVE_InstanceCount(void)
{
    std::lock_guard<std::mutex> lock(gMutex);
    return (int)gInstances.size();
}

// The texts are string literals: they stay valid and must not be freed. An unlisted status gets
// the general text at the end.
const char *DOCWEAVE_GetErrorString(int status)
{
    switch (status) {
    case DOCWEAVE_OK:
        return "Success";
    case DOCWEAVE_ERR_NOT_LOADED:
        return "The PDF writer is not ready";
    case DOCWEAVE_ERR_INVALID_HANDLE:
        return "No such report instance";
    case DOCWEAVE_ERR_INVALID_ARGUMENT:
        return "A value given to the PDF writer is missing or invalid";
    case DOCWEAVE_ERR_ORDER:
        return "The report was built out of order";
    case DOCWEAVE_ERR_OUT_OF_MEMORY:
        return "Not enough memory for the report";
    case DOCWEAVE_ERR_FONT:
        return "The report fonts (DejaVu Sans) cannot be found";
    case DOCWEAVE_ERR_LOGO:
        return "The report logo is missing or is not a readable JPEG file";
    case DOCWEAVE_ERR_LAYOUT:
        return "The PDF document could not be laid out";
    case DOCWEAVE_ERR_FILE:
        return "The PDF file could not be written (check the folder, its permissions and the free space)";
    default:
        return "Unknown PDF writer error";
    }
}

// ---------------------------------------------------------------- survey report

int DOCWEAVE_SurveyReport_CreateDocument(int instance, const char *title, const char *reportNumber,
                                         const char *headerLine)
{
    // Null texts are refused before the handle is looked up, so with both wrong the caller sees
    // DOCWEAVE_ERR_INVALID_ARGUMENT. The other survey report steps that take texts keep the same
    // order.
    if (!allGiven({title, reportNumber, headerLine}))
        return DOCWEAVE_ERR_INVALID_ARGUMENT;
    return withDocument(instance, docweave::SURVEY_REPORT, [&](Document &d) {
        // A document can be created once per instance; a second report needs a new instance.
        if (d.stage != docweave::STAGE_EMPTY)
            return (int)DOCWEAVE_ERR_ORDER;
        d.title = plainText(title);
        d.reportNumber = plainText(reportNumber);
        d.headerLine = plainText(headerLine);
        d.stage = docweave::STAGE_CREATED;
        return (int)DOCWEAVE_OK;
    });
}

int DOCWEAVE_SurveyReport_AddSurveyDetails(int instance, const char *title, const char *client,
                                           const char *location, const char *assetReference,
                                           const char *surveyCompany, const char *startDate, const char *endDate,
                                           const char *reportNumber, const char *surveyor, const char *notes,
                                           int32_t numberOfTests)
{
    if (!allGiven({title, client, location, assetReference, surveyCompany, startDate, endDate, reportNumber,
                   surveyor, notes}))
        return DOCWEAVE_ERR_INVALID_ARGUMENT;
    return withDocument(instance, docweave::SURVEY_REPORT, [&](Document &d) {
        // Accepted once, straight after CreateDocument, since success moves the stage on.
        if (d.stage != docweave::STAGE_CREATED)
            return (int)DOCWEAVE_ERR_ORDER;
        docweave::SurveyDetails &s = d.details;
        s.title = plainText(title);
        s.client = plainText(client);
        s.location = plainText(location);
        s.assetReference = plainText(assetReference);
        s.surveyCompany = plainText(surveyCompany);
        s.startDate = plainText(startDate);
        s.endDate = plainText(endDate);
        s.reportNumber = plainText(reportNumber);
        s.surveyor = plainText(surveyor);
        s.notes = plainText(notes);
        s.tests = numberOfTests;
        d.stage = docweave::STAGE_DETAILS;
        return (int)DOCWEAVE_OK;
    });
}

int DOCWEAVE_SurveyReport_AddTestResultSummary(int instance, const char *text1, const char *text2,
                                               const char *modelName, const char *serialNumber, int32_t reserved,
                                               int32_t tests, int32_t flooded, int32_t overridden,
                                               int32_t partiallyFlooded, int32_t dry, int32_t obstructed)
{
    (void)reserved;
    if (!allGiven({text1, text2, modelName, serialNumber}))
        return DOCWEAVE_ERR_INVALID_ARGUMENT;
    return withDocument(instance, docweave::SURVEY_REPORT, [&](Document &d) {
        // Needs the survey details first, and opens the table stage in which result rows are
        // accepted. The counts are stored as given, without comparing them with each other or with
        // the rows that follow.
        if (d.stage != docweave::STAGE_DETAILS)
            return (int)DOCWEAVE_ERR_ORDER;
        docweave::ResultSummary &s = d.summary;
        s.text1 = plainText(text1);
        s.text2 = plainText(text2);
        s.modelName = plainText(modelName);
        s.serialNumber = plainText(serialNumber);
        s.tests = tests;
        s.flooded = flooded;
        s.overridden = overridden;
        s.partiallyFlooded = partiallyFlooded;
        s.dry = dry;
        s.obstructed = obstructed;
        d.haveSummary = true;
        d.stage = docweave::STAGE_TABLE;
        return (int)DOCWEAVE_OK;
    });
}

int DOCWEAVE_SurveyReport_AddTestResults(int instance, const char *dateTime, const char *location, const char *id,
                                         const char *memberSize, const char *result, int32_t memberType,
                                         const char *position, const char *empty1, const char *surfaceCondition,
                                         const char *surfacePreparation, const char *empty2, const char *notes,
                                         const char *systemTestTime, int32_t testNumber, int32_t inch,
                                         int32_t rowOption, int32_t flooded, int32_t overridden)
{
    (void)rowOption;
    // empty1 and empty2 are not stored, but they must still not be null.
    if (!allGiven({dateTime, location, id, memberSize, result, position, empty1, surfaceCondition,
                   surfacePreparation, empty2, notes, systemTestTime}))
        return DOCWEAVE_ERR_INVALID_ARGUMENT;
    return withDocument(instance, docweave::SURVEY_REPORT, [&](Document &d) {
        // The stage does not change here, so any number of rows may follow the summary, and they
        // are kept in the order of the calls.
        if (d.stage != docweave::STAGE_TABLE)
            return (int)DOCWEAVE_ERR_ORDER;
        docweave::ResultRow row;
        row.dateTime = plainText(dateTime);
        row.location = plainText(location);
        row.id = plainText(id);
        row.memberSize = plainText(memberSize);
        row.result = plainText(result);
        row.memberType = memberType;
        row.position = plainText(position);
        row.surfaceCondition = plainText(surfaceCondition);
        row.surfacePreparation = plainText(surfacePreparation);
        row.notes = plainText(notes);
        row.systemTestTime = plainText(systemTestTime);
        row.testNumber = testNumber;
        row.inch = inch;
        row.flooded = flooded;
        row.overridden = overridden;
        d.rows.push_back(std::move(row));
        return (int)DOCWEAVE_OK;
    });
}

// Closes the text part of the report and opens the A-scan part. Nothing is drawn yet: the layout
// runs in GenerateFile.
int DOCWEAVE_SurveyReport_RenderMigraDocument(int instance)
{
    return withDocument(instance, docweave::SURVEY_REPORT, [&](Document &d) {
        // Details, summary and rows are optional, as any stage from created up to the table is
        // accepted. The >= test relies on the stage constants being in call order.
        if (d.stage == docweave::STAGE_EMPTY || d.stage >= docweave::STAGE_RENDERED)
            return (int)DOCWEAVE_ERR_ORDER;
        d.stage = docweave::STAGE_RENDERED;
        return (int)DOCWEAVE_OK;
    });
}

int DOCWEAVE_SurveyReport_CreateNewAScanGroup(int instance, const char *location, const char *id,
                                              int32_t testNumber)
{
    if (!allGiven({location, id}))
        return DOCWEAVE_ERR_INVALID_ARGUMENT;
    return withDocument(instance, docweave::SURVEY_REPORT, [&](Document &d) {
        // Groups come after the render step and before the file is written. The new group becomes
        // the one that takes the following graphs.
        if (d.stage != docweave::STAGE_RENDERED)
            return (int)DOCWEAVE_ERR_ORDER;
        docweave::AScanGroup group;
        group.location = plainText(location);
        group.id = plainText(id);
        group.testNumber = testNumber;
        d.groups.push_back(std::move(group));
        return (int)DOCWEAVE_OK;
    });
}

int DOCWEAVE_SurveyReport_AddAScanGraph(int instance, int32_t testNumber, const char *title, double horizontalRange,
                                        double floodedPosition, int32_t inch, const int32_t *samples,
                                        int32_t sampleCount)
{
    // Built before the lock is taken, so bad graph values are reported ahead of a wrong handle or
    // stage.
    docweave::Graph graph;
    int status = makeGraph(title, horizontalRange, floodedPosition, QStringLiteral("Flooded position"), inch, samples,
                           sampleCount, &graph);
    if (status != DOCWEAVE_OK)
        return status;
    return withDocument(instance, docweave::SURVEY_REPORT, [&](Document &d) {
        // Graphs go to the newest group, and the test number must match it. Once group 8 has been
        // started after group 7, a graph for test 7 is refused. The empty test has to come first,
        // because back() needs an element.
        if (d.stage != docweave::STAGE_RENDERED || d.groups.empty() || d.groups.back().testNumber != testNumber)
            return (int)DOCWEAVE_ERR_ORDER;
        d.groups.back().graphs.push_back(std::move(graph));
        return (int)DOCWEAVE_OK;
    });
}

int DOCWEAVE_SurveyReport_AddReportLogoJPG(int instance, const char *path)
{
    return addLogo(instance, docweave::SURVEY_REPORT, path);
}

int DOCWEAVE_SurveyReport_GenerateFile(int instance, const char *path, int32_t option)
{
    (void)option;
    return generate(instance, docweave::SURVEY_REPORT, path);
}

// ---------------------------------------------------------------- certificate

int DOCWEAVE_SystemTestCertificate_CreateDocument(int instance, const char *title, const char *version,
                                                  const char *serialNumber, const char *unitVersions,
                                                  const char *dateTime, const char *pot, const char *result,
                                                  const char *remarks, const char *signal, const char *noise,
                                                  const char *ringdown)
{
    // The order here fixes the index of each stored field, with the title at 0.
    // AddSystemTestDetails fills the same indexes from 1 up, so the two lists must change
    // together.
    const char *fields[DOCWEAVE_CERTIFICATE_FIELDS] = {title, version, serialNumber, unitVersions, dateTime, pot,
                                                       result, remarks, signal, noise, ringdown};
    // This also catches a field constant larger than the list, since the unfilled places at the
    // end would be null.
    for (const char *f : fields)
        if (!f)
            return DOCWEAVE_ERR_INVALID_ARGUMENT;
    return withDocument(instance, docweave::SYSTEM_TEST_CERTIFICATE, [&](Document &d) {
        if (d.stage != docweave::STAGE_EMPTY)
            return (int)DOCWEAVE_ERR_ORDER;
        for (int i = 0; i < DOCWEAVE_CERTIFICATE_FIELDS; i++)
            d.fields[i] = plainText(fields[i]);
        d.title = d.fields[0];
        d.stage = docweave::STAGE_CREATED;
        return (int)DOCWEAVE_OK;
    });
}

int DOCWEAVE_SystemTestCertificate_RenderMigraDocument(int instance)
{
    return withDocument(instance, docweave::SYSTEM_TEST_CERTIFICATE, [&](Document &d) {
        // Stricter than the survey report: the certificate has no stages in between, so it must
        // have just been created, and a second render is refused.
        if (d.stage != docweave::STAGE_CREATED)
            return (int)DOCWEAVE_ERR_ORDER;
        d.stage = docweave::STAGE_RENDERED;
        return (int)DOCWEAVE_OK;
    });
}

int DOCWEAVE_SystemTestCertificate_AddAScanGraph(int instance, const char *title, double horizontalRange,
                                                 double potDiameter, int32_t inch, const int32_t *samples,
                                                 int32_t sampleCount)
{
    docweave::Graph graph;
    int status = makeGraph(title, horizontalRange, potDiameter, QStringLiteral("Pot diameter"), inch, samples,
                           sampleCount, &graph);
    if (status != DOCWEAVE_OK)
        return status;
    return withDocument(instance, docweave::SYSTEM_TEST_CERTIFICATE, [&](Document &d) {
        if (d.stage != docweave::STAGE_RENDERED)
            return (int)DOCWEAVE_ERR_ORDER;
        // A graph added before any group was started gets a group made for it here, and a second
        // such graph is refused. After CreateNewAScanGroup, graphs go to that newest group
        // instead.
        std::vector<docweave::AScanGroup> &groups = d.certificateGroups;
        if (groups.empty())
            groups.emplace_back();
        // The certificate's own A-scan is one graph; a started group takes any number.
        if (!groups.back().started && !groups.back().graphs.empty())
            return (int)DOCWEAVE_ERR_ORDER;
        groups.back().graphs.push_back(std::move(graph));
        return (int)DOCWEAVE_OK;
    });
}

int DOCWEAVE_SystemTestCertificate_AddSystemTestDetails(int instance, void *document, const char *version,
                                                        const char *serialNumber, const char *unitVersions,
                                                        const char *dateTime, const char *pot, const char *result,
                                                        const char *remarks, const char *signal, const char *noise,
                                                        const char *ringdown)
{
    (void)document; // a handle of the original library's document model: nothing to do with it here
    // One entry shorter than the certificate's field list, because the title is not passed again.
    const char *details[DOCWEAVE_CERTIFICATE_FIELDS - 1] = {version, serialNumber, unitVersions, dateTime, pot,
                                                            result,  remarks,      signal,       noise,    ringdown};
    for (const char *f : details)
        if (!f)
            return DOCWEAVE_ERR_INVALID_ARGUMENT;
    return withDocument(instance, docweave::SYSTEM_TEST_CERTIFICATE, [&](Document &d) {
        // Leaves the stage unchanged, so it may be called before or after rendering, and
        // repeatedly; the last values win.
        if (d.stage != docweave::STAGE_CREATED && d.stage != docweave::STAGE_RENDERED)
            return (int)DOCWEAVE_ERR_ORDER;
        // Field i takes details[i - 1]: the version at details[0] goes to field 1. Field 0, the
        // title, keeps what CreateDocument stored.
        for (int i = 1; i < DOCWEAVE_CERTIFICATE_FIELDS; i++)
            d.fields[i] = plainText(details[i - 1]);
        return (int)DOCWEAVE_OK;
    });
}

int DOCWEAVE_SystemTestCertificate_CreateNewAScanGroup(int instance)
{
    return withDocument(instance, docweave::SYSTEM_TEST_CERTIFICATE, [&](Document &d) {
        if (d.stage != docweave::STAGE_RENDERED)
            return (int)DOCWEAVE_ERR_ORDER;
        docweave::AScanGroup group;
        // Marks the group as opened by the caller, which is what lets it take more than one graph.
        group.started = true;
        // Numbers follow the position in the list. If the certificate's own A-scan already takes
        // the first place, the first group started here is number 2; otherwise it is 1.
        group.testNumber = (int32_t)d.certificateGroups.size() + 1;
        d.certificateGroups.push_back(std::move(group));
        return (int)DOCWEAVE_OK;
    });
}

int DOCWEAVE_SystemTestCertificate_AddReportLogoJPG(int instance, const char *path)
{
    return addLogo(instance, docweave::SYSTEM_TEST_CERTIFICATE, path);
}

int DOCWEAVE_SystemTestCertificate_GenerateFile(int instance, const char *path, int32_t option)
{
    (void)option;
    // Apart from the stage, this needs at least one A-scan graph; without one the result is
    // DOCWEAVE_ERR_ORDER.
    return generate(instance, docweave::SYSTEM_TEST_CERTIFICATE, path);
}
