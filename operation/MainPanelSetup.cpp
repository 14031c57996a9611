/*
 * Computes the rectangles of the main window's controls from the panel's width and height, and
 * applies its colours. MAINPANELSETUP_ResizeMainPanel stores the new size in the panel, and the
 * layout function reads it back from there, so the layout can also be run alone after the size has
 * changed by other means. Fixed offsets hold the upper and left edges, while offsets from W and H
 * make the graph, the member details and the survey grid take up the extra space.
 */
#include "operation/MainPanelSetup.h"

#include "operation/AScanGraphs.h"
#include "operation/AppMain.h"
#include "panels/MainWindowUI.h"
#include "platform/ui/UI.h"

// Margins the layout is built from: outer margin 20, inner gap 10, and an
// upper frame 350 high holding the graph, toggles, result boxes and buttons.
#define UPPER_FRAME_HEIGHT 350
#define LED_COUNT 4
#define LED_WIDTH 57   // (280 - 50) / 4: four LEDs and five gaps across the lower-left frame
// An LED of 57 plus a gap of 10. The last LED starts at 30 + 3 * 67 = 231 and ends at 288, inside
// the frame's right edge at 300.
#define LED_PITCH 67
#define LED_MAX_HEIGHT 50
#define LED_LABEL_HEIGHT 30
#define BOTTOM_LINE_HEIGHT 31

#define COLOUR_PANEL 0x303030
#define COLOUR_TEXT_BACKGROUND 0x404040
#define COLOUR_WHITE 0xFFFFFF
#define COLOUR_BLACK 0x000000


static void place(int control, int left, int top, int width, int height)
{
    // A saved window smaller than the minimum is laid out as it stands; a
    // negative extent would mean nothing to the toolkit, so it becomes 0.
    if (width < 0)
        width = 0;
    if (height < 0)
        height = 0;
    UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_LEFT, left);
    UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_TOP, top);
    UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_WIDTH, width);
    UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_HEIGHT, height);
}

// Labels use the same panel coordinates as the controls, so the caller has to give both positions
// whenever a labelled control moves.
static void placeLabel(int control, int left, int top, int width, int height)
{
    UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_LABEL_LEFT, left);
    UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_LABEL_TOP, top);
    UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_LABEL_WIDTH, width < 0 ? 0 : width);
    UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_LABEL_HEIGHT, height < 0 ? 0 : height);
}

void MAINPANELSETUP_ResizeMainPanel(int left, int top, int width, int height)
{
    // The size must be in the panel before the layout call, which reads it back.
    UI_SetPanelAttributeInt(ghMainPanel, UI_ATTR_LEFT, left);
    UI_SetPanelAttributeInt(ghMainPanel, UI_ATTR_TOP, top);
    UI_SetPanelAttributeInt(ghMainPanel, UI_ATTR_WIDTH, width);
    UI_SetPanelAttributeInt(ghMainPanel, UI_ATTR_HEIGHT, height);
    MAINPANELSETUP_AdjustMainPanelControlsToPanelSize();
}

