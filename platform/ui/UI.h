// The user-interface layer: panels loaded from the C++ panel definitions of
// panels/, controls addressed by integer id, callbacks and events, timers,
// menus, pop-ups, graphs and tables, over Qt Widgets. Handles are small
// positive integers, never pointers; no Qt type appears in these headers.
//
// The application object is made by main (tests: the test main); the layer
// does not start or end it. Panel files are registered once
// (PANELS_RegisterAll) before the first panel is loaded.
#ifndef ORVFMD_UI_H
#define ORVFMD_UI_H

#include "platform/ui/UIConstants.h"
#include "platform/ui/UIPanelDef.h"
#include "platform/ui/UIPanels.h"
#include "platform/ui/UIMenus.h"
#include "platform/ui/UIPopups.h"
#include "platform/ui/UIGraph.h"
#include "platform/ui/UITable.h"

#endif
