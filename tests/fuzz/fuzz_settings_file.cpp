// The settings loader (appdata.dat) on arbitrary file contents. What must
// hold: loading never fails in a way that leaves an unusable record (member
// type and units in range, texts terminated, the logo a bare name, at least
// one visible grid column, a valid gain table); what loads saves and loads
// back to the same bytes; and the record's readers (gain lookup, logo path,
// diameters) cope with whatever the file held.
#include "FuzzFiles.h"

#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "surveys/SurveyGrid.h"

#include <math.h>

using namespace fuzzfiles;

static void CheckRecord(const AppSettingsRecord &r)
{
    int32_t memberType = r.iMemberType, units = r.iDisplayUnits;
    if (memberType < 0 || memberType >= MEMBER_TYPE__COUNT || (units != UNITS__MM && units != UNITS__INCH))
        Fail("member type or units out of range");
    if (strnlen(r.Report.acLogoFilename, sizeof r.Report.acLogoFilename) >= sizeof r.Report.acLogoFilename ||
        strpbrk(r.Report.acLogoFilename, "/\\:"))
        Fail("logo file name");
    for (const SurveyGridColumn &c : r.aSurveyGridColumns)
        if (strnlen(c.acHeading, sizeof c.acHeading) >= sizeof c.acHeading)
            Fail("column heading");
    if (SURVEYGRID_ColumnSetupCountVisible(r.aSurveyGridColumns) == 0)
        Fail("no visible column");
    if (APPSETTINGS_CheckGainSettings() != 0)
        Fail("gain table left invalid");
}

static void CheckReaders(const AppSettingsRecord &r)
{
    const int diameters[] = {-1, 0, 199, 200, 737, 1000, 2000, 4500, 4501, 0x7FFFFFFF, (int)r.iMemberDiameter};
    for (int d : diameters) {
        FMDGainTableEntry e = {-99, -99, -99};
        int rc = APPSETTINGS_GetGainValuesForMemberDiameter(d, &e);
        if (rc != 0 && rc != FMD_ERR__LIST)
            Fail("gain lookup result");
        int16_t a = e.iGainA, b = e.iGainB;
        int32_t at = e.iMemberDiameter;
        if (rc == 0 && (at != d || b < 0 || b > 70 || a < -6 || a > 70))
            Fail("gain lookup values");
    }
    if (strnlen(APPSETTINGS_GetReportLogoFilename(), 260) >= 260)
        Fail("logo path");
    for (int inch = 0; inch <= 1; inch++)
        if (isnan(APPSETTINGS_GetMemberDiameterdbl(inch)) || isnan(APPSETTINGS_GetAScanXRangedbl(inch)))
            Fail("diameter");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = File("appdata.dat");
    Write(path, data, size);
    APPSETTINGS_LoadSettings();
    const AppSettingsRecord &r = *APPSETTINGS_Get();
    CheckRecord(r);
    CheckReaders(r);

    if (APPSETTINGS_SaveApplicationSettings() != 0)
        Fail("save failed");
    std::vector<uint8_t> saved = Read(path);
    if (saved.size() != APPSETTINGS_RECORD_SIZE)
        Fail("saved size");
    APPSETTINGS_LoadSettings();
    if (APPSETTINGS_SaveApplicationSettings() != 0 || Read(path) != saved)
        Fail("a saved file does not load back to the same bytes");
    return 0;
}
