// The survey grid's column set-up: which of the ten grid columns are shown.
// The dialog edits a working copy of the ten column settings of the live
// settings record; OK stores it (the visible columns renumbered 1..n in
// column order, all ten back to their defaults when none is left visible)
// and saves the settings. The caller rebuilds the grid when it returns 0.
// Modal, main thread.
#ifndef ORVFMD_SURVEYGRIDCOLUMNSELECTPANEL_H
#define ORVFMD_SURVEYGRIDCOLUMNSELECTPANEL_H

// 0 when the operator pressed OK (settings changed and saved), 1 when
// cancelled, closed, already open, or when the panel cannot be loaded.
int SURVEYGRIDCOLUMNSELECT_LoadPanel(void);

// Sets each check box from the working copy (checked when visible).
void SURVEYGRIDCOLUMNSELECT_UpdatePanel(void);

// The dialog's panel while it is up, else 0.
int SURVEYGRIDCOLUMNSELECT_GetPanelHandle(void);

// Control callback: OK, Cancel, Defaults (commits only). Returns 0.
int cbSurveyColumnSelectControlls(int panel, int control, int event, void *callbackData, int eventData1,
                                  int eventData2);
// Panel callback: the close box ends the dialog as cancelled. Returns 0.
int cbSurveyColumnSelectPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);

#endif
