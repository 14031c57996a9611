/*
 * Runs the panel on which the two gain curves are edited by dragging their points with the mouse.
 * Opening copies the caller's table into gWorking; clicks, drags and the defaults button change
 * that copy, and only OK writes it to the application settings and saves them. The graph callback
 * turns mouse positions into mm and dB, picks a point on the click, moves it while the button is
 * held and redraws the curve concerned. One panel can be open at a time, and all state is static,
 * so the panel handle decides whether anything may be drawn.
 */
#include "operation/dialogs/GainSettingsPanel.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowToolWindows.h"
#include "platform/ui/UI.h"

#define CURVE_COLOUR_A 0x00FF00
#define CURVE_COLOUR_B 0xFF0000
#define LABEL_COLOUR 0xFFFFFF

// Zero or less means no panel is open; drawing, closing and the graph callback test this before
// they do anything.
static int ghGainPanel;
static FMDGainTable gWorking;
// Plot handles on the graph, with 0 for not drawn. Failed plot calls are turned into 0 too, so a
// handle above 0 can be deleted.
static int giPlotA, giPlotB, giPlotLabel;
static int giDragging;
// Set and cleared along with giDragging during mouse handling; this one decides whether plotCurve
// may draw a value label.
static int giSelected;
static int giSelectedIndex;
static int giSelectedCurve;
// Taken once at opening: axes, curves and mouse all use this unit.
static int giInch;

static double diameterShown(int32_t mm)
{
    return giInch ? (double)mm / (double)APPSETTINGS_MM_PER_INCH : (double)mm;
}

// Inverse of diameterShown. The table and the pick and drag distances stay in mm, so only values
// going to or coming from the graph are converted.
static double diameterFromAxis(double x)
{
    return giInch ? x * (double)APPSETTINGS_MM_PER_INCH : x;
}

static int16_t gainOf(const FMDGainTableEntry *entry, int curve)
{
    return curve == GAINSETTINGS_CURVE_B ? entry->iGainB : entry->iGainA;
}

// Searches in table order and returns the first point within both distances, so where two points
// are in reach the lower index wins. The outputs are optional and are written only on a hit.
int GainSettingsPanel_PickPoint(const FMDGainTable *table, double diameterMm, double gainDb, int *index, int *curve)
{
    if (table == NULL)
        return 0;
    for (int i = 0; i < APPSETTINGS_GAIN_TABLE_POINTS; i++) {
        const FMDGainTableEntry *entry = &table->Entry[i];
        // Written as a negated less-than so that a NaN diameter, for which every comparison is
        // false, is skipped too.
        if (!(fabs(diameterMm - (double)entry->iMemberDiameter) < GAINSETTINGS_PICK_MM))
            continue;
        int found = -1;
        // Curve B is tested first, so where both curves lie within reach of the pointer B is the
        // one picked.
        if (fabs(gainDb - (double)entry->iGainB) < GAINSETTINGS_PICK_DB)
            found = GAINSETTINGS_CURVE_B;
        else if (fabs(gainDb - (double)entry->iGainA) < GAINSETTINGS_PICK_DB)
            found = GAINSETTINGS_CURVE_A;
        if (found < 0)
            continue;
        if (index)
            *index = i;
        if (curve)
            *curve = found;
        return 1;
    }
    return 0;
}

