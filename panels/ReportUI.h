// Panel file ReportUI: the report progress pop-up.
#ifndef ORVFMD_REPORTUI_H
#define ORVFMD_REPORTUI_H

#define REPORTUI_FILE "ReportUI"

#define PROGRESS_PANEL 2
#define PROGRESS_BAR 2
#define PROGRESS_CANCEL 3

void REPORTUI_Register(void);

#endif
