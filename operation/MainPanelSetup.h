// Placement and colours of the main window's controls.
//
// The layout is not taken from the panel definition: every time the window
// size changes each control's rectangle is recomputed from the panel's width
// and height, so the panel definition only has to supply controls of the
// right kinds under the right ids. Holds no state. Main thread only.
#ifndef ORVFMD_MAINPANELSETUP_H
#define ORVFMD_MAINPANELSETUP_H

// The dark colour scheme of the main window; applied once at start-up.
void MAINPANELSETUP_SetControlColours(void);

// Sets the panel's left, top, width and height (in that order, unchanged,
// even below the operator's minimum size) and lays out the controls.
void MAINPANELSETUP_ResizeMainPanel(int left, int top, int width, int height);

// Places every control for the panel's current width and height.
void MAINPANELSETUP_AdjustMainPanelControlsToPanelSize(void);

#endif
