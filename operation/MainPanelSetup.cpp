#include "operation/MainPanelSetup.h"

void MAINPANELSETUP_SetControlColours(void) {}
void MAINPANELSETUP_ResizeMainPanel(int, int, int, int) {}
void MAINPANELSETUP_AdjustMainPanelControlsToPanelSize(void) {}
