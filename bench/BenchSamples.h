// A survey test as the grid and workbook benchmarks fill it: every column
// holds text of a realistic length, and the values vary from row to row.
#ifndef ORVFMD_BENCHSAMPLES_H
#define ORVFMD_BENCHSAMPLES_H

#include "operation/FMDTest.h"

#include <cstdio>
#include <cstring>

namespace bench {

// Row i of a benchmark survey with the given result and test number; no cycles.
inline FMDTestRecord SampleTest(int i, int result, int number)
{
    FMDTestRecord t;
    std::memset(&t, 0, sizeof t);
    t.iSize = FMD_TEST_RECORD_SIZE;
    t.iVersion = FMD_TEST_RECORD_VERSION;
    t.iResult = result;
    t.uiMemberSize = 300 + (uint32_t)(i % 2000);
    t.uiFlags = (i % 3 == 0) ? FMD_TEST_FLAG__INCH : 0;
    t.iMemberType = i % 5;
    t.iSurfaceCondition = i % 5;
    t.uiSurfacePreparation = (uint16_t)(i % 8);
    t.sLocalTime.iHour = i % 24;
    t.sLocalTime.iMDay = 1 + i % 28;
    t.sLocalTime.iYear = 124;
    std::snprintf(t.acLocation, sizeof t.acLocation, "Jacket leg B%d elevation -%d m", i % 4, i % 90);
    std::snprintf(t.acID, sizeof t.acID, "T%d", number);
    std::snprintf(t.acPosition, sizeof t.acPosition, "%d mm from the node", i % 700);
    std::snprintf(t.acNotes, sizeof t.acNotes, "Marine growth removed before test %d; probe seated well", i);
    return t;
}

} // namespace bench

#endif