void MAINPANELSETUP_AdjustMainPanelControlsToPanelSize(void)
{
    // If a read fails the value stays 0, and the extents that depend on it are clamped to 0 by
    // place.
    int W = 0, H = 0;
    UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_WIDTH, &W);
    UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_HEIGHT, &H);

    // Upper area: graph with its toggles on the left, result boxes on the right.
    place(MAINPANEL_FRAME_UPPER, 20, 40, W - 40, UPPER_FRAME_HEIGHT);
    for (int slot = 0; slot < ASCANGRAPH_SLOT_COUNT; slot++) {
        // Toggle ids count down as slots count up: slot 2 is MAINPANEL_TOGGLE_SLOT_0 - 2, at top
        // 50 + 32 = 82. Rows of 16 leave 3 pixels between toggles 13 high.
        int control = MAINPANEL_TOGGLE_SLOT_0 - slot;
        place(control, 30, 50 + 16 * slot, 13, 13);
        placeLabel(control, 46, 50 + 16 * slot, 40, 15);
    }
    place(MAINPANEL_LED_RESULT, W - 180, 50, 150, 127);
    place(MAINPANEL_TEXTBOX_RESULT, W - 180, 179, 150, 52);
    place(MAINPANEL_TEXTBOX_CYCLES, W - 180, 233, 150, 151);
    // The graph and the two buttons share the right edge W - 200. For W = 1000 the graph spans 96
    // to 800, the result boxes 820 to 970 and the frame 20 to 980.
    place(MAINPANEL_GRAPH_ASCAN, 96, 50, W - 296, 224);
    place(MAINPANEL_PICTURE_LOGO, 30, 324, 56, 56);
    place(MAINPANEL_BUTTON_OVERRIDE, W - 275, 299, 75, 38);
    place(MAINPANEL_BUTTON_LOG_TEST, W - 275, 342, 75, 38);
    // Ends at W - 285, which leaves a gap of 10 before the buttons.
    place(MAINPANEL_TEXTBOX_MEMBER_DETAILS, 96, 284, W - 381, 96);

    // Lower left: member settings, Start, and the four LEDs along the bottom.
    place(MAINPANEL_FRAME_LOWER_LEFT, 20, 400, 280, H - 441);
    // Set one by one instead of through place, because the height is left as the panel definition
    // gives it.
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_STRING_MEMBER_SETTINGS, UI_ATTR_LEFT, 40);
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_STRING_MEMBER_SETTINGS, UI_ATTR_TOP, 410);
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_STRING_MEMBER_SETTINGS, UI_ATTR_WIDTH, 240);
    place(MAINPANEL_BUTTON_START_FMDTEST, 40, 450, 240, 50);

    // Keeps the LEDs and their labels below the Start button, which ends at 500. At H = 631 or
    // more the height is 50. At H = 600 it is 19 and ledTop is 600 - 51 - 19 = 530, so the labels
    // begin at exactly 500. Below 581 it turns negative, ledTop stays 530 and place makes the
    // height 0.
    int ledHeight = H - 581;
    if (ledHeight > LED_MAX_HEIGHT)
        ledHeight = LED_MAX_HEIGHT;
    int ledTop = H - 51 - ledHeight;
    static const int leds[LED_COUNT] = {MAINPANEL_LED_COMMS, MAINPANEL_LED_PROBE, MAINPANEL_LED_CONTACT,
                                        MAINPANEL_LED_SYSTEMTEST};
    for (int i = 0; i < LED_COUNT; i++) {
        int left = 30 + LED_PITCH * i;
        place(leds[i], left, ledTop, LED_WIDTH, ledHeight);
        placeLabel(leds[i], left, ledTop - LED_LABEL_HEIGHT, LED_WIDTH, LED_LABEL_HEIGHT);
    }

    // Lower right: the survey grid and its information line.
    place(MAINPANEL_FRAME_LOWER_RIGHT, 310, 400, W - 330, H - 441);
    // The table ends at 410 + H - 483 = H - 73, just where the information line starts. That line
    // ends at H - 51, 10 above the frame's lower edge.
    place(MAINPANEL_TABLE_SURVEY, 320, 410, W - 350, H - 483);
    place(MAINPANEL_STRING_SURVEY_INFO, 320, H - 73, (W - 330) / 2, 22);

    // Bottom line: comms status, system status and the file transfer bar
    // share the width, each after a one-pixel gap.
    int third = (W - 40) / 3;
    // For W = 1000 third is 320, and the fields span 20 to 340, 341 to 660 and 661 to 980. The
    // division can leave up to two pixels unused at the right.
    place(MAINPANEL_STRING_COMMS_STATUS, 20, H - BOTTOM_LINE_HEIGHT, third, BOTTOM_LINE_HEIGHT);
    place(MAINPANEL_STRING_SYSTEM_STATUS, 21 + third, H - BOTTOM_LINE_HEIGHT, third - 1, BOTTOM_LINE_HEIGHT);
    place(MAINPANEL_PROGRESS_FILE_TRANSFER, 21 + 2 * third, H - BOTTOM_LINE_HEIGHT, third - 1,
          BOTTOM_LINE_HEIGHT / 2);
}

