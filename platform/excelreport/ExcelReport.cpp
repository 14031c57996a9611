/*
 * Builds workbooks in memory behind integer handles and writes them out as .xlsx with
 * libxlsxwriter. A caller makes an application, then a workbook, which starts with one sheet,
 * fills cells and attributes, saves, and finally discards the application, which drops the
 * workbooks and sheets under it. Sheet names become UTF-8 when they are set, but cell text is kept
 * as given and converted during the save. The maps, handle counter and fault table are shared
 * between threads under gLock, and the helpers that read them expect the caller to hold it.
 */
#include "platform/excelreport/ExcelReport.h"

#include "platform/threads/HookSlot.h"
#include "platform/ui/UIInternal.h"
#include "platform/utility/Utility.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Doubles as the ceiling for a sheet's text store: EXCELRPT_SetCellValue refuses growth that would
// reach it, so a real offset cannot be mistaken for it.
constexpr uint32_t kNoText = UINT32_MAX;

// The cell attributes, packed into a key: alignment, bold, wrap, font size.
struct Style {
    uint8_t halign = EXCELRPT_HALIGN_GENERAL;
    uint8_t bold = 0;
    uint8_t wrap = 0;
    uint16_t fontSize = 0; // 0: the workbook's default
    // Alignment has two bits, so its values must stay below 4; bold and wrap have one bit each.
    // Bold adds 4 to the key and font size 12 adds 12 << 4 = 192. A new attribute needs bits of
    // its own here, or two different styles would share one index.
    uint32_t key() const { return (uint32_t)halign | (uint32_t)bold << 2 | (uint32_t)wrap << 3 | (uint32_t)fontSize << 4; }
};

// Eight bytes a cell: the text lives in its sheet's text store.
struct Cell {
    uint16_t column; // 0-based
    uint16_t style;  // index into the workbook's styles, 0 the default
    uint32_t text;   // offset into Sheet::texts, kNoText for a cell with attributes only
};

// The outer rows vector reaches only to the highest row touched so far, and a row holds just the
// cells that were set. Cells refer to their text by offset, not pointer, because texts moves when
// it grows.
struct Sheet {
    int workbook = 0;
    std::string name; // UTF-8
    std::vector<std::vector<Cell>> rows; // 0-based rows, each sorted by column
    std::string texts;                   // every text stored, each terminated
    std::map<int, int> widths;           // 0-based column -> width in characters
};

// Position in styles is the number cells carry, so entries are appended and not removed or
// reordered. Slot 0 is the default style and is entered in styleIndex from the start, so a cell
// whose attributes are set back to the defaults returns to index 0.
struct Workbook {
    int app = 0;
    std::vector<int> sheets; // in their order
    std::vector<Style> styles{Style()};
    std::unordered_map<uint32_t, uint16_t> styleIndex{{Style().key(), 0}};
    int sheetsMade = 0;      // for the default names
};

struct App {
    std::vector<int> workbooks;
};

// With skip 2 and count 1, two calls pass, the third gets the code, and the fault then switches
// itself off. A code of 0 means no fault is set.
struct Fault {
    int skip = 0;
    int count = 0; // 0: no end
    int code = 0;
};

std::mutex gLock;
// Applications, workbooks and sheets draw from this one counter, so a handle of one kind is not
// found in the map of another. It starts at 1, which leaves 0 free to mean no sheet in
// validSheetName.
int gNextHandle = 1;
std::unordered_map<int, App> gApps;
// The maps own the objects; the lists in App and Workbook hold handles only. Erasing an entry here
// destroys the object and ends any pointer obtained from findWorkbook or findSheet.
std::unordered_map<int, std::unique_ptr<Workbook>> gWorkbooks;
std::unordered_map<int, std::unique_ptr<Sheet>> gSheets;
Fault gFaults[EXCELRPT_CALL__COUNT];
// Tests observe from the report job's thread what lives on their own stack.
HookSlot *observerSlot()
{
    // Made on first use. The language runs the initialisation of a local static once even when
    // several threads arrive together, so no lock is needed here.
    static HookSlot *slot = HOOKSLOT_New();
    return slot;
}

