// Spreadsheet cell references (column letters A..Z, AA..ZZ, AAA.. followed
// by the row, as in A1), a stand-in for empty texts, and small in-place text
// cleaners.
//
// Columns are numbered from 1 (A); the letters follow the spreadsheet rule
// (bijective base 26): 26 Z, 27 AA, 702 ZZ, 703 AAA, 16384 XFD.
// RowColToExcelCell answers in a buffer of the calling thread that its next
// call overwrites. Every other function works in the caller's buffers.
#ifndef ORVFMD_MYSTRINGUTILS_H
#define ORVFMD_MYSTRINGUTILS_H

#include <stddef.h>

#define STRING_EXCEL_MAX_COLUMN 16384

// Writes the letters of column (none for a column of 0 or less) and then row
// in decimal into out (outSize bytes, always terminated). Returns 0, or 4
// (FMD_ERR__DATA) when the reference did not fit and was cut.
int STRING_CoordsToExcelCellRef(char *out, size_t outSize, int row, int column);

// STRING_CoordsToExcelCellRef into the calling thread's own buffer.
const char *RowColToExcelCell(int row, int column);

// Writes the letters of column (1..16384) and a NUL into out (at least 4
// bytes). Returns 0, or 4 for a column outside that range (nothing written).
int STRING_ColumnNumberToLetter(char *out, int column);

// Length of the longest start of text (length bytes) that fits keep bytes
// without cutting a UTF-8 character in two.
size_t STRING_CutLength(const char *text, size_t length, size_t keep);

// text into a fixed field of width bytes: cut to width - 1 bytes on a
// character boundary, terminated, the rest zero-filled. A null text gives the
// empty text. Returns 1 when the text was cut, else 0.
int STRING_CopyText(char *field, size_t width, const char *text);

// text when it is non-null and not empty, else replacement.
const char *STRING_RepIfNull(const char *text, const char *replacement);

// 0 when text has at least 2 characters: 1 to 3 letters, then at most 3
// digits and nothing else; 4 otherwise.
int STRING_IsValidSpreadsheetCellRef(const char *text);

// Upper-case letters (1 to 3) then digits (1 to 4) at the start of a text of
// at least 2 characters: *row and *column from them; 0, or 4 (outputs left
// as they were) when the text has another shape.
int STRING_ExcelCellRefToCoords(const char *text, int *row, int *column);

// Keeps letters and digits of the first length bytes, upper-cases them,
// parses them and writes the reference back in its canonical form ("a01"
// becomes "A1"). Returns 0, or 4 when nothing parsable was left.
int STRING_ParseExcelCellRef(char *buffer, size_t length);

// The cleaners below work on the first length bytes of buffer: the bytes
// kept move to the front in their order, the rest becomes NUL, and the
// number of bytes kept (NULs included) is returned.

// Keeps letters, digits and NULs.
size_t STRING_RemoveNonAlphanumericChars(char *buffer, size_t length);
// Keeps printable characters that are not punctuation, '-', '.', '_' and NULs.
size_t STRING_RemoveNonFilenameChars(char *buffer, size_t length);
// Drops non-printable characters other than NUL when replacement is NUL,
// otherwise replaces each of them by replacement.
size_t STRING_RemoveAndReplaceNonPrintableChars(char *buffer, size_t length, char replacement);
// Keeps digits, '-', '.', '/', ':' and NULs.
size_t STRING_RemoveNonDateTimeChars(char *buffer, size_t length);

// Upper-cases the first length bytes in place.
void STRING_ToUppercase(char *buffer, size_t length);

#endif
