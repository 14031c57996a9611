// The work package reader on arbitrary file contents, read from memory with
// three sets of choices (comma and columns 1 to 4; semicolon with a header
// row; the columns the other way round with one past the line's end), and
// the line reader with the smallest buffers it takes. What must hold: the
// read succeeds; every planned test is Not Run with a size of 200 to 4500 mm,
// a known member type, terminated texts within their widths and nothing
// else set; every skipped size is out of range; and every slot of a line
// comes out terminated.
#include "operation/TextStrings.h"
#include "surveys/WorkPackageImportPanel.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

static void Fail(const char *what)
{
    fprintf(stderr, "work package reader: %s\n", what);
    abort();
}

static FILE *Open(const uint8_t *data, size_t size)
{
    FILE *file = fmemopen(size ? (void *)data : (void *)"", size, "rb");
    if (!file)
        Fail("fmemopen");
    return file;
}

static void CheckTest(const FMDTestRecord &t)
{
    uint32_t size = t.uiMemberSize;
    int32_t result = t.iResult, memberType = t.iMemberType;
    if (result != FMD_RESULT__NOT_RUN || size < WORKPACKAGEIMPORT_MIN_SIZE_MM || size > WORKPACKAGEIMPORT_MAX_SIZE_MM ||
        memberType < 0 || memberType >= MEMBER_TYPE__COUNT)
        Fail("a planned test's result, size or member type");
    if (strnlen(t.acLocation, sizeof t.acLocation) >= sizeof t.acLocation ||
        strnlen(t.acID, sizeof t.acID) >= sizeof t.acID)
        Fail("a planned test's text");
    // Nothing but location, ID, size and member type is set.
    FMDTestRecord bare = t;
    memset(bare.acLocation, 0, sizeof bare.acLocation);
    memset(bare.acID, 0, sizeof bare.acID);
    bare.uiMemberSize = 0;
    bare.iMemberType = 0;
    static const FMDTestRecord zero = {};
    bare.iSize = zero.iSize;
    bare.iVersion = zero.iVersion;
    if (memcmp(&bare, &zero, sizeof zero) != 0)
        Fail("a planned test with other fields set");
}

static void ReadWith(const uint8_t *data, size_t size, const WorkPackageImportSettings &settings)
{
    FILE *file = Open(data, size);
    std::vector<FMDTestRecord> tests;
    std::vector<WorkPackageSizeError> errors;
    int rc = WORKPACKAGEIMPORT_ReadWorkPackage(file, &settings, &tests, &errors);
    fclose(file);
    if (rc != 0)
        Fail("the read of a file in memory failed");
    if (!settings.iUseSize && !tests.empty())
        Fail("a test without its size column");
    for (const FMDTestRecord &t : tests)
        CheckTest(t);
    for (const WorkPackageSizeError &e : errors) {
        int32_t s = e.iSize;
        if (s >= WORKPACKAGEIMPORT_MIN_SIZE_MM && s <= WORKPACKAGEIMPORT_MAX_SIZE_MM)
            Fail("a size in range was refused");
    }
}

static void ReadLines(const uint8_t *data, size_t size, int maxFields, int fieldSize, int separatorMode)
{
    FILE *file = Open(data, size);
    std::vector<char> line((size_t)maxFields * (size_t)fieldSize + 1, 'x');
    for (int guard = 0; guard <= (int)size; guard++) {
        line[line.size() - 1] = 'x';
        int count = WORKPACKAGEIMPORT_ReadCSVLine(file, line.data(), maxFields, fieldSize, separatorMode);
        if (count < 0 || count > maxFields)
            Fail("line count");
        if (line[line.size() - 1] != 'x')
            Fail("a line written past its buffer");
        for (int f = 0; f < maxFields; f++)
            if (strnlen(line.data() + (size_t)f * (size_t)fieldSize, (size_t)fieldSize) >= (size_t)fieldSize)
                Fail("a slot without its terminator");
        if (feof(file))
            break;
    }
    fclose(file);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    WorkPackageImportSettings s;
    memset(&s, 0, sizeof s);
    s.iUseLocation = s.iUseID = s.iUseSize = s.iUseOrientation = 1;
    s.iLocationColumn = 1;
    s.iIDColumn = 2;
    s.iSizeColumn = 3;
    s.iOrientationColumn = 4;
    ReadWith(data, size, s);

    s.iSeparatorMode = 1;
    s.iHeaderRow = 1;
    ReadWith(data, size, s);

    s.iSeparatorMode = 0;
    s.iHeaderRow = 0;
    s.iLocationColumn = 4;
    s.iIDColumn = 3;
    s.iSizeColumn = 2;
    s.iOrientationColumn = WORKPACKAGEIMPORT_MAX_COLUMN;
    s.iUseLocation = 0;
    ReadWith(data, size, s);

    ReadLines(data, size, WORKPACKAGEIMPORT_MAX_FIELDS, WORKPACKAGEIMPORT_FIELD_SIZE, 0);
    ReadLines(data, size, 1, 1, 1);
    ReadLines(data, size, 2, 2, 0);
    return 0;
}
