// The A-scan graph of the main window: up to eleven traces in numbered
// slots (slot k has the show/hide toggle control 32 - k), the X axis scaled
// to the member, a member diameter marker and a flooded position marker.
//
// An FMD test cycle is drawn in the slot of its gain mode, a system test
// A-scan in slot 0; a slot holds at most one trace, since every caller clears
// the graph before the first trace of a new test. Owns the plot handles of
// the traces and markers. Main thread only.
#ifndef ORVFMD_ASCANGRAPHS_H
#define ORVFMD_ASCANGRAPHS_H

#define ASCANGRAPH_SLOT_COUNT 11
#define ASCANGRAPH_SAMPLES 640

#define ASCANGRAPH_COLOUR_LIVE 0x00FF00   // live FMD trace and system test trace
#define ASCANGRAPH_COLOUR_LOGGED 0x00FFFF // a test shown from the survey
#define ASCANGRAPH_COLOUR_DIAMETER 0x0000FF
#define ASCANGRAPH_COLOUR_FLOODED 0xFF0000

// Deletes every trace and the flooded position marker, resets all eleven
// toggles (dimmed, hidden, off) and redraws; a non-zero flag also processes
// draw events. The member diameter marker stays.
void ASCANGRAPH_DeleteAllAScanPlots(int redraw);

// Hides (non-zero) or shows a slot's trace and sets its toggle to match.
// A slot outside 0..10 or without a trace: nothing.
void ASCANGRAPH_HidePlot(int slot, int hide);

// Hides traces from slot 0 upward, stopping at the first slot without one.
void ASCANGRAPH_HideAllPlots(int redraw);

// Draws 640 samples (0..255 shown as 0..100) across the current X range in
// a slot; labels its toggle "ST.n" (systemTest non-zero) or "Cyc.n". With
// showOnly the other traces are hidden and this one shown, else it is drawn
// hidden. keep non-zero remembers the trace in the slot. Returns 0.
int ASCANGRAPH_PlotAScan(const unsigned char *samples, int slot, int systemTest, int keep,
                         int showOnly, int colour);

// X axis 0 .. 1.3 x member diameter in the display unit, Y axis 0..100;
// unchanged when the range is 0 or less.
void ASCANGRAPH_UpdateXAxisRange(void);

// X axis 0 .. the system test's A-scan range (mm, shown in the display unit).
void ASCANGRAPH_SetXAxisRangeForSystemTest(unsigned int rangeMm);

// The plot handle of a slot's trace; 0 when the slot is empty or outside 0..10.
int ASCANGRAPH_GetSlotPlotHandle(int slot);

// The plot handle of a marker (ASCANGRAPH_MARKER_*); 0 when it is not drawn.
#define ASCANGRAPH_MARKER_DIAMETER 1
#define ASCANGRAPH_MARKER_FLOODED 2
int ASCANGRAPH_GetMarkerPlotHandle(int marker);

// The blue member diameter line, once the member details are set.
void ASCANGRAPH_MarkMemberDiameterOnXAxis(void);

// The red flooded position line at a position in mm (shown in inches when
// the inch flag is non-zero).
void ASCANGRAPH_MarkFloodedPositionOnXAxis(int positionMm, int inch);

#endif
