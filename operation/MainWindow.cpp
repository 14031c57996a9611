#include "operation/MainWindow.h"

#include "operation/FMDTest.h"
#include "operation/SystemTest.h"
#include "operation/TextStrings.h"

void MAINPANEL_StartFMDTest(void) {}
void MAINPANEL_ClearAllTestResultsAndAScanControls(void) {}
void MAINPANEL_UpdateFMDTestSettings(void) {}
void MAINPANEL_UpdateFromStatus(void) {}
void MAINPANEL_SetComsActivityLEDAndStatusMessage(int) {}
void MAINPANEL_UpdateSystemTestStarted(void) {}
void MAINPANEL_FileTransferProgress_Update(int, int, int) {}
void MAINPANEL_TitleBar_Update(void) {}

int MAINPANEL_DisplayFMDTestCycleResults(const FMDTestRecord *test, int cycleIndex)
{
    if (!test)
        return FMD_ERR__NULL_POINTER;
    if (cycleIndex < 0 || cycleIndex >= FMD_TEST_CYCLES)
        return FMD_ERR__DATA;
    return FMD_ERR__SUCCESS;
}

int MAINPANEL_DisplaySystemTestResults(const SystemTestRecord *record)
{
    return record ? FMD_ERR__SUCCESS : FMD_ERR__NULL_POINTER;
}

int MAINPANEL_DisplayLoggedFMDTestResults(const FMDTestRecord *test)
{
    return test ? FMD_ERR__SUCCESS : FMD_ERR__NULL_POINTER;
}

void MAINPANEL_ChangeTestResultToFloodedOverridden(void) {}