// Under the lock: the code an injected fault gives this call, or 0.
int faultFor(int call)
{
    Fault &f = gFaults[call];
    if (f.code == 0)
        return 0;
    if (f.skip > 0) {
        f.skip--;
        return 0;
    }
    // Copied first, because the next step may clear f.code when the last counted failure is used
    // up. A count of 0 skips the countdown, so that fault stays until EXCELRPT_SetFault changes
    // it.
    int code = f.code;
    if (f.count > 0 && --f.count == 0)
        f.code = 0;
    return code;
}

// Null for an unknown or discarded handle. The pointer is borrowed from the map and must not be
// used after gLock is released.
Workbook *findWorkbook(int handle)
{
    auto it = gWorkbooks.find(handle);
    return it == gWorkbooks.end() ? nullptr : it->second.get();
}

Sheet *findSheet(int handle)
{
    auto it = gSheets.find(handle);
    return it == gSheets.end() ? nullptr : it->second.get();
}

bool hasHighBytes(const char *text)
{
    for (const unsigned char *p = (const unsigned char *)text; *p; ++p)
        if (*p >= 0x80)
            return true;
    return false;
}

// UTF-8 as it stands, or the Windows-1252 reading of bytes that are not.
std::string toUtf8(const char *text)
{
    // Plain ASCII reads the same in both encodings, so it skips the trip through QString.
    if (!hasHighBytes(text))
        return text;
    QByteArray bytes = uiimpl::toQString(text).toUtf8();
    return std::string(bytes.constData(), (size_t)bytes.size());
}

// Characters as the spreadsheet program counts them (UTF-16 units).
size_t nameLength(const std::string &utf8)
{
    size_t units = 0;
    for (unsigned char c : utf8) {
        // Continuation bytes have the form 10xxxxxx and are not counted, so each character counts
        // once at its lead byte. A lead byte from 0xF0 up starts a four-byte character and counts
        // twice: "a" followed by one such character is five bytes but three units.
        if ((c & 0xC0) != 0x80)
            units++;
        if (c >= 0xF0)
            units++; // outside the basic plane: a surrogate pair
    }
    return units;
}

// Only A to Z are folded; other bytes must match exactly. Folding a letter keeps its byte length,
// so names of different sizes can be rejected at once.
bool sameNameIgnoringCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z')
            x = (unsigned char)(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = (unsigned char)(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Expects the name in UTF-8 already, since the length is counted from UTF-8 bytes. The sheet being
// named is left out of the duplicate test, so it may keep its name or change only its case; a new
// sheet passes 0, which matches no handle.
bool validSheetName(const Workbook &book, int sheetHandle, const std::string &name)
{
    if (name.empty() || nameLength(name) > EXCELRPT_MAX_SHEET_NAME)
        return false;
    if (name.find_first_of("[]:*?/\\") != std::string::npos)
        return false;
    if (name.front() == '\'' || name.back() == '\'')
        return false;
    for (int other : book.sheets) {
        Sheet *s = findSheet(other);
        if (other != sheetHandle && s && sameNameIgnoringCase(s->name, name))
            return false;
    }
    return true;
}

// "AB12" at text: 0-based row and column; the end of the reference in *end.
bool parseCell(const char *text, const char **end, int *row, int *column)
{
    const char *p = text;
    int col = 0, letters = 0;
    // Reads up to four letters although three is the limit, so a fourth is seen and refused
    // instead of being left for the digit loop. For "AB12", A gives 1 and B gives 1 * 26 + 2 = 28,
    // which becomes column 27, and the row becomes 11.
    while (letters < 4 && ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))) {
        int v = (*p >= 'a' ? *p - 'a' : *p - 'A') + 1;
        col = col * 26 + v;
        letters++;
        p++;
    }
    long r = 0;
    int digits = 0;
    // Stopping at eight digits keeps r far from overflow, while the eighth digit is enough for the
    // check below to refuse the number.
    while (digits < 8 && *p >= '0' && *p <= '9') {
        r = r * 10 + (*p - '0');
        digits++;
        p++;
    }
    if (letters == 0 || letters > 3 || digits == 0 || digits > 7 || col > EXCELRPT_MAX_COLUMNS || r < 1 ||
        r > EXCELRPT_MAX_ROWS)
        return false;
    *end = p;
    *row = (int)r - 1;
    *column = col - 1;
    return true;
}

