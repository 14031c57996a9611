// The panel file AutoDetectGaugePanel: the port auto-detection dialog
// (panel 1) and the ids of its controls.
#ifndef ORVFMD_AUTODETECTGAUGEPANEL_H
#define ORVFMD_AUTODETECTGAUGEPANEL_H

#define AUTODETECTGAUGEPANEL_FILE "AutoDetectGaugePanel"

#define AUTODETECTPANEL 1
#define AUTODETECTPANEL_BUTTON_CLOSE 2
#define AUTODETECTPANEL_BUTTON_STOP 3
#define AUTODETECTPANEL_TEXTBOX_LOG 4
#define AUTODETECTPANEL_PROGRESS 5

// Registers the panel file. Returns the registry's status.
int AUTODETECTGAUGEPANEL_Register(void);

#endif
