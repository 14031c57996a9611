/*
 * Runs the string helpers over tables of inputs and checks the text they write, their return code
 * and the bytes around the text. Buffers are pre-filled with a marker letter, so a missing
 * terminator, a missing zero fill or a write past the given length shows up as a failed
 * comparison. The helpers that are given a width or a length must stay inside it, and texts
 * holding multi-byte characters are cut in front of a character and not through it. The tables are
 * independent of each other and share no state.
 */
#include "surveys/MyStringUtils.h"

#include "operation/TextStrings.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

TEST(MyStringUtils, ColumnLettersFollowTheSpreadsheetRule)
{
    // Column letters count in base 26 without a zero digit, so each letter stands for 1 to 26. 703
    // is 1*676 + 1*26 + 1, giving "AAA", and 16384 is 24*676 + 6*26 + 4, giving "XFD".
    const struct { int column; const char *letters; } cases[] = {
        {1, "A"},    {26, "Z"},     {27, "AA"},    {52, "AZ"},  {53, "BA"},
        {702, "ZZ"}, {703, "AAA"},  {1378, "AZZ"}, {1379, "BAA"}, {16384, "XFD"},
    };
    for (const auto &c : cases) {
        // No terminator in the marker bytes: the string comparison works only if the helper writes
        // its own. "XFD" needs all four bytes.
        char out[4] = {'x', 'x', 'x', 'x'};
        EXPECT_EQ(STRING_ColumnNumberToLetter(out, c.column), 0) << c.column;
        EXPECT_STREQ(out, c.letters) << c.column;
    }
    // The accepted range is 1 to 16384. Outside it the buffer must stay as it was, hence the
    // terminated "xxx".
    for (int refused : {0, -1, 16385, 1 << 30}) {
        char out[4] = {'x', 'x', 'x', '\0'};
        EXPECT_EQ(STRING_ColumnNumberToLetter(out, refused), FMD_ERR__DATA) << refused;
        EXPECT_STREQ(out, "xxx") << "nothing written for " << refused;
    }
}

