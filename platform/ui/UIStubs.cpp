// Placeholder bodies until the layer is written: every call fails cleanly.
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"

// Lets callers of the user interface layer build and link against bodies that do no work. The int
// functions return UI_ERR_NO_APPLICATION whatever they are given; no argument is read, no pointer
// is followed and no state is kept, so the calls may come in any order. Output parameters stay as
// the caller had them, so the result must be tested before an output is used. The UI_Simulate*
// bodies share names and signatures with those in UISimulate.cpp, so one program can link only one
// of the two files.
int UI_RegisterPanelFile(const char *fileName, const UIPanelDef *panels, int panelCount)
{ return UI_ERR_NO_APPLICATION; }

// Returns at once with no event handled, so a loop that calls this while it waits for a change
// gets no timer or queue callback through it.
int UI_ProcessSystemEvents(void)
{ return UI_ERR_NO_APPLICATION; }

int UI_ProcessDrawEvents(void)
{ return UI_ERR_NO_APPLICATION; }

// doneFlag is never read and waitSeconds is never waited: with the flag at 0 and 0.5 seconds asked
// for, the call still returns immediately. Only the return value tells the caller that no loop
// ran.
int UI_RunLocalLoop(volatile int *doneFlag, double waitSeconds)
{ return UI_ERR_NO_APPLICATION; }

int UI_IsMainThread(void)
{ return UI_ERR_NO_APPLICATION; }

// Answers known and unknown codes alike with a string literal. The pointer is never null and stays
// valid for the whole run, and the caller must neither free it nor write to it.
const char *UI_GetErrorString(int errorCode)
{ return ""; }

// No file is opened and no panel is made. The returned number is an error code and must not be
// passed on as a panel id.
int UI_LoadPanel(int parentPanel, const char *fileName, int panelNumber)
{ return UI_ERR_NO_APPLICATION; }

int UI_DisplayPanel(int panel)
{ return UI_ERR_NO_APPLICATION; }

// No modal state begins, so UI_RemovePopup has nothing to undo and the two calls need no pairing
// here.
int UI_InstallPopup(int panel)
{ return UI_ERR_NO_APPLICATION; }

int UI_RemovePopup(int panel)
{ return UI_ERR_NO_APPLICATION; }

int UI_HidePanel(int panel)
{ return UI_ERR_NO_APPLICATION; }

int UI_DiscardPanel(int panel)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetPanelAttributeInt(int panel, int attribute, int value)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetPanelAttributeString(int panel, int attribute, const char *value)
{ return UI_ERR_NO_APPLICATION; }

// A caller that starts with int v = 7 and ignores the result goes on with 7, as if it had been
// read from the panel.
int UI_GetPanelAttributeInt(int panel, int attribute, int *value)
{ return UI_ERR_NO_APPLICATION; }

// The buffer is not even terminated. A caller that prints it after the error must have put a
// terminator there beforehand.
int UI_GetPanelAttributeString(int panel, int attribute, char *buffer, size_t bufferSize)
{ return UI_ERR_NO_APPLICATION; }

// Neither pointer is stored, so the callback is never run from here and callbackData may be
// released as soon as the call returns.
int UI_InstallPanelCallback(int panel, UIPanelCallbackPtr callback, void *callbackData)
{ return UI_ERR_NO_APPLICATION; }

