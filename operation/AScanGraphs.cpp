#include "operation/AScanGraphs.h"

void ASCANGRAPH_DeleteAllAScanPlots(int) {}
void ASCANGRAPH_HidePlot(int, int) {}
void ASCANGRAPH_HideAllPlots(int) {}
int ASCANGRAPH_PlotAScan(const unsigned char *, int, int, int, int, int) { return 0; }
void ASCANGRAPH_UpdateXAxisRange(void) {}
void ASCANGRAPH_SetXAxisRangeForSystemTest(unsigned int) {}
void ASCANGRAPH_MarkMemberDiameterOnXAxis(void) {}
void ASCANGRAPH_MarkFloodedPositionOnXAxis(int, int) {}