TEST(MyStringUtils, CellReferences)
{
    // This formatter has no upper column limit: 2147483647 still becomes seven letters. Column 0
    // gives no letters at all, and the row is printed as a signed number, whatever its value.
    const struct { int row, column; const char *cell; } cases[] = {
        {12, 28, "AB12"}, {1, 1, "A1"}, {0, 3, "C0"}, {-5, 2, "B-5"}, {7, 0, "7"},
        {2147483647, 16384, "XFD2147483647"}, {-2147483647 - 1, 2147483647, "FXSHRXW-2147483648"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(RowColToExcelCell(c.row, c.column), c.cell) << c.row << "," << c.column;

    // "AB100" needs six bytes. With four, three characters and the terminator remain, and the
    // error code is the sign that the reference is incomplete.
    char small[4];
    EXPECT_EQ(STRING_CoordsToExcelCellRef(small, sizeof small, 100, 28), FMD_ERR__DATA);
    EXPECT_STREQ(small, "AB1"); // cut, still terminated
}

TEST(MyStringUtils, ReplacementForEmptyTexts)
{
    EXPECT_STREQ(STRING_RepIfNull("x", "-"), "x");
    EXPECT_STREQ(STRING_RepIfNull("", "-"), "-");
    EXPECT_STREQ(STRING_RepIfNull(nullptr, "-"), "-");
}

TEST(MyStringUtils, FixedFieldsAreCutOnACharacterBoundaryAndZeroFilled)
{
    // "\xC3\xA9" is one two-byte character, "\xE2\x82\xAC" one of three.
    const struct { const char *text; size_t width; const char *want; int cut; } cases[] = {
        {"abc", 8, "abc", 0},
        {"abcdefgh", 8, "abcdefg", 1},
        {"abcdef\xC3\xA9", 8, "abcdef", 1},       // the two-byte character would be split
        {"abcde\xC3\xA9", 8, "abcde\xC3\xA9", 0}, // fits exactly with its terminator
        {"ab\xE2\x82\xAC", 5, "ab", 1},
        {"ab\xE2\x82\xAC", 6, "ab\xE2\x82\xAC", 0},
        {"", 4, "", 0},
        {nullptr, 4, "", 0},
    };
    for (const auto &c : cases) {
        char field[16];
        // The marker makes both the zero fill and the first byte behind the field visible, so the
        // widths in the table must stay below 16.
        std::memset(field, 'x', sizeof field);
        EXPECT_EQ(STRING_CopyText(field, c.width, c.text), c.cut) << c.want;
        EXPECT_STREQ(field, c.want);
        for (size_t i = std::strlen(field); i < c.width; i++)
            EXPECT_EQ(field[i], 0) << "zero-filled at " << i;
        EXPECT_EQ(field[c.width], 'x') << "nothing written past the field";
    }
}

TEST(MyStringUtils, CellReferenceShapes)
{
    // The check and the parser disagree on purpose of the table: "AB" passes the check but does
    // not parse, "A1234" parses but fails the check, and lower-case "a1" passes the check only.
    const struct { const char *text; int valid; int parsed; int row, column; } cases[] = {
        {"A1", 0, 0, 1, 1},     {"AB12", 0, 0, 12, 28},  {"XFD999", 0, 0, 999, 16384},
        {"AB", 0, 4, 0, 0},     {"A", 4, 4, 0, 0},       {"ABCD1", 4, 4, 0, 0},
        {"A1234", 4, 0, 1234, 1}, {"A12345", 4, 4, 0, 0}, {"1A", 4, 4, 0, 0},
        {"a1", 0, 4, 0, 0},     {"A1x", 4, 0, 1, 1},     {"", 4, 4, 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(STRING_IsValidSpreadsheetCellRef(c.text), c.valid) << c.text;
        // Both start at 0, so the zeros expected for refused texts mean that nothing was left in
        // them.
        int row = 0, column = 0;
        EXPECT_EQ(STRING_ExcelCellRefToCoords(c.text, &row, &column), c.parsed) << c.text;
        EXPECT_EQ(row, c.row) << c.text;
        EXPECT_EQ(column, c.column) << c.text;
    }
}

TEST(MyStringUtils, ParseWritesTheCanonicalReference)
{
    // Spaces and dollar signs go, letters become upper case and leading zeros of the row are
    // dropped: " $ab$12 " ends as "AB12". On a refusal the buffer may still have changed, as "$$"
    // becomes empty.
    const struct { const char *in; int status; const char *out; } cases[] = {
        {"a01", 0, "A1"}, {" $ab$12 ", 0, "AB12"}, {"xfd0999", 0, "XFD999"},
        {"$$", 4, ""},    {"12", 4, "12"},
    };
    for (const auto &c : cases) {
        char buffer[16] = {};
        strncpy(buffer, c.in, sizeof buffer - 1);
        EXPECT_EQ(STRING_ParseExcelCellRef(buffer, strlen(c.in)), c.status) << c.in;
        EXPECT_STREQ(buffer, c.out) << c.in;
    }
}

TEST(MyStringUtils, CleanersKeepOnlyTheirCharacters)
{
    const struct {
        // Selects the cleaner in the switch below; the rows with 1 run the file name cleaner.
        int which;
        const char *in;
        const char *out;
        size_t kept;
    } cases[] = {
        {0, "a-b_9 !", "ab9", 3},
        {1, "my file:*?.osf", "my file.osf", 11},
        {1, "s\xC3\xA9_1-2", "s_1-2", 5},
        {2, "a\tb\r\n", "a?b??", 5},
        {3, "12/03/2019 10:15am", "12/03/201910:15", 15},
    };
    for (const auto &c : cases) {
        char buffer[32];
        memset(buffer, 'z', sizeof buffer);
        size_t length = strlen(c.in);
        // The terminator is copied too and lands at buffer[length], which is why the untouched
        // marker is looked for one byte later.
        memcpy(buffer, c.in, length + 1);
        size_t kept = 0;
        switch (c.which) {
        case 0: kept = STRING_RemoveNonAlphanumericChars(buffer, length); break;
        case 1: kept = STRING_RemoveNonFilenameChars(buffer, length); break;
        case 2: kept = STRING_RemoveAndReplaceNonPrintableChars(buffer, length, '?'); break;
        case 3: kept = STRING_RemoveNonDateTimeChars(buffer, length); break;
        }
        EXPECT_EQ(kept, c.kept) << c.in;
        EXPECT_STREQ(buffer, c.out) << c.in;
        // The bytes freed by removed characters must be zeroed up to the old length: "a-b_9 !"
        // keeps 3 of 7, so bytes 3 to 6 become zero.
        for (size_t i = kept; i < length; i++)
            EXPECT_EQ(buffer[i], '\0') << c.in << " at " << i;
        EXPECT_EQ(buffer[length + 1], 'z') << "nothing written past the length for " << c.in;
    }

    char dropped[] = "a\tb";
    // A NUL as the replacement means removal, so the result gets shorter instead of holding a NUL
    // in the middle.
    EXPECT_EQ(STRING_RemoveAndReplaceNonPrintableChars(dropped, 3, '\0'), 2u);
    EXPECT_STREQ(dropped, "ab");

    // The length rules here, not a terminator: four bytes are given, '-' is dropped, the inner NUL
    // survives, and the 'x' behind them must not be touched.
    char nuls[] = {'a', '\0', '-', 'b', 'x'};
    EXPECT_EQ(STRING_RemoveNonAlphanumericChars(nuls, 4), 3u); // NULs count as kept
    EXPECT_EQ(std::string(nuls, 4), std::string("a\0b\0", 4));
    EXPECT_EQ(nuls[4], 'x');

    char upper[] = "ab1-z";
    // Three characters are converted, so the 'z' behind the dash stays lower case.
    STRING_ToUppercase(upper, 3);
    EXPECT_STREQ(upper, "AB1-z");
}