// The value is dropped, not remembered: setting 5 and then calling UI_GetCtrlValInt does not give
// 5 back.
int UI_SetCtrlValInt(int panel, int control, int value)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetCtrlValDouble(int panel, int control, double value)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetCtrlValString(int panel, int control, const char *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetCtrlValInt(int panel, int control, int *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetCtrlValDouble(int panel, int control, double *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetCtrlValString(int panel, int control, char *buffer, size_t bufferSize)
{ return UI_ERR_NO_APPLICATION; }

int UI_ResetTextBox(int panel, int control, const char *text)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetCtrlAttributeInt(int panel, int control, int attribute, int value)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetCtrlAttributeDouble(int panel, int control, int attribute, double value)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetCtrlAttributeString(int panel, int control, int attribute, const char *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetCtrlAttributeInt(int panel, int control, int attribute, int *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetCtrlAttributeDouble(int panel, int control, int attribute, double *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetCtrlAttributeString(int panel, int control, int attribute, char *buffer, size_t bufferSize)
{ return UI_ERR_NO_APPLICATION; }

int UI_InstallCtrlCallback(int panel, int control, UICtrlCallbackPtr callback, void *callbackData)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetActiveCtrl(int panel, int control)
{ return UI_ERR_NO_APPLICATION; }

// The label is neither copied nor kept and no item is added, so indices that a caller counts up
// over a run of inserts refer to nothing.
int UI_InsertListItem(int panel, int control, int index, const char *label, int value)
{ return UI_ERR_NO_APPLICATION; }

int UI_DeleteListItem(int panel, int control, int index, int count)
{ return UI_ERR_NO_APPLICATION; }

int UI_ClearListCtrl(int panel, int control)
{ return UI_ERR_NO_APPLICATION; }

// count is not set to 0. A loop bounded by it needs an initialised variable, or has to be skipped
// on an error.
int UI_GetNumListItems(int panel, int control, int *count)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetCtrlIndex(int panel, int control, int *index)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetCtrlIndex(int panel, int control, int index)
{ return UI_ERR_NO_APPLICATION; }

// No interval is restarted, so code that waits for the next tick after this call waits in vain.
int UI_ResetTimer(int panel, int control)
{ return UI_ERR_NO_APPLICATION; }

int UI_DisplayImageFile(int panel, int control, const char *path)
{ return UI_ERR_NO_APPLICATION; }

int UI_DeleteImage(int panel, int control)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetMenuBarAttributeInt(int menuBar, int menuItem, int attribute, int value)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetMenuBarAttributeString(int menuBar, int menuItem, int attribute, const char *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetMenuBarAttributeInt(int menuBar, int menuItem, int attribute, int *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetMenuBarAttributeString(int menuBar, int menuItem, int attribute, char *buffer, size_t bufferSize)
{ return UI_ERR_NO_APPLICATION; }

// The result is the error code, so it must not go on to UI_NewMenuItem as menuId.
int UI_NewSubMenu(int menuBar, int menuItem)
{ return UI_ERR_NO_APPLICATION; }

// label, shortcut and callbackData stay entirely with the caller. Nothing here hands callbackData
// back later, so the caller has to release it on the error path.
int UI_NewMenuItem(int menuBar, int menuId, const char *label, int beforeItem, const char *shortcut, UIMenuCallbackPtr callback, void *callbackData)
{ return UI_ERR_NO_APPLICATION; }

int UI_DiscardMenu(int menuBar, int menuId)
{ return UI_ERR_NO_APPLICATION; }

int UI_DiscardMenuItem(int menuBar, int menuItem)
{ return UI_ERR_NO_APPLICATION; }

int UI_NewCtrlMenuItem(int panel, int control, const char *label, int beforeItem, UICtrlMenuCallbackPtr callback, void *callbackData)
{ return UI_ERR_NO_APPLICATION; }

int UI_NewCtrlMenuSeparator(int panel, int control, int beforeItem)
{ return UI_ERR_NO_APPLICATION; }

int UI_DiscardCtrlMenuItem(int panel, int control, int menuItem)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetCtrlMenuAttributeInt(int panel, int control, int menuItem, int attribute, int value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetCtrlMenuAttributeInt(int panel, int control, int menuItem, int attribute, int *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetCtrlMenuAttributeString(int panel, int control, int menuItem, int attribute, const char *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_HideBuiltInCtrlMenuItem(int panel, int control, int builtInItem)
{ return UI_ERR_NO_APPLICATION; }

// Does not block and shows nothing. No responder is asked either, so the message reaches nobody
// and only the result says so.
int UI_MessagePopup(const char *title, const char *message)
{ return UI_ERR_NO_APPLICATION; }

// The error code is neither a Yes nor a No. Compare the result with 1 before acting on a Yes,
// since a plain truth test would take any nonzero code as consent.
int UI_ConfirmPopup(const char *title, const char *message)
{ return UI_ERR_NO_APPLICATION; }

// The button numbers are not checked: enterButton 7 ends the same way as enterButton 1. A switch
// over the answers 1 to 3 needs a branch of its own for the error code.
int UI_GenericMessagePopup(const char *title, const char *message, const char *button1, const char *button2, const char *button3, int enterButton, int escapeButton)
{ return UI_ERR_NO_APPLICATION; }

// pathOut is not set to "" as it is after a cancel; it holds whatever the caller left in it. Test
// for UI_POPUP_SELECTED before using the path.
int UI_FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec, const char *fileTypeList, const char *title, int button, int restrictDirectory, int restrictExtension, char *pathOut, size_t pathOutSize)
{ return UI_ERR_NO_APPLICATION; }

// responseOut keeps the initial text, just as after a cancel, so only the result tells the two
// apart.
int UI_PromptPopup(const char *title, const char *message, char *responseOut, size_t responseSize)
{ return UI_ERR_NO_APPLICATION; }

// With no result to test, the caller cannot tell that both pointers were dropped. The call waits
// for no other thread, and the pop-up bodies above never reach a responder.
void UI_SetPopupResponder(UIPopupResponderPtr responder, void *responderData)
{}

// The samples behind y are not read, so dataType and count have no effect. The result is no plot
// number and must not be given to the plot attribute calls or to UI_DeleteGraphPlot.
int UI_PlotWaveform(int panel, int control, const void *y, int count, int dataType, double yGain, double yOffset, double x0, double dx, int plotStyle, int pointStyle, int lineStyle, int color)
{ return UI_ERR_NO_APPLICATION; }

int UI_PlotXY(int panel, int control, const double *x, const double *y, int count, int plotStyle, int pointStyle, int lineStyle, int color)
{ return UI_ERR_NO_APPLICATION; }

int UI_PlotLine(int panel, int control, double x1, double y1, double x2, double y2, int width, int color)
{ return UI_ERR_NO_APPLICATION; }

int UI_PlotText(int panel, int control, double x, double y, const char *text, int pointSize, int textColor, int backColor)
{ return UI_ERR_NO_APPLICATION; }

int UI_DeleteGraphPlot(int panel, int control, int plot)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetPlotAttributeInt(int panel, int control, int plot, int attribute, int value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetPlotAttributeInt(int panel, int control, int plot, int attribute, int *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetNumGraphPlots(int panel, int control, int *count)
{ return UI_ERR_NO_APPLICATION; }

int UI_RefreshGraph(int panel, int control)
{ return UI_ERR_NO_APPLICATION; }

// min and max are neither compared nor stored, so a range of 10 to 0 ends exactly like one of 0 to
// 10.
int UI_SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetAxisScalingMode(int panel, int control, int axis, int *mode, double *min, double *max)
{ return UI_ERR_NO_APPLICATION; }

// graphX and graphY are not converted from x and y; a mouse callback must drop the point on an
// error rather than draw with them.
int UI_GetGraphCoordsFromPoint(int panel, int control, int x, int y, double *graphX, double *graphY)
{ return UI_ERR_NO_APPLICATION; }

// index and count are not checked against the table, so an impossible position gives the same code
// as a valid one.
int UI_InsertTableRows(int panel, int control, int index, int count)
{ return UI_ERR_NO_APPLICATION; }

int UI_InsertTableColumns(int panel, int control, int index, int count)
{ return UI_ERR_NO_APPLICATION; }

int UI_DeleteTableRows(int panel, int control, int index, int count)
{ return UI_ERR_NO_APPLICATION; }

int UI_DeleteTableColumns(int panel, int control, int index, int count)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetNumTableRows(int panel, int control, int *rows)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetNumTableColumns(int panel, int control, int *columns)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetTableColumnAttributeInt(int panel, int control, int column, int attribute, int value)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetTableColumnAttributeString(int panel, int control, int column, int attribute, const char *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetTableColumnAttributeInt(int panel, int control, int column, int attribute, int *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetTableColumnAttributeString(int panel, int control, int column, int attribute, char *buffer, size_t bufferSize)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetTableRowAttributeInt(int panel, int control, int row, int attribute, int value)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetTableRowAttributeString(int panel, int control, int row, int attribute, const char *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetTableRowAttributeString(int panel, int control, int row, int attribute, char *buffer, size_t bufferSize)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetTableCellAttributeInt(int panel, int control, int row, int column, int attribute, int value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetTableCellAttributeInt(int panel, int control, int row, int column, int attribute, int *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetTableCellVal(int panel, int control, int row, int column, const char *value)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetTableCellVal(int panel, int control, int row, int column, char *buffer, size_t bufferSize)
{ return UI_ERR_NO_APPLICATION; }

// The values array is not walked, so the range is not even partly filled: its first cell stays as
// unchanged as its last.
int UI_SetTableCellRangeVals(int panel, int control, int row, int column, int rowCount, int columnCount, const char *const *values)
{ return UI_ERR_NO_APPLICATION; }

int UI_GetActiveTableCell(int panel, int control, int *row, int *column)
{ return UI_ERR_NO_APPLICATION; }

int UI_SetActiveTableCell(int panel, int control, int row, int column)
{ return UI_ERR_NO_APPLICATION; }

// row and column get no mark for "no cell here", so they cannot show a miss; only the result can.
int UI_GetTableCellFromPoint(int panel, int control, int x, int y, int *row, int *column)
{ return UI_ERR_NO_APPLICATION; }

// There is no thread check and no control lookup, so a test sees the same code from every thread
// and for every id, never UI_ERR_NOT_MAIN_THREAD.
int UI_SimulateClick(int panel, int control)
{ return UI_ERR_NO_APPLICATION; }

int UI_SimulateCommit(int panel, int control)
{ return UI_ERR_NO_APPLICATION; }

// A null text is not singled out, whereas the body in UISimulate.cpp answers it with
// UI_ERR_INVALID_ARGUMENT.
int UI_SimulateTyping(int panel, int control, const char *text)
{ return UI_ERR_NO_APPLICATION; }

int UI_SimulateKey(int panel, int control, int keyCode)
{ return UI_ERR_NO_APPLICATION; }

// No callback runs, so the number returned here is never a callback's own result.
int UI_SimulateEvent(int panel, int control, int event, int eventData1, int eventData2)
{ return UI_ERR_NO_APPLICATION; }

int UI_SimulateTimerTick(int panel, int control)
{ return UI_ERR_NO_APPLICATION; }

int UI_SimulatePanelClose(int panel)
{ return UI_ERR_NO_APPLICATION; }

int UI_SimulatePanelResize(int panel, int width, int height)
{ return UI_ERR_NO_APPLICATION; }

int UI_SimulateMenuItem(int menuBar, int menuItem)
{ return UI_ERR_NO_APPLICATION; }

int UI_SimulateCtrlMenuItem(int panel, int control, int x, int y, int menuItem)
{ return UI_ERR_NO_APPLICATION; }

int UI_SimulateTableDoubleClick(int panel, int control, int row, int column)
{ return UI_ERR_NO_APPLICATION; }

int UI_SimulateColumnDrag(int panel, int control, int column, int width)
{ return UI_ERR_NO_APPLICATION; }

// The event code is not filtered: UI_EVENT_MOUSE_MOVE and a code that is no mouse event end alike.
int UI_SimulateMouse(int panel, int control, int event, int x, int y)
{ return UI_ERR_NO_APPLICATION; }