// Moves a point vertically only; its diameter never changes. The result is 1 whenever the pointer
// is near enough to the point's diameter, even if the gap rule left the gain as it was.
int GainSettingsPanel_DragPoint(FMDGainTable *table, int index, int curve, double diameterMm, double gainDb)
{
    if (table == NULL || index < 0 || index >= APPSETTINGS_GAIN_TABLE_POINTS || isnan(gainDb))
        return 0;
    FMDGainTableEntry *entry = &table->Entry[index];
    if (!(fabs(diameterMm - (double)entry->iMemberDiameter) < GAINSETTINGS_DRAG_MM))
        return 0;
    double y = gainDb;
    if (y > APPSETTINGS_GAIN_LIMIT)
        y = APPSETTINGS_GAIN_LIMIT;
    if (y < 0.0)
        y = 0.0;
    // Adding 0.5 before truncating rounds to the nearest whole dB, which works because y is no
    // longer negative here: 42.4 becomes 42 and 42.5 becomes 43.
    int16_t rounded = (int16_t)(int)(y + 0.5);
    if (curve == GAINSETTINGS_CURVE_B) {
        // B must stay at least the minimum gap above A, and the branch below applies the same rule
        // from the other side. A drag that comes too close is ignored, so the point stays at its
        // last accepted gain instead of pushing the other curve.
        if (y - (double)entry->iGainA >= GAINSETTINGS_MIN_GAP_DB)
            entry->iGainB = rounded;
    } else {
        if (y <= (double)entry->iGainB - GAINSETTINGS_MIN_GAP_DB)
            entry->iGainA = rounded;
    }
    return 1;
}

static void deleteLabel(void)
{
    if (giPlotLabel > 0)
        UI_DeleteGraphPlot(ghGainPanel, GAINPANEL_GRAPH, giPlotLabel);
    giPlotLabel = 0;
}

static void plotCurve(int curve, int withLabel)
{
    double x[APPSETTINGS_GAIN_TABLE_POINTS];
    double y[APPSETTINGS_GAIN_TABLE_POINTS];
    for (int i = 0; i < APPSETTINGS_GAIN_TABLE_POINTS; i++) {
        x[i] = diameterShown(gWorking.Entry[i].iMemberDiameter);
        y[i] = (double)gainOf(&gWorking.Entry[i], curve);
    }
    // Working through a pointer lets one code path replace either curve. The old plot is deleted
    // first, or each redraw would leave another copy on the graph.
    int *plot = curve == GAINSETTINGS_CURVE_B ? &giPlotB : &giPlotA;
    if (*plot > 0)
        UI_DeleteGraphPlot(ghGainPanel, GAINPANEL_GRAPH, *plot);
    *plot = UI_PlotXY(ghGainPanel, GAINPANEL_GRAPH, x, y, APPSETTINGS_GAIN_TABLE_POINTS, UI_PLOT_CONNECTED_POINTS,
                      UI_POINT_DISC, UI_LINE_SOLID, curve == GAINSETTINGS_CURVE_B ? CURVE_COLOUR_B : CURVE_COLOUR_A);
    if (*plot < 0)
        *plot = 0;
    // Both curves share a single label, so redrawing either one removes it, and it returns only
    // when this curve is asked to show it.
    deleteLabel();
    if (withLabel && giSelected) {
        int i = giSelectedIndex;
        char text[16];
        // The width of 3 pads shorter numbers with spaces on the left, so 42 is drawn as " 42".
        snprintf(text, sizeof(text), "%3.0f", y[i]);
        giPlotLabel = UI_PlotText(ghGainPanel, GAINPANEL_GRAPH, x[i], y[i], text, 0, LABEL_COLOUR,
                                  UI_COLOR_TRANSPARENT);
        if (giPlotLabel < 0)
            giPlotLabel = 0;
    }
}

// Both arguments are bit sets of curves: the first says which to redraw, the second which may
// carry the label. The graph is refreshed once at the end, after all plots are in place.
void GainSettingsPanel_PlotGainCurves(int curves, int labels)
{
    if (ghGainPanel <= 0)
        return;
    if (curves & GAINSETTINGS_BIT_A)
        plotCurve(GAINSETTINGS_CURVE_A, labels & GAINSETTINGS_BIT_A);
    if (curves & GAINSETTINGS_BIT_B)
        plotCurve(GAINSETTINGS_CURVE_B, labels & GAINSETTINGS_BIT_B);
    UI_RefreshGraph(ghGainPanel, GAINPANEL_GRAPH);
}

