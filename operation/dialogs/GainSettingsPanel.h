// The gain table editor: the first nine points of the gain table as two
// curves (gain A green, gain B red) against the member diameter; the
// operator drags a point up or down with the mouse. Diameters never move;
// every gain set by dragging lies within 0..70 dB and leaves gain B at
// least 6 dB above gain A. OK copies the working table into the live
// settings and saves them; Cancel and the close box drop the edits.
//
// A child window of the main window, not modal: GainSettingsPanel_LoadPanel
// returns once the panel is shown and the editor lives on through its
// callbacks. At most one is open. Main thread only. The display unit is
// taken once when the editor opens and used for the axes, the curves and
// the mouse alike, so a unit changed elsewhere meanwhile cannot mix them.
#ifndef ORVFMD_GAINSETTINGSPANEL_H
#define ORVFMD_GAINSETTINGSPANEL_H

struct FMDGainTable;

// Pick and drag tolerances: a click picks a point closer than 10 mm and
// 2 dB; a drag moves it while the pointer stays closer than 20 mm.
#define GAINSETTINGS_PICK_MM 10.0
#define GAINSETTINGS_PICK_DB 2.0
#define GAINSETTINGS_DRAG_MM 20.0
#define GAINSETTINGS_MIN_GAP_DB 6.0

// Curves (the selected-curve values and the bits of GainSettingsPanel_PlotGainCurves).
#define GAINSETTINGS_CURVE_A 0
#define GAINSETTINGS_CURVE_B 1
#define GAINSETTINGS_BIT_A 1
#define GAINSETTINGS_BIT_B 2

// Opens the editor on a copy of table (the live gain table). Does nothing
// while the editor is open (the operator's edits stay) or when the panel
// cannot be loaded.
void GainSettingsPanel_LoadPanel(const FMDGainTable *table);

// Redraws curve A (bit 0 of curves) and / or curve B (bit 1) from the
// working copy; labels bit 0 / 1 writes the selected point's gain on curve
// A / B while a point is selected.
void GainSettingsPanel_PlotGainCurves(int curves, int labels);

// Hides and discards the panel.
void GainSettingsPanel_Close(void);

// The point a click at (diameterMm, gainDb) picks on table: the first of
// points 0..8 closer than 10 mm whose gain B, else gain A, is closer than
// 2 dB. Returns 1 with *index and *curve set, 0 when none is.
int GainSettingsPanel_PickPoint(const FMDGainTable *table, double diameterMm, double gainDb, int *index, int *curve);

// A drag of point index of curve to the pointer at (diameterMm, gainDb):
// nothing when the pointer is 20 mm or more to the side; otherwise the
// gain, clamped to 0..70, is stored rounded half up when it keeps gain B at
// least 6 dB above gain A. Returns 1 when the point was in reach (whether
// or not the gain changed), 0 otherwise.
int GainSettingsPanel_DragPoint(FMDGainTable *table, int index, int curve, double diameterMm, double gainDb);

// For tests and diagnostics: the editor's panel (0 while closed), its
// working copy (null while closed), and the drag state.
int GainSettingsPanel_GetPanelHandle(void);
const FMDGainTable *GainSettingsPanel_GetWorkingTable(void);
// 1 while a point is being dragged; *index and *curve (either may be null)
// give the selected point.
int GainSettingsPanel_GetSelection(int *index, int *curve);
// 1 while the value label is drawn.
int GainSettingsPanel_IsLabelShown(void);

// Panel callback: the close box closes the editor. Returns 0.
int cbGainSettingsPanel(int panel, int event, void *callbackData, int eventData1, int eventData2);
// OK, Cancel and Defaults. Returns 0.
int cbGainSettingsPanelControlCallbacks(int panel, int control, int event, void *callbackData, int eventData1,
                                        int eventData2);
// Mouse on the graph: pick, drag and release. Returns 0.
int cbGainSettingsGraphControlCallbacks(int panel, int control, int event, void *callbackData, int eventData1,
                                        int eventData2);

#endif
