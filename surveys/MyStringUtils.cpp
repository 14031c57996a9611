/*
 * Cuts, filters and converts text, mostly in buffers the caller owns. The filters share one
 * routine, Filter, and differ only in the test they hand it; their length is the size of the
 * buffer, not of the text. STRING_ParseExcelCellRef chains the pieces: filter, uppercase, parse to
 * numbers, write back in normal form. Characters are classed by fixed ASCII ranges, so the locale
 * has no influence.
 */
#include "surveys/MyStringUtils.h"

#include "operation/TextStrings.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Ctype in the "C" sense: bytes above 0x7F are neither letters nor digits.
static bool IsAsciiAlpha(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
static bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
static bool IsAsciiPrint(unsigned char c) { return c >= 0x20 && c < 0x7F; }
static bool IsAsciiPunct(unsigned char c) { return IsAsciiPrint(c) && c != ' ' && !IsAsciiAlpha(c) && !IsAsciiDigit(c); }

// Letters of a positive column, most significant first, into out (at least
// 8 bytes: an int has at most 7 letters). Returns the letter count.
static size_t ColumnLetters(char *out, long long column)
{
    char reversed[8];
    size_t n = 0;
    // Column letters have no zero digit, hence the 1 taken off before each division. Column 28: 27
    // % 26 = 1 gives B, 27 / 26 = 1 gives A, so "AB"; column 26 gives "Z". Zero or a negative
    // column gives no letters.
    while (column > 0 && n < sizeof reversed) {
        reversed[n++] = (char)('A' + (column - 1) % 26);
        column = (column - 1) / 26;
    }
    for (size_t i = 0; i < n; i++)
        out[i] = reversed[n - 1 - i];
    out[n] = '\0';
    return n;
}

size_t STRING_CutLength(const char *text, size_t length, size_t keep)
{
    if (!text || length <= keep)
        return text ? length : 0;
    // Back up over continuation bytes to the lead byte of the character that
    // would be split, and drop it too.
    size_t i = keep;
    // text[keep] is the first byte to be dropped; if it starts a character, the cut is already
    // clean. For "a" plus a two-byte character and keep 2, it is a continuation byte, so i goes
    // back to 1 and only "a" stays.
    while (i > 0 && ((unsigned char)text[i] & 0xC0) == 0x80)
        i--;
    return i;
}

int STRING_CopyText(char *field, size_t width, const char *text)
{
    if (!field || width == 0)
        return 0;
    // Looks at no more than width bytes, so a long source is not scanned to its end. A length
    // equal to width means there is no room for the terminator: with width 4, "abc" fits and
    // "abcd" is cut to "abc".
    size_t length = text ? strnlen(text, width) : 0;
    int cut = 0;
    if (length >= width) {
        length = STRING_CutLength(text, length, width - 1);
        cut = 1;
    }
    memset(field, 0, width);
    if (length)
        memcpy(field, text, length);
    return cut;
}

int STRING_CoordsToExcelCellRef(char *out, size_t outSize, int row, int column)
{
    if (!out || outSize == 0)
        return FMD_ERR__NULL_POINTER;
    char letters[8];
    // The column is not range-checked here: row 12, column 28 gives "AB12", while column 0 gives
    // the row number alone.
    ColumnLetters(letters, column);
    int written = snprintf(out, outSize, "%s%d", letters, row);
    return (written < 0 || (size_t)written >= outSize) ? FMD_ERR__DATA : FMD_ERR__SUCCESS;
}

const char *RowColToExcelCell(int row, int column)
{
    // 7 letters, a sign, 10 digits and the terminator.
    static thread_local char cell[32];
    // The buffer is reused by the next call on the same thread, so two results used in one
    // expression would both show the later cell.
    STRING_CoordsToExcelCellRef(cell, sizeof cell, row, column);
    return cell;
}

int STRING_ColumnNumberToLetter(char *out, int column)
{
    if (column < 1 || column > STRING_EXCEL_MAX_COLUMN) {
        fputs("STRING_ColumnNumberToLetter : col must be >= 1 and <= 16384\r\n", stderr);
        return FMD_ERR__DATA;
    }
    if (!out)
        return FMD_ERR__NULL_POINTER;
    char letters[8];
    size_t n = ColumnLetters(letters, column);
    // Copies the terminator too; out needs 4 bytes for a three-letter column such as 16384, "XFD".
    memcpy(out, letters, n + 1);
    return FMD_ERR__SUCCESS;
}

const char *STRING_RepIfNull(const char *text, const char *replacement)
{
    // Empty text counts as missing. The result is one of the two pointers passed in, not a copy.
    return (text && text[0]) ? text : replacement;
}

int STRING_IsValidSpreadsheetCellRef(const char *text)
{
    if (!text || strlen(text) < 2)
        return FMD_ERR__DATA;
    size_t i = 0;
    while (IsAsciiAlpha((unsigned char)text[i]))
        i++;
    // The limits differ from STRING_ExcelCellRefToCoords: lower case passes here and a row has at
    // most three digits; there only capitals pass, with up to four digits.
    if (i < 1 || i > 3)
        return FMD_ERR__DATA;
    size_t digits = 0;
    while (IsAsciiDigit((unsigned char)text[i + digits]))
        digits++;
    if (digits > 3 || text[i + digits] != '\0')
        return FMD_ERR__DATA;
    return FMD_ERR__SUCCESS;
}

int STRING_ExcelCellRefToCoords(const char *text, int *row, int *column)
{
    if (!text || !row || !column || strlen(text) < 2)
        return FMD_ERR__DATA;
    size_t letters = 0;
    int col = 0;
    // Reads at most one letter beyond the three allowed, enough to detect an overlong column while
    // col cannot overflow. "AB" gives 1, then 1 * 26 + 2 = 28. The digit loop below is bounded in
    // the same way.
    while (letters < 4 && text[letters] >= 'A' && text[letters] <= 'Z') {
        col = col * 26 + (text[letters] - 'A' + 1);
        letters++;
    }
    if (letters < 1 || letters > 3)
        return FMD_ERR__DATA;
    size_t digits = 0;
    int r = 0;
    while (digits < 5 && IsAsciiDigit((unsigned char)text[letters + digits])) {
        r = r * 10 + (text[letters + digits] - '0');
        digits++;
    }
    if (digits < 1 || digits > 4)
        return FMD_ERR__DATA;
    *row = r;
    *column = col;
    return FMD_ERR__SUCCESS;
}

int STRING_ParseExcelCellRef(char *buffer, size_t length)
{
    if (!buffer || length == 0)
        return FMD_ERR__DATA;
    // "$a$07" becomes "a07", then "A07", is parsed as row 7, column 1 and written back as "A7".
    // When parsing fails, the buffer keeps the cleaned, uppercased text.
    STRING_RemoveNonAlphanumericChars(buffer, length);
    STRING_ToUppercase(buffer, length);
    // The cleaned text may fill all length bytes; parse a terminated copy.
    char *text = (char *)calloc(length + 1, 1);
    if (!text)
        return FMD_ERR__DMA;
    memcpy(text, buffer, length);
    int row = 0, column = 0;
    int status = text[0] ? STRING_ExcelCellRefToCoords(text, &row, &column) : FMD_ERR__DATA;
    free(text);
    if (status != FMD_ERR__SUCCESS)
        return status;
    // Needs room for the terminator: a 2-byte buffer filled by "A1" gives FMD_ERR__DATA.
    return STRING_CoordsToExcelCellRef(buffer, length, row, column);
}

// Moves the bytes that keep() accepts to the front, NUL-fills the rest.
template <typename Keep>
static size_t Filter(char *buffer, size_t length, Keep keep)
{
    if (!buffer)
        return 0;
    char *result = (char *)calloc(length + 1, 1);
    // Without memory the buffer stays unfiltered and 0 is returned.
    if (!result)
        return 0;
    size_t kept = 0;
    for (size_t i = 0; i < length; i++) {
        char c = buffer[i];
        // keep gets a pointer so that it may change the byte as well as judge it. The tests in use
        // accept zero bytes, which stops bytes behind the terminator from joining the text; kept
        // therefore counts those zeros too.
        if (keep(&c))
            result[kept++] = c;
    }
    memcpy(buffer, result, length);
    free(result);
    return kept;
}

size_t STRING_RemoveNonAlphanumericChars(char *buffer, size_t length)
{
    return Filter(buffer, length, [](char *c) {
        unsigned char u = (unsigned char)*c;
        return u == 0 || IsAsciiAlpha(u) || IsAsciiDigit(u);
    });
}

size_t STRING_RemoveNonFilenameChars(char *buffer, size_t length)
{
    return Filter(buffer, length, [](char *c) {
        unsigned char u = (unsigned char)*c;
        // Dash, dot and underscore are punctuation to IsAsciiPunct, so they are let through by
        // name; letters, digits and the space pass the last test.
        return u == 0 || u == '-' || u == '.' || u == '_' || (IsAsciiPrint(u) && !IsAsciiPunct(u));
    });
}

size_t STRING_RemoveAndReplaceNonPrintableChars(char *buffer, size_t length, char replacement)
{
    return Filter(buffer, length, [replacement](char *c) {
        unsigned char u = (unsigned char)*c;
        if (u == 0 || IsAsciiPrint(u))
            return true;
        // A zero replacement means remove. Otherwise each byte is replaced singly, so a two-byte
        // UTF-8 character becomes two replacements.
        if (replacement == '\0')
            return false;
        *c = replacement;
        return true;
    });
}

size_t STRING_RemoveNonDateTimeChars(char *buffer, size_t length)
{
    return Filter(buffer, length, [](char *c) {
        unsigned char u = (unsigned char)*c;
        // Spaces are dropped, so "03/03/19 14:05" becomes "03/03/1914:05".
        return u == 0 || IsAsciiDigit(u) || u == '-' || u == '.' || u == '/' || u == ':';
    });
}

void STRING_ToUppercase(char *buffer, size_t length)
{
    if (!buffer)
        return;
    // Covers the full length, past any terminator; bytes of multi-byte characters lie outside a to
    // z and stay unchanged.
    for (size_t i = 0; i < length; i++)
        if (buffer[i] >= 'a' && buffer[i] <= 'z')
            buffer[i] = (char)(buffer[i] - 'a' + 'A');
}
