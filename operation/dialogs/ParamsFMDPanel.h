// The FMD parameters dialog: reads the subsea unit's FMD test parameters,
// lets the operator edit the twelve settable words and sends them back.
// The words live only in the unit; nothing is stored in the settings.
//
// A child window of the main window, not modal: ParamsFMDPanel_LoadPanel
// shows the panel, asks the unit for its parameters and returns. The inputs
// stay dimmed until the reply arrives through the FMD parameters queue,
// whose callback (installed for the whole run at start-up) hands every
// record to ParamsFMDPanel_UpdatePanel on the main thread; records that
// arrive while the dialog is closed are dropped there. At most one is open.
//
// Words are shown as unsigned 16-bit numbers; word 8 is shown and edited as
// a percentage of 640 (0 to 100).
#ifndef ORVFMD_PARAMSFMDPANEL_H
#define ORVFMD_PARAMSFMDPANEL_H

#include <stdint.h>

struct ParamsFMDRecord;

#define PARAMSFMD_PERCENT_WORD 8
#define PARAMSFMD_PERCENT_FULL_SCALE 640

// Titles and questions of the dialog's pop-ups.
#define PARAMSFMD_POPUP_TITLE "Subsea FMD Test Parameters"
#define PARAMSFMD_SEND_QUESTION "Proceed and Update the Subsea System with these paramaters?"
#define PARAMSFMD_DEFAULTS_QUESTION "Set default values?"
#define PARAMSFMD_NOT_SENT_MESSAGE                                                                                 \
    "The parameters could not be sent to the Subsea System:\r"                                                   \
    "another command is still waiting to go out, or the link is down.\r\r"                                        \
    "Nothing was changed in the Subsea System. Press Send to try again."

// Opens the dialog and asks the unit for its parameters (nothing happens
// while it is open, or when the panel cannot be loaded).
void ParamsFMDPanel_LoadPanel(void);

// Fills the twelve inputs from words 0..11 of record and enables them with
// Send and Defaults. Nothing while the dialog is closed or for null.
void ParamsFMDPanel_UpdatePanel(const ParamsFMDRecord *record);

// Sends words 0..11 as the inputs hold them (words 12..17 zero). Returns
// the command's FMDErrorCode: 0 queued, 9 not queued, 2 no memory; 3 when
// the dialog is closed.
int ParamsFMDPanel_SendParams(void);

// Hides and discards the panel.
void ParamsFMDPanel_Close(void);

// The default words 0..11 that Defaults offers.
void ParamsFMDPanel_GetDefaults(ParamsFMDRecord *record);

// Word 8 as shown (word x 100 / 640) and a typed percentage taken back
// (held within 0..100, then x 640 / 100 truncated toward zero).
double PARAMSFMD_WordToPercent(int16_t word);
int16_t PARAMSFMD_PercentToWord(double percent);

// The dialog's panel while it is open, else 0 (tests and diagnostics).
int ParamsFMDPanel_GetPanelHandle(void);

// Panel callback: the close box closes the dialog. Returns 0.
int cbParamsFMDPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);
// Send, Close and Defaults. Returns 0.
int cbParamsFMDCallbacks(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

#endif
