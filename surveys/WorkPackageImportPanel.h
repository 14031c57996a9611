// The work package import: a plan of test points prepared outside the
// program as a comma- or semicolon-separated text file, one planned point
// per line, becomes a new work-package survey in which every accepted line
// is a test with the result Not Run.
//
// The dialog (main thread, modal) takes the file, the 1-based columns of
// location, ID, member size and orientation, whether the first line is a
// header, the separator and whether the plan is a fixed list; the choices
// last for the run (not saved). The import reads the whole file first and
// touches the open survey only once it has been read: then, after the
// unsaved-survey question, the new survey replaces the open one.
//
// The reader, without any window (WORKPACKAGEIMPORT_ReadWorkPackage and
// the line and field readers below it), works on any FILE*:
//   - lines end in CR LF, LF or CR;
//   - fields end at the separator (',' for UK/USA, ';' for EUR), at any
//     other control character, at a line end or at the end of the file;
//     there is no quoting;
//   - printable ASCII is kept, other bytes are dropped; a field keeps its
//     first 64 characters and a line its first 100 fields, the rest is
//     dropped so later columns stay where they are;
//   - a line counts the fields that ended at a separator or at the end of
//     the file, so a line without a separator counts 0 and adds no test;
//   - the size must read as a decimal integer (leading blanks allowed, the
//     number ends at the first character that cannot continue it) within
//     200..4500 mm; the orientation is compared whole, in upper case.
#ifndef ORVFMD_WORKPACKAGEIMPORTPANEL_H
#define ORVFMD_WORKPACKAGEIMPORTPANEL_H

#include <stdint.h>
#include <stdio.h>

#include <vector>

#include "operation/FMDTest.h"

#define WORKPACKAGEIMPORT_PATH_LEN 260
#define WORKPACKAGEIMPORT_MAX_FIELDS 100
#define WORKPACKAGEIMPORT_FIELD_CHARS 64
// A slot of the line buffer: a field and its terminator.
#define WORKPACKAGEIMPORT_FIELD_SIZE (WORKPACKAGEIMPORT_FIELD_CHARS + 1)
#define WORKPACKAGEIMPORT_MIN_COLUMN 1
#define WORKPACKAGEIMPORT_MAX_COLUMN WORKPACKAGEIMPORT_MAX_FIELDS
#define WORKPACKAGEIMPORT_MIN_SIZE_MM 200
#define WORKPACKAGEIMPORT_MAX_SIZE_MM 4500
// Characters kept of the size and orientation texts.
#define WORKPACKAGEIMPORT_VALUE_CHARS 15

// The dialog's choices.
struct WorkPackageImportSettings {
    char acPath[WORKPACKAGEIMPORT_PATH_LEN];
    int32_t iUseLocation;
    int32_t iUseID;
    int32_t iUseSize;
    int32_t iUseOrientation;
    int32_t iFixedList;
    int32_t iHeaderRow;
    int32_t iLocationColumn;    // 1-based; a column outside 1..100 reads as empty
    int32_t iIDColumn;
    int32_t iSizeColumn;
    int32_t iOrientationColumn;
    int32_t iSeparatorMode;     // 0 UK/USA (','), non-zero EUR (';')
};

// A line skipped for a size outside 200..4500: the size and the row it
// would have had (tests accepted before it + 1).
struct WorkPackageSizeError {
    int32_t iSize;
    int32_t iRow;
};

// ---- the dialog (main thread) ----

// The modal dialog: 0 when a file was imported, 1 when cancelled or
// closed, when the dialog is already open or its panel cannot be loaded.
int WORKPACKAGEIMPORT_LoadPanel(void);

// Shows the remembered path, use flags, fixed-list flag and separator.
void WORKPACKAGEIMPORT_UpdatePanel(void);

// The dialog's panel while it is up, else 0.
int WORKPACKAGEIMPORT_GetPanelHandle(void);

// The remembered choices (the dialog reads them back from its controls).
WorkPackageImportSettings *WORKPACKAGEIMPORT_GetSettings(void);

// Called after a column number changed; nothing to do.
void WORKPACKAGEIMPORT_ColumnsChanged(void);

// Imports the remembered file with the remembered choices: reads it whole,
// asks the unsaved-survey question, then makes the new work-package survey
// the open one (Title "New Survey", Notes "Imported Work Plan", no file
// path, Test Auto Log off) and refills the grid. 0 when imported (also
// when no line qualified), 1 when a survey job is running or the operator
// kept the open survey, 2 when the survey cannot be made, 22 when the file
// cannot be read to its end, 24 when it cannot be opened (each failure with
// a pop-up; the open survey is then unchanged).
int WORKPACKAGEIMPORT_ImportFile(void);

// Control callback of the dialog (commits only). Returns 0.
int cbWorkPackageImportControls(int panel, int control, int event, void *callbackData, int eventData1,
                                int eventData2);
// Panel callback: the close box ends the dialog, nothing imported. Returns 0.
int cbWorkPackageImportPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);

// ---- the reader (any thread, no window) ----

// Reads every planned test of file from where it stands to its end, with
// the columns, use flags, header row and separator of settings, into tests
// (Location, ID, member size, member type, result Not Run; every other
// field zero). Lines skipped for a size out of range go into sizeErrors
// (may be null). Neither the open survey nor the log is touched. 0, 3 for
// a null file, settings or tests, 22 when the file reports a read error
// (tests then hold what was read before it).
int WORKPACKAGEIMPORT_ReadWorkPackage(FILE *file, const WorkPackageImportSettings *settings,
                                      std::vector<FMDTestRecord> *tests,
                                      std::vector<WorkPackageSizeError> *sizeErrors);

// Clears lineBuffer (maxFields slots of fieldSize bytes) and reads one line
// into it, field by field, each slot holding at most fieldSize - 1
// characters and always terminated. Returns the line's count (see above):
// 0 also for a null file or buffer, a maxFields or fieldSize below 1, and
// at the end of the file.
int WORKPACKAGEIMPORT_ReadCSVLine(FILE *file, char *lineBuffer, int maxFields, int fieldSize, int separatorMode);

// Reads one field into field (limit characters and a terminator): returns
// the characters stored; *lineEnd is set to 1 when a line end ended it,
// else 0. The characters beyond limit, up to the field's end, are dropped.
int WORKPACKAGEIMPORT_ReadCSVField(char *field, int separator, int limit, int *lineEnd, FILE *file);

// The size text as a decimal integer into *size: 1 when it reads as one,
// 0 when it does not (*size untouched). Values beyond 32 bits are held to
// the nearest 32-bit limit.
int WORKPACKAGEIMPORT_ReadSize(const char *text, int *size);

// The member type of an orientation text (upper case, compared whole):
// VERTICAL / VM 1, HORIZONTAL / HM 0, DIAGONOL / DM 2, HDM 3, VDM 4,
// anything else 1 (Vertical).
int WORKPACKAGEIMPORT_MemberTypeFromOrientation(const char *text);

#endif
