/*
 * Lays out the work package import dialog as constant tables and registers it as a one-panel file.
 * Four fields each get a check box and a column number, next to options for the header line,
 * separator and fixed list. Control callbacks all lead to one function, so it has to tell the
 * controls apart by id. The tables supply the starting columns and limits.
 */
#include "panels/WorkPackageUI.h"

#include "platform/ui/UI.h"
#include "surveys/WorkPackageImportPanel.h"

// The tables leave trailing fields out on purpose: they are zero.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

// The longest path the import remembers, with its terminator.
static const UIAttrInit kPath[] = {{UI_ATTR_MAX_ENTRY_LENGTH, WORKPACKAGEIMPORT_PATH_LEN - 1}};

// A column of the file's line: 1..100, the fields the reader keeps.
#define COLUMN_ATTRS(start)                                                                        \
    {UI_ATTR_DATA_TYPE, UI_DATA_INT}, {UI_ATTR_MIN_VALUE, 0, (double)WORKPACKAGEIMPORT_MIN_COLUMN}, \
        {UI_ATTR_MAX_VALUE, 0, (double)WORKPACKAGEIMPORT_MAX_COLUMN}, {UI_ATTR_INCR_VALUE, 0, 1.0},  \
        {UI_ATTR_PRECISION, 0}, {UI_ATTR_CTRL_VALUE, 0, (double)(start)}, {UI_ATTR_LABEL_VISIBLE, 0}
// The starting column is part of the attribute table, so each field needs a table of its own.
// Untouched, the dialog proposes Location, ID, Member Size and Orientation in columns 1 to 4.
static const UIAttrInit kColumn1[] = {COLUMN_ATTRS(1)};
static const UIAttrInit kColumn2[] = {COLUMN_ATTRS(2)};
static const UIAttrInit kColumn3[] = {COLUMN_ATTRS(3)};
static const UIAttrInit kColumn4[] = {COLUMN_ATTRS(4)};
#undef COLUMN_ATTRS

// The word shown is the control's value, not its label, so the empty label is hidden.
static const UIAttrInit kColumnHeading[] = {{UI_ATTR_CTRL_VALUE, 0, 0.0, "Column"}, {UI_ATTR_LABEL_VISIBLE, 0}};

// The number is the item's value: the ring yields 0 or 1, not the separator character itself.
static const UIListItemDef kSeparators[] = {
    {"UK / USA  ( , )", 0},
    {"EUR  ( ; )", 1},
};

static const UIAttrInit kFixedSize[] = {{UI_ATTR_SIZABLE, 0}};

// Field rows are 34 pixels apart, with the number box 3 pixels above its check box: 133 and 130,
// then 167 and 164. The last box ends at 232 + 24 = 256, inside the frame's bottom edge at 85 +
// 185 = 270. A fifth row would start at 264 and cross that edge, so the frame, buttons and panel
// height would have to move with it. The number boxes' own labels are hidden; the check box names
// the row.
static const UIControlDef kWorkPackageControls[] = {
    {WORKPACKAGEPANEL_STRING_PATH, UI_CTRL_STRING, "Work Package File (.csv)", 20, 40, 430, 24,
     cbWorkPackageImportControls, kPath, UI_COUNT(kPath)},
    {WORKPACKAGEPANEL_BUTTON_BROWSE, UI_CTRL_COMMAND_BUTTON, "__Browse...", 460, 38, 90, 28,
     cbWorkPackageImportControls},

    {WORKPACKAGEPANEL_FRAME_COLUMNS, UI_CTRL_FRAME, "Fields to import", 20, 85, 265, 185},
    {WORKPACKAGEPANEL_TEXT_COLUMN, UI_CTRL_TEXT_MSG, "", 195, 104, 75, 20, nullptr, kColumnHeading,
     UI_COUNT(kColumnHeading)},
    {WORKPACKAGEPANEL_CHECK_LOCATION, UI_CTRL_CHECK_BOX, "Location", 35, 133, 18, 18, cbWorkPackageImportControls},
    {WORKPACKAGEPANEL_NUMERIC_LOCATION, UI_CTRL_NUMERIC, "Location column", 195, 130, 75, 24,
     cbWorkPackageImportControls, kColumn1, UI_COUNT(kColumn1)},
    {WORKPACKAGEPANEL_CHECK_ID, UI_CTRL_CHECK_BOX, "ID", 35, 167, 18, 18, cbWorkPackageImportControls},
    {WORKPACKAGEPANEL_NUMERIC_ID, UI_CTRL_NUMERIC, "ID column", 195, 164, 75, 24, cbWorkPackageImportControls,
     kColumn2, UI_COUNT(kColumn2)},
    {WORKPACKAGEPANEL_CHECK_SIZE, UI_CTRL_CHECK_BOX, "Member Size (mm)", 35, 201, 18, 18,
     cbWorkPackageImportControls},
    {WORKPACKAGEPANEL_NUMERIC_SIZE, UI_CTRL_NUMERIC, "Member Size column", 195, 198, 75, 24,
     cbWorkPackageImportControls, kColumn3, UI_COUNT(kColumn3)},
    {WORKPACKAGEPANEL_CHECK_ORIENTATION, UI_CTRL_CHECK_BOX, "Orientation", 35, 235, 18, 18,
     cbWorkPackageImportControls},
    {WORKPACKAGEPANEL_NUMERIC_ORIENTATION, UI_CTRL_NUMERIC, "Orientation column", 195, 232, 75, 24,
     cbWorkPackageImportControls, kColumn4, UI_COUNT(kColumn4)},

    {WORKPACKAGEPANEL_FRAME_FILE, UI_CTRL_FRAME, "File and plan", 300, 85, 250, 185},
    {WORKPACKAGEPANEL_CHECK_HEADER_ROW, UI_CTRL_CHECK_BOX, "First line is a header", 315, 113, 18, 18,
     cbWorkPackageImportControls},
    {WORKPACKAGEPANEL_RING_SEPARATOR, UI_CTRL_RING, "Separator", 315, 165, 220, 24, cbWorkPackageImportControls,
     nullptr, 0, kSeparators, UI_COUNT(kSeparators)},
    {WORKPACKAGEPANEL_CHECK_FIXED_LIST, UI_CTRL_CHECK_BOX, "Fixed list (no inserted tests)", 315, 215, 18, 18,
     cbWorkPackageImportControls},

    {WORKPACKAGEPANEL_BUTTON_IMPORT, UI_CTRL_COMMAND_BUTTON, "__Import", 170, 290, 100, 28,
     cbWorkPackageImportControls},
    {WORKPACKAGEPANEL_BUTTON_CANCEL, UI_CTRL_COMMAND_BUTTON, "__Cancel", 300, 290, 100, 28,
     cbWorkPackageImportControls},
};

static const UIPanelDef kPanels[] = {
    {WORKPACKAGEPANEL, "Import Work Package", -1, -1, 570, 338, cbWorkPackageImportPanel, kWorkPackageControls,
     UI_COUNT(kWorkPackageControls), nullptr, kFixedSize, UI_COUNT(kFixedSize)},
};

// Passes the registry's status on unchanged. The tables have static storage, so pointers to them
// stay valid after the call.
int WORKPACKAGEUI_Register(void)
{
    return UI_RegisterPanelFile(WORKPACKAGEUI_FILE, kPanels, UI_COUNT(kPanels));
}
