// The settings dialog: the FMD mode settings sent to the unit (sound
// velocity, level index, transmit mode, settings A to C), the gain maximum,
// the expert repeat count, the Test Auto Log and Test Auto Save options and
// the system test settings (gain, settings A to C). Outside expert mode
// only the two options and the sound velocity can be changed; the repeat
// count is hidden.
//
// A child window of the main window, not modal: SettingsPanel_LoadPanel
// returns once the panel is shown. It edits a working copy of the settings
// taken when it opens; OK copies back only the fields the dialog shows, and
// of those only the ones whose control the operator changed since the
// dialog opened (by hand or with Defaults: its value differs from the one
// first shown), so what changed elsewhere meanwhile (gain table, member, the
// port found by auto-detection, column widths) stays; then it saves the
// settings file. The Test Auto Log and Test Auto Save boxes follow the
// stored options while the dialog is open (a work package switches Test
// Auto Log off), so what a box shows on OK is what is stored. Defaults,
// likewise, resets only the fields shown. At most one is open. Main thread
// only.
#ifndef ORVFMD_SETTINGSPANELCALLBACKS_H
#define ORVFMD_SETTINGSPANELCALLBACKS_H

struct AppSettingsRecord;

#define SETTINGS_TOOLTIP_AUTO_LOG "Test Auto Log - Logs every FMD Test in to the Survey."
#define SETTINGS_TOOLTIP_AUTO_SAVE "Test Auto Save - Saves the Survey to disk after each FMD Test."
#define SETTINGS_DEFAULTS_QUESTION "Set Default Values?"

// Opens the dialog (nothing while it is open or when the panel cannot be loaded).
void SettingsPanel_LoadPanel(void);

// Every control from the working copy, the tooltips, the 0..70 limits and
// what the mode allows.
void SettingsPanel_UpdatePanel(void);

// The stored options changed behind the dialog: a box whose option changed
// shows it, and that value counts as first shown. Nothing while closed.
void SettingsPanel_FollowStoredOptions(void);

// Hides and discards the panel; nothing is stored.
void SettingsPanel_Close(void);

// The dialog's panel while it is open, else 0, and its working copy (null
// while closed); for tests and diagnostics.
int SettingsPanel_GetPanelHandle(void);
const AppSettingsRecord *SettingsPanel_GetWorkingCopy(void);

// Panel callback: the close box closes the dialog, nothing stored. Returns 0.
int cbSettingsPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);
// OK, Cancel and Defaults. Returns 0.
int cbSettingsPanelControlCallbacks(int panel, int control, int event, void *callbackData, int eventData1,
                                    int eventData2);

#endif
