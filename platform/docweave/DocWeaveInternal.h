// Internal to the PDF report writer: the in-memory documents the methods
// fill, and the layout that turns one into PDF bytes.
#ifndef ORVFMD_DOCWEAVEINTERNAL_H
#define ORVFMD_DOCWEAVEINTERNAL_H

#include <QByteArray>
#include <QImage>
#include <QString>

#include <stdint.h>

#include <vector>

namespace docweave {

enum DocumentType { SURVEY_REPORT = 1, SYSTEM_TEST_CERTIFICATE = 2 };

// How far a document has come; each method checks and moves it on.
enum Stage {
    STAGE_EMPTY = 0,
    STAGE_CREATED,     // CreateDocument
    STAGE_DETAILS,     // AddSurveyDetails
    STAGE_TABLE,       // AddTestResultSummary, AddTestResults
    STAGE_RENDERED,    // RenderMigraDocument: groups and graphs may follow
    STAGE_WRITTEN      // GenerateFile succeeded
};

struct SurveyDetails {
    QString title, client, location, assetReference, surveyCompany, startDate, endDate, reportNumber, surveyor,
        notes;
    int32_t tests = 0;
};

struct ResultSummary {
    QString text1, text2, modelName, serialNumber;
    int32_t tests = 0, flooded = 0, overridden = 0, partiallyFlooded = 0, dry = 0, obstructed = 0;
};

struct ResultRow {
    QString dateTime, location, id, memberSize, result, position, surfaceCondition, surfacePreparation, notes,
        systemTestTime;
    int32_t memberType = 0, testNumber = 0, inch = 0, flooded = 0, overridden = 0;
};

struct Graph {
    QString title;
    double range = 0.0;
    double marker = 0.0;   // flooded position or pot diameter, in the axis unit
    QString markerLabel;   // names the marker in the graph
    int32_t inch = 0;
    std::vector<uint8_t> samples; // 640, clamped to 0..255
};

struct AScanGroup {
    QString location, id;
    int32_t testNumber = 0;
    std::vector<Graph> graphs;
    // Certificate: started by CreateNewAScanGroup (shown under a heading of
    // its own), not the one that holds the certificate's own A-scan.
    bool started = false;
};

// The certificate's eleven fields in the order CreateDocument takes them.
#define DOCWEAVE_CERTIFICATE_FIELDS 11

struct Document {
    int type = 0;
    int stage = STAGE_EMPTY;
    // survey report
    QString title, reportNumber, headerLine;
    SurveyDetails details;
    bool haveSummary = false;
    ResultSummary summary;
    std::vector<ResultRow> rows;
    std::vector<AScanGroup> groups;
    // certificate
    QString fields[DOCWEAVE_CERTIFICATE_FIELDS];
    // The certificate's graphs: its own A-scan first (a group without a
    // heading), then the groups CreateNewAScanGroup started.
    std::vector<AScanGroup> certificateGroups;
    // both
    QImage logo; // null until AddReportLogoJPG
};

// Lays out the document and returns the PDF in pdfOut. 0 or a DOCWEAVE_ERR_*.
int writePdf(const Document &document, QByteArray *pdfOut);

// Plain text of a method argument: UTF-8 (else Windows-1252), line breaks
// made U+2028, trailing line breaks dropped.
QString plainText(const char *text);

} // namespace docweave

#endif
