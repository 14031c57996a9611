// Workbooks for the spreadsheet report: an application that holds
// workbooks, each a list of worksheets of text cells with range attributes
// (left alignment, bold, font size, wrap text, column width).
//
// No spreadsheet program is driven while a sheet is filled: the workbook is
// kept in memory and written whole as an .xlsx file (libxlsxwriter) into a
// private temporary folder, then copied beside the target under a
// temporary name, synced and renamed into place, so a failed write never
// leaves a partial file. EXCELRPT_OpenWorkbookFile then hands the file to
// the desktop's spreadsheet program (a program and an argument list, never
// a shell). ORVFMD_EXCEL_NO_LAUNCH=1 in the environment skips that launch
// and keeps the file (tests).
//
// Handles are small positive integers of one range for applications,
// workbooks and worksheets. Any thread may call; the tables are guarded by
// the layer's own lock. Texts are bytes, taken as UTF-8, else as
// Windows-1252 (what files of the older Windows program hold).
#ifndef ORVFMD_EXCELREPORT_H
#define ORVFMD_EXCELREPORT_H

#include <stddef.h>

enum ExcelRptErrorCode {
    EXCELRPT_OK = 0,
    EXCELRPT_ERR_INVALID_ARGUMENT = -1, // null or out-of-range argument, unknown attribute or value
    EXCELRPT_ERR_INVALID_HANDLE = -2,   // unknown or discarded handle, or one of another kind
    EXCELRPT_ERR_OUT_OF_MEMORY = -3,
    EXCELRPT_ERR_SHEET_NAME = -4,       // empty, over 31 characters, [ ] : * ? / \, an apostrophe at
                                        // either end, or the name of another sheet of the workbook
    EXCELRPT_ERR_CELL_REFERENCE = -5,   // not A1 or A1:B2 within 1..1048576 rows, A..XFD columns
    EXCELRPT_ERR_WRITE = -6,            // the file could not be written (disk full, no permission)
    EXCELRPT_ERR_LAUNCH = -7            // no spreadsheet program could be started
};

#define EXCELRPT_MAX_ROWS 1048576
#define EXCELRPT_MAX_COLUMNS 16384
#define EXCELRPT_MAX_SHEET_NAME 31 // characters

// Application attribute and its values.
#define EXCELRPT_APP_ATTR_WINDOW_STATE 1
#define EXCELRPT_WINDOW_STATE_NORMAL 0
#define EXCELRPT_WINDOW_STATE_MINIMISED 1
#define EXCELRPT_WINDOW_STATE_MAXIMISED 2

// Worksheet attribute (a text).
#define EXCELRPT_SHEET_ATTR_NAME 1

// Range attributes and their values.
#define EXCELRPT_RANGE_ATTR_HORIZONTAL_ALIGNMENT 1 // EXCELRPT_HALIGN_*
#define EXCELRPT_RANGE_ATTR_BOLD 2                 // 0, 1
#define EXCELRPT_RANGE_ATTR_FONT_SIZE 3            // points, 1..409
#define EXCELRPT_RANGE_ATTR_WRAP_TEXT 4            // 0, 1
#define EXCELRPT_RANGE_ATTR_COLUMN_WIDTH 5         // characters, 0..255, for each column of the range
#define EXCELRPT_HALIGN_GENERAL 0
#define EXCELRPT_HALIGN_LEFT 1

// A new application. visible is kept for the callers' sake: nothing is
// shown until a file is opened. app (output) gets its handle.
int EXCELRPT_ApplicationNew(int visible, int *app);

// Window state: accepted and checked, otherwise a no-op.
int EXCELRPT_SetApplicationAttribute(int app, int attribute, int value);

// A new workbook of the application with one worksheet named "Sheet1".
int EXCELRPT_WorkbookNew(int app, int *workbook);

// The worksheet at 1-based index of the workbook.
int EXCELRPT_GetWorksheetFromIndex(int workbook, int index, int *worksheet);

// A new worksheet ("SheetN") placed before the sheet at 1-based position,
// or after the last one for position -1.
int EXCELRPT_WorksheetNew(int workbook, int position, int *worksheet);

// Renames the worksheet; a name the spreadsheet program would refuse gives
// EXCELRPT_ERR_SHEET_NAME and the old name stays.
int EXCELRPT_SetWorksheetAttribute(int worksheet, int attribute, const char *text);

// The worksheet's name into out (outSize bytes, always terminated).
int EXCELRPT_GetWorksheetName(int worksheet, char *out, size_t outSize);

// text as the layer reads every text (UTF-8, else Windows-1252), as UTF-8
// into out (outSize bytes, always terminated, cut on a character boundary),
// for callers that measure or cut a text in characters before handing it
// over. Returns EXCELRPT_OK, or EXCELRPT_ERR_INVALID_ARGUMENT (out is then
// the empty text when it can hold one).
int EXCELRPT_TextToUtf8(const char *text, char *out, size_t outSize);

// The text of one cell ("B12"); it replaces what the cell held.
int EXCELRPT_SetCellValue(int worksheet, const char *cellRef, const char *text);

// An attribute for every cell of the range ("A1:K20", or one cell "A1");
// a column width applies to each column the range covers.
int EXCELRPT_SetCellRangeAttribute(int worksheet, const char *range, int attribute, int value);

// Writes the workbook to path (see above). EXCELRPT_ERR_WRITE when it could
// not be written: path is then as before.
int EXCELRPT_WorkbookSave(int workbook, const char *path);

// Opens the file in the desktop's spreadsheet program (not waiting for it).
// EXCELRPT_OK also when ORVFMD_EXCEL_NO_LAUNCH=1 skips it.
int EXCELRPT_OpenWorkbookFile(const char *path);

// Gives back the application with its workbooks and worksheets.
int EXCELRPT_DiscardObjHandle(int app);

// Text of an EXCELRPT_* code.
const char *EXCELRPT_GetErrorMessage(int code);

// ---- for tests -------------------------------------------------------------

// Layer calls that EXCELRPT_SetFault can make fail.
enum ExcelRptCall {
    EXCELRPT_CALL__APPLICATION_NEW = 0,
    EXCELRPT_CALL__SET_APPLICATION_ATTRIBUTE,
    EXCELRPT_CALL__WORKBOOK_NEW,
    EXCELRPT_CALL__GET_WORKSHEET_FROM_INDEX,
    EXCELRPT_CALL__WORKSHEET_NEW,
    EXCELRPT_CALL__SET_WORKSHEET_ATTRIBUTE,
    EXCELRPT_CALL__SET_CELL_RANGE_ATTRIBUTE,
    EXCELRPT_CALL__WORKBOOK_SAVE,
    EXCELRPT_CALL__COUNT
};

// After `skip` more calls of that kind have run, the next `count` calls (0:
// every further one) fail with code and do nothing. Code 0 clears the fault.
void EXCELRPT_SetFault(int call, int skip, int count, int code);

// Called after each EXCELRPT_SetCellValue that stored its text, on the
// caller's thread, outside the layer's lock (it may call the layer). Null
// removes it. Setting returns only when the observer it replaced runs on no
// other thread (made inside a hook call, see platform/threads/HookSlot.h).
typedef void (*ExcelRptCellObserverPtr)(int worksheet, const char *cellRef, const char *text, void *data);
void EXCELRPT_SetCellObserver(ExcelRptCellObserverPtr observer, void *data);

#endif
