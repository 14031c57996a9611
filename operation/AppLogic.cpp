#include "operation/AppLogic.h"

#include <string.h>

AppStatusRecord gAppStatus;

static int sState;

void APPLOGIC_Initialise(void)
{
    sState = FMD_SYSTEM_STATE__RESET;
}

int APPLOGIC_EventUpdate(int event, const void *record)
{
    (void)event;
    (void)record;
    return 0;
}

int APPLOGIC_StartProbeCalibrationMode(void)
{
    return 9;
}

int APPLOGIC_GetSystemState(void)
{
    return sState;
}