void MAINPANELSETUP_SetControlColours(void)
{
    UI_SetPanelAttributeInt(ghMainPanel, UI_ATTR_BGCOLOR, COLOUR_PANEL);

    static const int labelled[] = {MAINPANEL_STRING_MEMBER_SETTINGS, MAINPANEL_GRAPH_ASCAN, MAINPANEL_LED_RESULT,
                                   MAINPANEL_TEXTBOX_RESULT, MAINPANEL_TEXTBOX_CYCLES, MAINPANEL_LED_COMMS,
                                   MAINPANEL_LED_PROBE, MAINPANEL_LED_CONTACT, MAINPANEL_LED_SYSTEMTEST};
    const int labelledCount = (int)(sizeof labelled / sizeof labelled[0]);
    for (int i = 0; i < labelledCount; i++)
        UI_SetCtrlAttributeInt(ghMainPanel, labelled[i], UI_ATTR_LABEL_BGCOLOR, COLOUR_PANEL);
    // Counts down because the toggle ids fall from slot 0 to slot 10.
    for (int control = MAINPANEL_TOGGLE_SLOT_0; control >= MAINPANEL_TOGGLE_SLOT_10; control--)
        UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_LABEL_BGCOLOR, COLOUR_PANEL);
    for (int control = MAINPANEL_TOGGLE_SLOT_0; control >= MAINPANEL_TOGGLE_SLOT_10; control--)
        UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_LABEL_COLOR, COLOUR_WHITE);
    for (int i = 0; i < labelledCount; i++)
        UI_SetCtrlAttributeInt(ghMainPanel, labelled[i], UI_ATTR_LABEL_COLOR, COLOUR_WHITE);

    static const int lines[] = {MAINPANEL_STRING_SURVEY_INFO, MAINPANEL_STRING_COMMS_STATUS,
                                MAINPANEL_STRING_SYSTEM_STATUS};
    for (int control : lines) {
        UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_TEXT_BGCOLOR, COLOUR_PANEL);
        UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_TEXT_COLOR, COLOUR_WHITE);
    }

    static const int frames[] = {MAINPANEL_FRAME_UPPER, MAINPANEL_FRAME_LOWER_LEFT, MAINPANEL_FRAME_LOWER_RIGHT};
    for (int control : frames)
        UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_FRAME_COLOR, COLOUR_BLACK);

    // The order matters: the frame colour loop below takes the first three entries, so the member
    // settings line, which gets no frame colour, must stay last.
    static const int boxes[] = {MAINPANEL_TEXTBOX_CYCLES, MAINPANEL_TEXTBOX_RESULT,
                                MAINPANEL_TEXTBOX_MEMBER_DETAILS, MAINPANEL_STRING_MEMBER_SETTINGS};
    for (int control : boxes)
        UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_TEXT_BGCOLOR, COLOUR_TEXT_BACKGROUND);
    for (int control : boxes)
        UI_SetCtrlAttributeInt(ghMainPanel, control, UI_ATTR_TEXT_COLOR, COLOUR_WHITE);
    for (int i = 0; i < 3; i++)
        UI_SetCtrlAttributeInt(ghMainPanel, boxes[i], UI_ATTR_FRAME_COLOR, COLOUR_WHITE);

    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_GRAPH_ASCAN, UI_ATTR_XAXIS_COLOR, COLOUR_WHITE);
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_GRAPH_ASCAN, UI_ATTR_YAXIS_COLOR, COLOUR_WHITE);
    // Around the plot area and the plot area itself.
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_GRAPH_ASCAN, UI_ATTR_BGCOLOR, COLOUR_PANEL);
    UI_SetCtrlAttributeInt(ghMainPanel, MAINPANEL_GRAPH_ASCAN, UI_ATTR_PLOT_BGCOLOR, COLOUR_PANEL);
}
