// The survey grid on the main window and the column set-up record it owns.
// SurveyGridColumn lives inside the settings record and is stored with it in
// appdata.dat, so its layout is fixed: 112 bytes, packed, little-endian.
#ifndef ORVFMD_SURVEYGRID_H
#define ORVFMD_SURVEYGRID_H

#include <stddef.h>
#include <stdint.h>

#define SURVEYGRID_COLUMN_COUNT 10
#define SURVEYGRID_HEADING_SIZE 100

// Column indexes, in the fixed column order.
enum SurveyGridColumnIndex {
    SURVEYGRID_COLUMN__LOCATION = 0,
    SURVEYGRID_COLUMN__ID = 1,
    SURVEYGRID_COLUMN__SIZE = 2,
    SURVEYGRID_COLUMN__TYPE = 3,
    SURVEYGRID_COLUMN__POSITION = 4,
    SURVEYGRID_COLUMN__SURFACE = 5,
    SURVEYGRID_COLUMN__PREP = 6,
    SURVEYGRID_COLUMN__RESULT = 7,
    SURVEYGRID_COLUMN__DATE_TESTED = 8,
    SURVEYGRID_COLUMN__NOTES = 9
};

#pragma pack(push, 1)

// One column setting. Invariant kept by every writer: the visible columns
// carry the positions 1..n in index order.
struct SurveyGridColumn {
    char acHeading[SURVEYGRID_HEADING_SIZE]; // 0: NUL-terminated
    int32_t iWidth;                          // 100: pixels
    int32_t iVisible;                        // 104: bit 0 counts
    int32_t iPosition;                       // 108: 1-based rank among the visible columns
};

#pragma pack(pop)

static_assert(sizeof(SurveyGridColumn) == 112, "SurveyGridColumn is 112 bytes");
static_assert(offsetof(SurveyGridColumn, iWidth) == 100, "width at 100");
static_assert(offsetof(SurveyGridColumn, iVisible) == 104, "visible at 104");
static_assert(offsetof(SurveyGridColumn, iPosition) == 108, "position at 108");

// Default heading and width of each column, by column index. Every column is
// visible by default, at positions 1..10 in index order.
struct SurveyGridColumnDefault {
    const char *pcHeading;
    int32_t iWidth;
};
inline constexpr SurveyGridColumnDefault kSurveyGridColumnDefaults[SURVEYGRID_COLUMN_COUNT] = {
    {"Location", 80}, {"ID", 40},         {"Size", 50},   {"Type", 50},
    {"Position", 60}, {"Surface", 60},    {"Prep", 40},   {"Result", 50},
    {"Date Tested", 110}, {"Notes", 170}};

#endif