struct Range {
    int firstRow, firstColumn, lastRow, lastColumn;
};

// Takes one cell or two joined by a colon, with the corners in any order: "C5:A2" gives rows 1 to
// 4 and columns 0 to 2. Null text, stray characters and a second colon fail, and *range is then
// left untouched.
bool parseRange(const char *text, Range *range)
{
    if (!text)
        return false;
    const char *end = nullptr;
    int r1, c1, r2, c2;
    if (!parseCell(text, &end, &r1, &c1))
        return false;
    // A single cell becomes a range of one. Otherwise the second parseCell starts just past the
    // colon and moves end on, so the last test in the chain looks at what follows the second
    // reference.
    if (*end == '\0') {
        r2 = r1;
        c2 = c1;
    } else if (*end != ':' || !parseCell(end + 1, &end, &r2, &c2) || *end != '\0') {
        return false;
    }
    range->firstRow = r1 < r2 ? r1 : r2;
    range->lastRow = r1 < r2 ? r2 : r1;
    range->firstColumn = c1 < c2 ? c1 : c2;
    range->lastColumn = c1 < c2 ? c2 : c1;
    return true;
}

// The cell at (row, column), made when missing. Null when memory ran out.
Cell *cellAt(Sheet &sheet, int row, int column)
{
    try {
        // May move the rows, and the insertions below may move the cells of a row, so a returned
        // pointer should be used before the next call for the same sheet.
        if ((size_t)row >= sheet.rows.size())
            sheet.rows.resize((size_t)row + 1);
        std::vector<Cell> &cells = sheet.rows[(size_t)row];
        // Sheets are filled in column order, so the new cell usually goes last.
        if (cells.empty() || cells.back().column < column) {
            cells.push_back(Cell{(uint16_t)column, 0, kNoText});
            return &cells.back();
        }
        // Finds the first cell whose column is not below the wanted one. The last cell is known to
        // qualify, so lo ends inside the vector. With columns 0, 2, 5 and 3 wanted, lo goes 0, 2
        // and stops there; the new cell goes in before 5 and the row stays sorted.
        size_t lo = 0, hi = cells.size();
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            if (cells[mid].column < column)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (cells[lo].column != column)
            cells.insert(cells.begin() + (long)lo, Cell{(uint16_t)column, 0, kNoText});
        return &cells[lo];
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

// Gives the index of the current style with one attribute changed. Styles are shared between
// cells, so an entry is not edited in place; an equal one is looked up by key and a new one
// appended only if none exists.
int styleWith(Workbook &book, int current, int attribute, int value)
{
    // A copy, not a reference: push_back may move the styles, and the shared entry must stay as it
    // is for the other cells using it.
    Style s = book.styles[(size_t)current];
    switch (attribute) {
    case EXCELRPT_RANGE_ATTR_HORIZONTAL_ALIGNMENT: s.halign = (uint8_t)value; break;
    case EXCELRPT_RANGE_ATTR_BOLD: s.bold = (uint8_t)value; break;
    case EXCELRPT_RANGE_ATTR_FONT_SIZE: s.fontSize = (uint16_t)value; break;
    case EXCELRPT_RANGE_ATTR_WRAP_TEXT: s.wrap = (uint8_t)value; break;
    default: break;
    }
    auto it = book.styleIndex.find(s.key());
    if (it != book.styleIndex.end())
        return it->second;
    book.styles.push_back(s);
    // Fits in 16 bits because validRangeValue limits the combinations: two alignments, bold and
    // wrap on or off, and 409 font sizes plus the default make 2 * 2 * 2 * 410 = 3280. Widening
    // those ranges means checking this again.
    uint16_t index = (uint16_t)(book.styles.size() - 1);
    book.styleIndex.emplace(s.key(), index);
    return index;
}

// Guards the narrowing casts in styleWith and the bit fields in Style::key, so values must pass
// here before they are stored.
bool validRangeValue(int attribute, int value)
{
    switch (attribute) {
    case EXCELRPT_RANGE_ATTR_HORIZONTAL_ALIGNMENT:
        return value == EXCELRPT_HALIGN_GENERAL || value == EXCELRPT_HALIGN_LEFT;
    case EXCELRPT_RANGE_ATTR_BOLD:
    case EXCELRPT_RANGE_ATTR_WRAP_TEXT:
        return value == 0 || value == 1;
    case EXCELRPT_RANGE_ATTR_FONT_SIZE:
        return value >= 1 && value <= 409;
    case EXCELRPT_RANGE_ATTR_COLUMN_WIDTH:
        return value >= 0 && value <= 255;
    default:
        return false;
    }
}

// The position is 1-based, or -1 for the end, and must have been checked by the caller. The
// sheet's handle goes into the workbook's list and the sheet itself into gSheets.
int newSheet(Workbook &book, int bookHandle, int position)
{
    auto sheet = std::make_unique<Sheet>();
    sheet->workbook = bookHandle;
    // The first free "SheetN", as the spreadsheet program names a new sheet.
    for (;;) {
        // The counter only goes up, and names already taken are passed over: if the first sheet
        // has been renamed to "Sheet2", the next new sheet tries "Sheet2", is refused and becomes
        // "Sheet3".
        sheet->name = "Sheet" + std::to_string(++book.sheetsMade);
        if (validSheetName(book, 0, sheet->name))
            break;
    }
    int handle = gNextHandle++;
    // With two sheets, position 1 inserts before the first and position 3 inserts at begin() + 2,
    // which is the end.
    if (position == -1)
        book.sheets.push_back(handle);
    else
        book.sheets.insert(book.sheets.begin() + (position - 1), handle);
    gSheets.emplace(handle, std::move(sheet));
    return handle;
}

void discardWorkbook(int handle)
{
    Workbook *book = findWorkbook(handle);
    if (!book)
        return;
    // The sheets go first, since the list of their handles lives in the workbook that is erased
    // next.
    for (int s : book->sheets)
        gSheets.erase(s);
    gWorkbooks.erase(handle);
}

// Writes the workbook with libxlsxwriter to file. Rows go out in order, so
// the library keeps only one row in memory at a time.
int writeXlsx(Workbook &book, const QString &file, const QString &tempFolder)
{
    QByteArray fileName = QFile::encodeName(file);
    QByteArray folder = QFile::encodeName(tempFolder);
    lxw_workbook_options options;
    std::memset(&options, 0, sizeof options);
    options.constant_memory = LXW_TRUE;
    // Points into folder, which lives until this function returns and so outlasts the
    // workbook_close below.
    options.tmpdir = folder.data();
    lxw_workbook *wb = workbook_new_opt(fileName.constData(), &options);
    if (!wb)
        return EXCELRPT_ERR_OUT_OF_MEMORY;

    // One library format per style index, made when a cell first needs it and then shared. The
    // formats belong to wb and are freed with it. Index 0 stays null, which the library takes as
    // its default format.
    std::vector<lxw_format *> formats(book.styles.size(), nullptr);
    auto formatOf = [&](uint16_t index) -> lxw_format * {
        if (index == 0)
            return nullptr;
        if (!formats[index]) {
            const Style &s = book.styles[index];
            lxw_format *f = workbook_add_format(wb);
            if (f) {
                if (s.halign == EXCELRPT_HALIGN_LEFT)
                    format_set_align(f, LXW_ALIGN_LEFT);
                if (s.bold)
                    format_set_bold(f);
                if (s.wrap)
                    format_set_text_wrap(f);
                if (s.fontSize)
                    format_set_font_size(f, s.fontSize);
            }
            formats[index] = f;
        }
        return formats[index];
    };

    bool ok = true;
    for (int handle : book.sheets) {
        Sheet *sheet = findSheet(handle);
        lxw_worksheet *ws = sheet ? workbook_add_worksheet(wb, sheet->name.c_str()) : nullptr;
        // Leaves the loop rather than the function, because workbook_close still has to run to
        // free wb.
        if (!ws) {
            ok = false;
            break;
        }
        for (const auto &w : sheet->widths)
            worksheet_set_column(ws, (lxw_col_t)w.first, (lxw_col_t)w.first, w.second, nullptr);
        for (size_t r = 0; r < sheet->rows.size(); r++) {
            for (const Cell &c : sheet->rows[r]) {
                lxw_format *f = formatOf(c.style);
                // A cell set to empty text is treated like one that holds attributes only. It is
                // written as a blank if it has a format; without one there is nothing to show, so
                // it is left out.
                if (c.text == kNoText || sheet->texts[c.text] == '\0') {
                    if (f)
                        worksheet_write_blank(ws, (lxw_row_t)r, c.column, f);
                    continue;
                }
                const char *text = sheet->texts.c_str() + c.text;
                if (hasHighBytes(text))
                    worksheet_write_string(ws, (lxw_row_t)r, c.column, toUtf8(text).c_str(), f);
                else
                    worksheet_write_string(ws, (lxw_row_t)r, c.column, text, f);
            }
        }
    }
    // Much of the output is produced here, not in the write calls above, so the result of closing
    // decides whether the file is good.
    lxw_error closed = workbook_close(wb); // frees the workbook in every case
    if (!ok || closed != LXW_NO_ERROR) {
        UTIL_DebugPrintf("EXCELRPT_WorkbookSave: %s\r\n", ok ? lxw_strerror(closed) : "a sheet was refused");
        return EXCELRPT_ERR_WRITE;
    }
    return EXCELRPT_OK;
}

} // namespace

int EXCELRPT_ApplicationNew(int visible, int *app)
{
    (void)visible;
    if (!app)
        return EXCELRPT_ERR_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> guard(gLock);
    if (int fault = faultFor(EXCELRPT_CALL__APPLICATION_NEW))
        return fault;
    int handle = gNextHandle++;
    gApps.emplace(handle, App());
    *app = handle;
    return EXCELRPT_OK;
}

// The attribute and value are checked but not kept; the call has no effect on the workbooks or the
// saved file.
int EXCELRPT_SetApplicationAttribute(int app, int attribute, int value)
{
    std::lock_guard<std::mutex> guard(gLock);
    if (!gApps.count(app))
        return EXCELRPT_ERR_INVALID_HANDLE;
    if (attribute != EXCELRPT_APP_ATTR_WINDOW_STATE ||
        (value != EXCELRPT_WINDOW_STATE_NORMAL && value != EXCELRPT_WINDOW_STATE_MINIMISED &&
         value != EXCELRPT_WINDOW_STATE_MAXIMISED))
        return EXCELRPT_ERR_INVALID_ARGUMENT;
    if (int fault = faultFor(EXCELRPT_CALL__SET_APPLICATION_ATTRIBUTE))
        return fault;
    return EXCELRPT_OK;
}

int EXCELRPT_WorkbookNew(int app, int *workbook)
{
    if (!workbook)
        return EXCELRPT_ERR_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> guard(gLock);
    auto it = gApps.find(app);
    if (it == gApps.end())
        return EXCELRPT_ERR_INVALID_HANDLE;
    // Placed after the argument and handle checks, so a call refused by them does not use up any
    // of the fault's skip or count.
    if (int fault = faultFor(EXCELRPT_CALL__WORKBOOK_NEW))
        return fault;
    try {
        auto book = std::make_unique<Workbook>();
        book->app = app;
        int handle = gNextHandle++;
        // Taken before the move below: moving the unique_ptr hands over ownership but leaves the
        // Workbook at the same address, so b stays valid.
        Workbook &b = *book;
        gWorkbooks.emplace(handle, std::move(book));
        newSheet(b, handle, -1);
        it->second.workbooks.push_back(handle);
        *workbook = handle;
    } catch (const std::bad_alloc &) {
        return EXCELRPT_ERR_OUT_OF_MEMORY;
    }
    return EXCELRPT_OK;
}

int EXCELRPT_GetWorksheetFromIndex(int workbook, int index, int *worksheet)
{
    if (!worksheet)
        return EXCELRPT_ERR_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> guard(gLock);
    Workbook *book = findWorkbook(workbook);
    if (!book)
        return EXCELRPT_ERR_INVALID_HANDLE;
    // Indexes start at 1 and follow the sheets' current order, so inserting a sheet in front
    // shifts the numbers of those behind it while their handles stay the same.
    if (index < 1 || (size_t)index > book->sheets.size())
        return EXCELRPT_ERR_INVALID_ARGUMENT;
    if (int fault = faultFor(EXCELRPT_CALL__GET_WORKSHEET_FROM_INDEX))
        return fault;
    *worksheet = book->sheets[(size_t)index - 1];
    return EXCELRPT_OK;
}

int EXCELRPT_WorksheetNew(int workbook, int position, int *worksheet)
{
    if (!worksheet)
        return EXCELRPT_ERR_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> guard(gLock);
    Workbook *book = findWorkbook(workbook);
    if (!book)
        return EXCELRPT_ERR_INVALID_HANDLE;
    if (position != -1 && (position < 1 || (size_t)position > book->sheets.size() + 1))
        return EXCELRPT_ERR_INVALID_ARGUMENT;
    if (int fault = faultFor(EXCELRPT_CALL__WORKSHEET_NEW))
        return fault;
    try {
        *worksheet = newSheet(*book, workbook, position);
    } catch (const std::bad_alloc &) {
        return EXCELRPT_ERR_OUT_OF_MEMORY;
    }
    return EXCELRPT_OK;
}

int EXCELRPT_SetWorksheetAttribute(int worksheet, int attribute, const char *text)
{
    if (attribute != EXCELRPT_SHEET_ATTR_NAME || !text)
        return EXCELRPT_ERR_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> guard(gLock);
    Sheet *sheet = findSheet(worksheet);
    if (!sheet)
        return EXCELRPT_ERR_INVALID_HANDLE;
    if (int fault = faultFor(EXCELRPT_CALL__SET_WORKSHEET_ATTRIBUTE))
        return fault;
    // Converted before the check, so that the length limit and the duplicate test work on the same
    // form as the stored names.
    std::string name = toUtf8(text);
    Workbook *book = findWorkbook(sheet->workbook);
    if (!book || !validSheetName(*book, worksheet, name))
        return EXCELRPT_ERR_SHEET_NAME;
    sheet->name = name;
    return EXCELRPT_OK;
}

int EXCELRPT_GetWorksheetName(int worksheet, char *out, size_t outSize)
{
    if (!out || outSize == 0)
        return EXCELRPT_ERR_INVALID_ARGUMENT;
    std::lock_guard<std::mutex> guard(gLock);
    Sheet *sheet = findSheet(worksheet);
    if (!sheet)
        return EXCELRPT_ERR_INVALID_HANDLE;
    // A name that does not fit is cut to outSize - 1 bytes and terminated, and the call still
    // reports success.
    std::snprintf(out, outSize, "%s", sheet->name.c_str());
    return EXCELRPT_OK;
}

int EXCELRPT_TextToUtf8(const char *text, char *out, size_t outSize)
{
    if (!out || outSize == 0)
        return EXCELRPT_ERR_INVALID_ARGUMENT;
    // Set before the null test, so that out holds an empty string when text is null.
    out[0] = '\0';
    if (!text)
        return EXCELRPT_ERR_INVALID_ARGUMENT;
    int status = uiimpl::copyOut(uiimpl::toQString(text), out, outSize);
    return status == UI_OK ? EXCELRPT_OK : EXCELRPT_ERR_INVALID_ARGUMENT;
}

// Stores text in exactly one cell; a range such as "A1:A1" is accepted because it covers just one.
// The observer hears of it after the text is stored, on the calling thread, and not when the call
// fails.
int EXCELRPT_SetCellValue(int worksheet, const char *cellRef, const char *text)
{
    if (!text)
        return EXCELRPT_ERR_INVALID_ARGUMENT;
    Range range;
    if (!parseRange(cellRef, &range) || range.firstRow != range.lastRow || range.firstColumn != range.lastColumn)
        return EXCELRPT_ERR_CELL_REFERENCE;
    {
        // The block ends the lock before the observer runs. gLock is not recursive, so an observer
        // calling back in while it was held would block on it.
        std::lock_guard<std::mutex> guard(gLock);
        Sheet *sheet = findSheet(worksheet);
        if (!sheet)
            return EXCELRPT_ERR_INVALID_HANDLE;
        size_t length = std::strlen(text);
        // The 1 is for the terminator, which is stored with each text and marks where it ends.
        if (sheet->texts.size() + length + 1 >= (size_t)kNoText)
            return EXCELRPT_ERR_OUT_OF_MEMORY;
        Cell *cell = cellAt(*sheet, range.firstRow, range.firstColumn);
        if (!cell)
            return EXCELRPT_ERR_OUT_OF_MEMORY;
        // New text is added at the end even when the cell already had some; the old bytes stay in
        // the store until the sheet is discarded. The offset goes into the cell only after the
        // append succeeds, so a failure leaves the cell's former text in place.
        uint32_t offset = (uint32_t)sheet->texts.size();
        try {
            sheet->texts.append(text, length + 1);
        } catch (const std::bad_alloc &) {
            return EXCELRPT_ERR_OUT_OF_MEMORY;
        }
        cell->text = offset;
    }
    // Outside the lock: an observer may call the layer.
    HookSlotCall observer(observerSlot());
    if (observer)
        observer.function<ExcelRptCellObserverPtr>()(worksheet, cellRef, text, observer.data());
    return EXCELRPT_OK;
}

int EXCELRPT_SetCellRangeAttribute(int worksheet, const char *range, int attribute, int value)
{
    if (!validRangeValue(attribute, value))
        return EXCELRPT_ERR_INVALID_ARGUMENT;
    Range r;
    if (!parseRange(range, &r))
        return EXCELRPT_ERR_CELL_REFERENCE;
    std::lock_guard<std::mutex> guard(gLock);
    Sheet *sheet = findSheet(worksheet);
    Workbook *book = sheet ? findWorkbook(sheet->workbook) : nullptr;
    // One test covers both cases, since book is also null when the sheet was not found.
    if (!book)
        return EXCELRPT_ERR_INVALID_HANDLE;
    if (int fault = faultFor(EXCELRPT_CALL__SET_CELL_RANGE_ATTRIBUTE))
        return fault;
    try {
        // Widths belong to whole columns, so the rows of the range play no part: "A1:C9" sets
        // columns 0 to 2 and makes no cells.
        if (attribute == EXCELRPT_RANGE_ATTR_COLUMN_WIDTH) {
            for (int c = r.firstColumn; c <= r.lastColumn; c++)
                sheet->widths[c] = value;
            return EXCELRPT_OK;
        }
        // Each cell in the range is created if missing, so memory grows with its area. If memory
        // runs out midway, the cells already visited keep the new attribute.
        for (int row = r.firstRow; row <= r.lastRow; row++) {
            for (int c = r.firstColumn; c <= r.lastColumn; c++) {
                Cell *cell = cellAt(*sheet, row, c);
                if (!cell)
                    return EXCELRPT_ERR_OUT_OF_MEMORY;
                cell->style = (uint16_t)styleWith(*book, cell->style, attribute, value);
            }
        }
    } catch (const std::bad_alloc &) {
        return EXCELRPT_ERR_OUT_OF_MEMORY;
    }
    return EXCELRPT_OK;
}

int EXCELRPT_WorkbookSave(int workbook, const char *path)
{
    if (!path || !*path)
        return EXCELRPT_ERR_INVALID_ARGUMENT;
    // Held for the whole save, so the sheets cannot change while they are written; calls from
    // other threads wait until it ends, even those for other workbooks.
    std::lock_guard<std::mutex> guard(gLock);
    Workbook *book = findWorkbook(workbook);
    if (!book)
        return EXCELRPT_ERR_INVALID_HANDLE;
    if (int fault = faultFor(EXCELRPT_CALL__WORKBOOK_SAVE))
        return fault;
    // The library writes into a private folder that the destructor removes on each way out, so the
    // target path is not touched until a complete workbook exists.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/orvfmd-xlsx-XXXXXX"));
    if (!folder.isValid())
        return EXCELRPT_ERR_WRITE;
    QString file = folder.filePath(QStringLiteral("workbook.xlsx"));
    int result = writeXlsx(*book, file, folder.path());
    if (result != EXCELRPT_OK)
        return result;
    QFile written(file);
    if (!written.open(QIODevice::ReadOnly))
        return EXCELRPT_ERR_WRITE;
    QByteArray bytes = written.readAll();
    // readAll does not report an error by itself, so a short read shows up only as a size
    // difference. Without this check a cut-off workbook could replace the target.
    if (bytes.size() != written.size())
        return EXCELRPT_ERR_WRITE;
    written.close();
    // The copy beside the target is synced and renamed in place: never half a file.
    if (UTIL_WriteFileAtomic(path, bytes.constData(), (size_t)bytes.size()) != UTIL_OK)
        return EXCELRPT_ERR_WRITE;
    return EXCELRPT_OK;
}

int EXCELRPT_OpenWorkbookFile(const char *path)
{
    if (!path || !*path)
        return EXCELRPT_ERR_INVALID_ARGUMENT;
    // Only the exact value "1" turns launching off, and the call then reports success without
    // starting anything.
    const char *skip = std::getenv("ORVFMD_EXCEL_NO_LAUNCH");
    if (skip && std::strcmp(skip, "1") == 0)
        return EXCELRPT_OK;
    return UTIL_OpenWithDesktop(path) == UTIL_OK ? EXCELRPT_OK : EXCELRPT_ERR_LAUNCH;
}

int EXCELRPT_DiscardObjHandle(int app)
{
    std::lock_guard<std::mutex> guard(gLock);
    auto it = gApps.find(app);
    if (it == gApps.end())
        return EXCELRPT_ERR_INVALID_HANDLE;
    // discardWorkbook changes gWorkbooks and gSheets but not gApps, so the iterator and the list
    // being walked stay valid until the erase below.
    for (int book : it->second.workbooks)
        discardWorkbook(book);
    gApps.erase(it);
    return EXCELRPT_OK;
}

// The messages are string literals, so callers may keep the pointer and must not free it.
const char *EXCELRPT_GetErrorMessage(int code)
{
    switch (code) {
    case EXCELRPT_OK: return "Success";
    case EXCELRPT_ERR_INVALID_ARGUMENT: return "Invalid argument";
    case EXCELRPT_ERR_INVALID_HANDLE: return "Invalid handle";
    case EXCELRPT_ERR_OUT_OF_MEMORY: return "Out of memory";
    case EXCELRPT_ERR_SHEET_NAME: return "Sheet name not allowed";
    case EXCELRPT_ERR_CELL_REFERENCE: return "Invalid cell reference";
    case EXCELRPT_ERR_WRITE: return "The file could not be written";
    case EXCELRPT_ERR_LAUNCH: return "No spreadsheet program could be started";
    default: return "Unknown error";
    }
}

// Replaces whatever fault was set for this call. Negative skip and count become 0, so a count of 0
// or less means the fault has no end, and a code of 0 removes it. A call number out of range is
// ignored.
void EXCELRPT_SetFault(int call, int skip, int count, int code)
{
    if (call < 0 || call >= EXCELRPT_CALL__COUNT)
        return;
    std::lock_guard<std::mutex> guard(gLock);
    gFaults[call].skip = skip > 0 ? skip : 0;
    gFaults[call].count = count > 0 ? count : 0;
    gFaults[call].code = code;
}

void EXCELRPT_SetCellObserver(ExcelRptCellObserverPtr observer, void *data)
{
    // The slot holds one general function pointer type. The cast is sound because
    // EXCELRPT_SetCellValue asks for the same ExcelRptCellObserverPtr type back before calling;
    // both places must change together.
    HOOKSLOT_Set(observerSlot(), reinterpret_cast<HookFunctionPtr>(observer), data);
}