static void setUpAxes(void)
{
    int panel = ghGainPanel;
    double scale = giInch ? (double)APPSETTINGS_MM_PER_INCH : 1.0;
    // The limits are fixed, so the axes do not rescale while a point is being dragged. They are
    // defined in mm and divided by the scale for inch display.
    UI_SetAxisScalingMode(panel, GAINPANEL_GRAPH, UI_AXIS_X, UI_AXIS_MANUAL, GAINPANEL_X_MIN_MM / scale,
                          GAINPANEL_X_MAX_MM / scale);
    UI_SetCtrlAttributeInt(panel, GAINPANEL_GRAPH, UI_ATTR_XDIVISIONS, 8);
    UI_SetCtrlAttributeInt(panel, GAINPANEL_GRAPH, UI_ATTR_XPRECISION, giInch ? 1 : 0);
    UI_SetCtrlAttributeString(panel, GAINPANEL_GRAPH, UI_ATTR_XNAME,
                              giInch ? "Member Diameter (inch)" : "Member Diameter (mm)");
    // Nine divisions over 0 to 90 put a grid line at every 10 dB.
    UI_SetAxisScalingMode(panel, GAINPANEL_GRAPH, UI_AXIS_Y, UI_AXIS_MANUAL, 0.0, 90.0);
    UI_SetCtrlAttributeInt(panel, GAINPANEL_GRAPH, UI_ATTR_YDIVISIONS, 9);
    UI_SetCtrlAttributeInt(panel, GAINPANEL_GRAPH, UI_ATTR_YPRECISION, 0);
}

// Does nothing when a panel is already open, so a second call cannot overwrite edits in progress.
void GainSettingsPanel_LoadPanel(const FMDGainTable *table)
{
    if (ghGainPanel > 0 || table == NULL)
        return;
    giSelectedCurve = GAINSETTINGS_CURVE_A;
    int panel = UI_LoadPanel(ghMainPanel, MAINWINDOWTOOLWINDOWS_FILE, GAINPANEL);
    if (panel <= 0)
        return;
    ghGainPanel = panel;
    // Editing a copy is what lets Cancel drop the changes; the caller's table is not written here.
    memcpy(&gWorking, table, sizeof(gWorking));
    giInch = APPSETTINGS_GetUnitsInch() != 0;
    giDragging = 0;
    giSelected = 0;
    UI_DisplayPanel(panel);
    // Handles must start at 0, or the first plotCurve would try to delete plots that do not exist
    // on this panel.
    giPlotA = giPlotB = giPlotLabel = 0;
    setUpAxes();
    GainSettingsPanel_PlotGainCurves(GAINSETTINGS_BIT_A | GAINSETTINGS_BIT_B, 0);
}

void GainSettingsPanel_Close(void)
{
    if (ghGainPanel <= 0)
        return;
    int panel = ghGainPanel;
    // The handle is cleared before the panel is hidden and discarded, so a callback arriving
    // meanwhile finds no open panel and a nested close returns at once.
    ghGainPanel = 0;
    giPlotA = giPlotB = giPlotLabel = 0;
    giDragging = 0;
    giSelected = 0;
    UI_HidePanel(panel);
    UI_DiscardPanel(panel);
}

int GainSettingsPanel_GetPanelHandle(void)
{
    return ghGainPanel;
}

// Points at the copy being edited, so its values change as the user drags. It is null while the
// panel is closed.
const FMDGainTable *GainSettingsPanel_GetWorkingTable(void)
{
    return ghGainPanel > 0 ? &gWorking : NULL;
}

// Returns 1 during a drag. Index and curve keep the last picked point afterwards, so they describe
// a current selection only when the result is 1.
int GainSettingsPanel_GetSelection(int *index, int *curve)
{
    if (index)
        *index = giSelectedIndex;
    if (curve)
        *curve = giSelectedCurve;
    return giDragging;
}

int GainSettingsPanel_IsLabelShown(void)
{
    return giPlotLabel > 0;
}

int cbGainSettingsPanel(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    // Closing the window acts like Cancel: the working copy is not written back.
    if (event == UI_EVENT_CLOSE)
        GainSettingsPanel_Close();
    return 0;
}

int cbGainSettingsPanelControlCallbacks(int panel, int control, int event, void *callbackData, int eventData1,
                                        int eventData2)
{
    if (event != UI_EVENT_COMMIT)
        return 0;
    switch (control) {
    case GAINPANEL_BUTTON_OK:
        // The table goes into the settings before the save, so that the save includes the new
        // gains.
        memcpy(&gAppSettings.GainTable, &gWorking, sizeof(gAppSettings.GainTable));
        APPSETTINGS_SaveApplicationSettings();
        GainSettingsPanel_Close();
        break;
    case GAINPANEL_BUTTON_CANCEL:
        GainSettingsPanel_Close();
        break;
    case GAINPANEL_BUTTON_DEFAULTS:
        if (UI_ConfirmPopup(TEXT_GetAppName(), "Set Default Gain Values?") == 1) {
            // The defaults go into the working copy only, so Cancel still discards them and OK is
            // needed to keep them.
            APPSETTINGS_SetDefaultFMDGainSettings(&gWorking);
            if (!giSelected)
                GainSettingsPanel_PlotGainCurves(GAINSETTINGS_BIT_A | GAINSETTINGS_BIT_B, 0);
        }
        break;
    default:
        break;
    }
    return 0;
}

// Graph coordinates of a mouse event, X in mm: 1 inside the plot area.
static int pointerAt(int panel, int control, int x, int y, double *diameterMm, double *gainDb)
{
    double gx = 0.0, gy = 0.0;
    // Outside the plot area the outputs are left untouched, so callers use them only after a
    // result of 1.
    if (UI_GetGraphCoordsFromPoint(panel, control, x, y, &gx, &gy) != 1)
        return 0;
    *diameterMm = diameterFromAxis(gx);
    *gainDb = gy;
    return 1;
}

// Redraws only the curve being edited and allows its label, which shows the gain of the selected
// point.
static void redrawSelected(void)
{
    int bit = giSelectedCurve == GAINSETTINGS_CURVE_B ? GAINSETTINGS_BIT_B : GAINSETTINGS_BIT_A;
    GainSettingsPanel_PlotGainCurves(bit, bit);
}

int cbGainSettingsGraphControlCallbacks(int panel, int control, int event, void *callbackData, int eventData1,
                                        int eventData2)
{
    if (panel != ghGainPanel || ghGainPanel <= 0)
        return 0;
    double mm = 0.0, db = 0.0;
    switch (event) {
    case UI_EVENT_LEFT_CLICK: {
        // A click outside the plot area also ends any drag still marked as active.
        if (!pointerAt(panel, control, eventData1, eventData2, &mm, &db)) {
            giDragging = 0;
            giSelected = 0;
            break;
        }
        int index = 0, curve = GAINSETTINGS_CURVE_A;
        if (GainSettingsPanel_PickPoint(&gWorking, mm, db, &index, &curve)) {
            giDragging = 1;
            giSelected = 1;
            giSelectedIndex = index;
            giSelectedCurve = curve;
            redrawSelected();
        }
        break;
    }
    case UI_EVENT_MOUSE_MOVE:
        // Plain movement without a picked point is ignored. Leaving the plot area only pauses the
        // drag, which goes on when the pointer returns with the button still down.
        if (!giDragging || !pointerAt(panel, control, eventData1, eventData2, &mm, &db))
            break;
        if (GainSettingsPanel_DragPoint(&gWorking, giSelectedIndex, giSelectedCurve, mm, db))
            redrawSelected();
        break;
    case UI_EVENT_LEFT_CLICK_UP:
        // Wherever the button comes up: a drag released outside the graph ends too.
        if (!giDragging)
            break;
        giDragging = 0;
        giSelected = 0;
        deleteLabel();
        // deleteLabel does not refresh the graph itself, so it is done here. The curve needs no
        // redraw, as the last accepted move already drew it.
        UI_RefreshGraph(panel, control);
        break;
    default:
        break;
    }
    return 0;
}
