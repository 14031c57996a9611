// Placement of every main window control at the minimum size, just above
// it, and at the default size; colours of the dark scheme.
#include <gtest/gtest.h>

#include <vector>

#include "operation/AppMain.h"
#include "operation/MainPanelSetup.h"
#include "panels/MainWindowUI.h"
#include "platform/ui/UI.h"
#include "MainWindowTestSupport.h"

namespace {

// The tables below fill this by position, so the order of the fields must not change.
struct Placement {
    int control, left, top, width, height;
};

// The result column keeps its width of 150 and sits at window width - 180 = 520. The graph takes
// what is left, 700 - 296 = 404, and ends at 500, where the two buttons also end. The three status
// fields share 660 less two gaps of one pixel: 658 / 3 = 219, with the first one a pixel wider.
// The lower frames are 600 - 441 = 159 high.
const std::vector<Placement> kAt700x600 = {
    {MAINPANEL_FRAME_UPPER, 20, 40, 660, 350},
    {MAINPANEL_TOGGLE_SLOT_0, 30, 50, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_1, 30, 66, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_2, 30, 82, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_3, 30, 98, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_4, 30, 114, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_5, 30, 130, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_6, 30, 146, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_7, 30, 162, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_8, 30, 178, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_9, 30, 194, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_10, 30, 210, 13, 13},
    {MAINPANEL_LED_RESULT, 520, 50, 150, 127},
    {MAINPANEL_TEXTBOX_RESULT, 520, 179, 150, 52},
    {MAINPANEL_TEXTBOX_CYCLES, 520, 233, 150, 151},
    {MAINPANEL_GRAPH_ASCAN, 96, 50, 404, 224},
    {MAINPANEL_PICTURE_LOGO, 30, 324, 56, 56},
    {MAINPANEL_BUTTON_OVERRIDE, 425, 299, 75, 38},
    {MAINPANEL_BUTTON_LOG_TEST, 425, 342, 75, 38},
    {MAINPANEL_TEXTBOX_MEMBER_DETAILS, 96, 284, 319, 96},
    {MAINPANEL_FRAME_LOWER_LEFT, 20, 400, 280, 159},
    {MAINPANEL_BUTTON_START_FMDTEST, 40, 450, 240, 50},
    {MAINPANEL_LED_COMMS, 30, 530, 57, 19},
    {MAINPANEL_LED_PROBE, 97, 530, 57, 19},
    {MAINPANEL_LED_CONTACT, 164, 530, 57, 19},
    {MAINPANEL_LED_SYSTEMTEST, 231, 530, 57, 19},
    {MAINPANEL_FRAME_LOWER_RIGHT, 310, 400, 370, 159},
    {MAINPANEL_TABLE_SURVEY, 320, 410, 350, 117},
    {MAINPANEL_STRING_SURVEY_INFO, 320, 527, 185, 22},
    {MAINPANEL_STRING_COMMS_STATUS, 20, 569, 220, 31},
    {MAINPANEL_STRING_SYSTEM_STATUS, 241, 569, 219, 31},
    {MAINPANEL_PROGRESS_FILE_TRANSFER, 461, 569, 219, 15},
};

// One pixel of extra width goes to the frames, graph, member details and survey table. The survey
// info line is half the lower right frame, and 371 / 2 is still 185; the status fields do not grow
// either, so the row ends at 680 while the frame ends at 681. With more height the LEDs reach 50
// and stop there, staying 10 above the bottom of the frame.
const std::vector<Placement> kAt701x700 = {
    {MAINPANEL_FRAME_UPPER, 20, 40, 661, 350},
    {MAINPANEL_TOGGLE_SLOT_0, 30, 50, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_1, 30, 66, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_2, 30, 82, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_3, 30, 98, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_4, 30, 114, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_5, 30, 130, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_6, 30, 146, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_7, 30, 162, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_8, 30, 178, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_9, 30, 194, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_10, 30, 210, 13, 13},
    {MAINPANEL_LED_RESULT, 521, 50, 150, 127},
    {MAINPANEL_TEXTBOX_RESULT, 521, 179, 150, 52},
    {MAINPANEL_TEXTBOX_CYCLES, 521, 233, 150, 151},
    {MAINPANEL_GRAPH_ASCAN, 96, 50, 405, 224},
    {MAINPANEL_PICTURE_LOGO, 30, 324, 56, 56},
    {MAINPANEL_BUTTON_OVERRIDE, 426, 299, 75, 38},
    {MAINPANEL_BUTTON_LOG_TEST, 426, 342, 75, 38},
    {MAINPANEL_TEXTBOX_MEMBER_DETAILS, 96, 284, 320, 96},
    {MAINPANEL_FRAME_LOWER_LEFT, 20, 400, 280, 259},
    {MAINPANEL_BUTTON_START_FMDTEST, 40, 450, 240, 50},
    {MAINPANEL_LED_COMMS, 30, 599, 57, 50},
    {MAINPANEL_LED_PROBE, 97, 599, 57, 50},
    {MAINPANEL_LED_CONTACT, 164, 599, 57, 50},
    {MAINPANEL_LED_SYSTEMTEST, 231, 599, 57, 50},
    {MAINPANEL_FRAME_LOWER_RIGHT, 310, 400, 371, 259},
    {MAINPANEL_TABLE_SURVEY, 320, 410, 351, 217},
    {MAINPANEL_STRING_SURVEY_INFO, 320, 627, 185, 22},
    {MAINPANEL_STRING_COMMS_STATUS, 20, 669, 220, 31},
    {MAINPANEL_STRING_SYSTEM_STATUS, 241, 669, 219, 31},
    {MAINPANEL_PROGRESS_FILE_TRANSFER, 461, 669, 219, 15},
};

// The 300 extra pixels of width go to the graph (404 + 300 = 704) and its counterparts, while
// toggles, buttons, LEDs and the lower left frame keep their widths. The 150 extra pixels of
// height all go to the lower frames (159 + 150 = 309); the upper part stays 350 high. The LEDs are
// already at their limit of 50, so they only move down.
const std::vector<Placement> kAt1000x750 = {
    {MAINPANEL_FRAME_UPPER, 20, 40, 960, 350},
    {MAINPANEL_TOGGLE_SLOT_0, 30, 50, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_1, 30, 66, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_2, 30, 82, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_3, 30, 98, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_4, 30, 114, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_5, 30, 130, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_6, 30, 146, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_7, 30, 162, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_8, 30, 178, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_9, 30, 194, 13, 13},
    {MAINPANEL_TOGGLE_SLOT_10, 30, 210, 13, 13},
    {MAINPANEL_LED_RESULT, 820, 50, 150, 127},
    {MAINPANEL_TEXTBOX_RESULT, 820, 179, 150, 52},
    {MAINPANEL_TEXTBOX_CYCLES, 820, 233, 150, 151},
    {MAINPANEL_GRAPH_ASCAN, 96, 50, 704, 224},
    {MAINPANEL_PICTURE_LOGO, 30, 324, 56, 56},
    {MAINPANEL_BUTTON_OVERRIDE, 725, 299, 75, 38},
    {MAINPANEL_BUTTON_LOG_TEST, 725, 342, 75, 38},
    {MAINPANEL_TEXTBOX_MEMBER_DETAILS, 96, 284, 619, 96},
    {MAINPANEL_FRAME_LOWER_LEFT, 20, 400, 280, 309},
    {MAINPANEL_BUTTON_START_FMDTEST, 40, 450, 240, 50},
    {MAINPANEL_LED_COMMS, 30, 649, 57, 50},
    {MAINPANEL_LED_PROBE, 97, 649, 57, 50},
    {MAINPANEL_LED_CONTACT, 164, 649, 57, 50},
    {MAINPANEL_LED_SYSTEMTEST, 231, 649, 57, 50},
    {MAINPANEL_FRAME_LOWER_RIGHT, 310, 400, 670, 309},
    {MAINPANEL_TABLE_SURVEY, 320, 410, 650, 267},
    {MAINPANEL_STRING_SURVEY_INFO, 320, 677, 335, 22},
    {MAINPANEL_STRING_COMMS_STATUS, 20, 719, 320, 31},
    {MAINPANEL_STRING_SYSTEM_STATUS, 341, 719, 319, 31},
    {MAINPANEL_PROGRESS_FILE_TRANSFER, 661, 719, 319, 15},
};

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class MainPanelLayout : public mwtest::MainPanelFixture {};

// Uses EXPECT throughout, so one run reports every wrong edge of a control. The message names only
// the control; the window size comes from the caller's SCOPED_TRACE.
void expectPlacement(const Placement &p)
{
    EXPECT_EQ(p.left, mwtest::intAttr(p.control, UI_ATTR_LEFT)) << "control " << p.control;
    EXPECT_EQ(p.top, mwtest::intAttr(p.control, UI_ATTR_TOP)) << "control " << p.control;
    EXPECT_EQ(p.width, mwtest::intAttr(p.control, UI_ATTR_WIDTH)) << "control " << p.control;
    EXPECT_EQ(p.height, mwtest::intAttr(p.control, UI_ATTR_HEIGHT)) << "control " << p.control;
}

// Label positions are given in panel coordinates, like those of the controls, and not relative to
// the control they belong to.
void expectLabel(int control, int left, int top, int width, int height)
{
    EXPECT_EQ(left, mwtest::intAttr(control, UI_ATTR_LABEL_LEFT)) << "label of " << control;
    EXPECT_EQ(top, mwtest::intAttr(control, UI_ATTR_LABEL_TOP)) << "label of " << control;
    EXPECT_EQ(width, mwtest::intAttr(control, UI_ATTR_LABEL_WIDTH)) << "label of " << control;
    EXPECT_EQ(height, mwtest::intAttr(control, UI_ATTR_LABEL_HEIGHT)) << "label of " << control;
}

// Points at one of the constant tables above, which live as long as the program, so nothing is
// copied or freed.
struct Size {
    int width, height;
    const std::vector<Placement> *placements;
};

TEST_F(MainPanelLayout, EveryControlAtEachSize)
{
    // The sizes are applied one after another to the same panel, so a value left over from the
    // previous size would show up as a wrong placement.
    const Size sizes[] = {{700, 600, &kAt700x600}, {701, 700, &kAt701x700}, {1000, 750, &kAt1000x750}};
    for (const Size &size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        // The arguments are left, top, width and height. Left and top differ from each other, so
        // swapping them would be noticed.
        MAINPANELSETUP_ResizeMainPanel(120, 80, size.width, size.height);
        int w = 0, h = 0, left = 0, top = 0;
        UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_WIDTH, &w);
        UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_HEIGHT, &h);
        UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_LEFT, &left);
        UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_TOP, &top);
        EXPECT_EQ(size.width, w);
        EXPECT_EQ(size.height, h);
        EXPECT_EQ(120, left);
        EXPECT_EQ(80, top);
        for (const Placement &p : *size.placements)
            expectPlacement(p);
        // The control ids fall as the slot number rises, hence the subtraction. Slot 3 is SLOT_0 -
        // 3, with its label at top 50 + 16 * 3 = 98, level with its toggle. The label starts at
        // 46, three pixels after the 13-pixel toggle at 30.
        for (int slot = 0; slot <= 10; slot++)
            expectLabel(MAINPANEL_TOGGLE_SLOT_0 - slot, 46, 50 + 16 * slot, 40, 15);
        // Picks the four LEDs by id range, which relies on their ids being consecutive, from
        // SYSTEMTEST as the lowest to COMMS as the highest. Each label is 30 high and sits
        // directly on its LED: at 700 x 600 that is 530 - 30 = 500.
        for (const Placement &p : *size.placements)
            if (p.control >= MAINPANEL_LED_SYSTEMTEST && p.control <= MAINPANEL_LED_COMMS)
                expectLabel(p.control, p.left, p.top - 30, 57, 30);
        // The member settings line keeps the height of its definition.
        EXPECT_EQ(40, mwtest::intAttr(MAINPANEL_STRING_MEMBER_SETTINGS, UI_ATTR_LEFT));
        EXPECT_EQ(410, mwtest::intAttr(MAINPANEL_STRING_MEMBER_SETTINGS, UI_ATTR_TOP));
        EXPECT_EQ(240, mwtest::intAttr(MAINPANEL_STRING_MEMBER_SETTINGS, UI_ATTR_WIDTH));
        // The height is not set by the layout, so the test only asks that there is one.
        EXPECT_GT(mwtest::intAttr(MAINPANEL_STRING_MEMBER_SETTINGS, UI_ATTR_HEIGHT), 0);
    }
}

// At the minimum size the LED labels start where the Start button ends.
TEST_F(MainPanelLayout, MinimumSizeLedLabelsMeetTheStartButton)
{
    // The button ends at 450 + 50 = 500, and the labels begin at 530 - 30 = 500. A lower window
    // would leave no room to move them up without covering the button.
    MAINPANELSETUP_ResizeMainPanel(0, 0, 700, 600);
    int startBottom = mwtest::intAttr(MAINPANEL_BUTTON_START_FMDTEST, UI_ATTR_TOP) +
                      mwtest::intAttr(MAINPANEL_BUTTON_START_FMDTEST, UI_ATTR_HEIGHT);
    EXPECT_EQ(startBottom, mwtest::intAttr(MAINPANEL_LED_COMMS, UI_ATTR_LABEL_TOP));
}

// A saved size below the minimum is applied as it stands; nothing gets a
// negative extent.
TEST_F(MainPanelLayout, SavedSizeBelowTheMinimumIsAppliedUnchanged)
{
    // This call does not enforce the minimum itself, so whoever passes a size decides whether it
    // is limited first.
    MAINPANELSETUP_ResizeMainPanel(10, 20, 500, 400);
    int w = 0, h = 0;
    UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_WIDTH, &w);
    UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_HEIGHT, &h);
    EXPECT_EQ(500, w);
    EXPECT_EQ(400, h);
    // The graph still follows its usual rule, 500 - 296 = 204.
    EXPECT_EQ(204, mwtest::intAttr(MAINPANEL_GRAPH_ASCAN, UI_ATTR_WIDTH));
    // By the same rule the frame would be 400 - 441 = -41 high, so it is held at 0. The LEDs and
    // the table, which sit inside the lower frames, are held at 0 as well.
    EXPECT_EQ(0, mwtest::intAttr(MAINPANEL_FRAME_LOWER_LEFT, UI_ATTR_HEIGHT));
    EXPECT_EQ(0, mwtest::intAttr(MAINPANEL_LED_COMMS, UI_ATTR_HEIGHT));
    EXPECT_EQ(0, mwtest::intAttr(MAINPANEL_TABLE_SURVEY, UI_ATTR_HEIGHT));
    // The status row stays attached to the bottom edge: 400 - 31 = 369.
    EXPECT_EQ(369, mwtest::intAttr(MAINPANEL_STRING_COMMS_STATUS, UI_ATTR_TOP));
}

TEST_F(MainPanelLayout, DarkColourScheme)
{
    // Colours are applied by a call separate from the layout, so no resize is needed here. Every
    // colour checked is a shade of grey, with equal red, green and blue parts.
    MAINPANELSETUP_SetControlColours();
    int panelColour = 0;
    UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_BGCOLOR, &panelColour);
    EXPECT_EQ(0x303030, panelColour);

    std::vector<int> labelled = {MAINPANEL_STRING_MEMBER_SETTINGS, MAINPANEL_GRAPH_ASCAN, MAINPANEL_LED_RESULT,
                                 MAINPANEL_TEXTBOX_RESULT, MAINPANEL_TEXTBOX_CYCLES, MAINPANEL_LED_COMMS,
                                 MAINPANEL_LED_PROBE, MAINPANEL_LED_CONTACT, MAINPANEL_LED_SYSTEMTEST};
    // Runs from slot 10 up to slot 0, because slot 10 has the lowest id. Started at slot 0 it
    // would add one toggle and then leave the range.
    for (int c = MAINPANEL_TOGGLE_SLOT_10; c <= MAINPANEL_TOGGLE_SLOT_0; c++)
        labelled.push_back(c);
    for (int c : labelled) {
        EXPECT_EQ(0x303030, mwtest::intAttr(c, UI_ATTR_LABEL_BGCOLOR)) << c;
        EXPECT_EQ(0xFFFFFF, mwtest::intAttr(c, UI_ATTR_LABEL_COLOR)) << c;
    }
    // These lines have the panel's own background colour, so they blend into the window, unlike
    // the lighter boxes checked further down.
    for (int c : {MAINPANEL_STRING_SURVEY_INFO, MAINPANEL_STRING_COMMS_STATUS, MAINPANEL_STRING_SYSTEM_STATUS}) {
        EXPECT_EQ(0x303030, mwtest::intAttr(c, UI_ATTR_TEXT_BGCOLOR)) << c;
        EXPECT_EQ(0xFFFFFF, mwtest::intAttr(c, UI_ATTR_TEXT_COLOR)) << c;
    }
    for (int c : {MAINPANEL_FRAME_UPPER, MAINPANEL_FRAME_LOWER_LEFT, MAINPANEL_FRAME_LOWER_RIGHT})
        EXPECT_EQ(0x000000, mwtest::intAttr(c, UI_ATTR_FRAME_COLOR)) << c;
    // The member settings line appears here as well as among the labelled controls: its label has
    // the panel colour, while its text field has the lighter 0x404040.
    for (int c : {MAINPANEL_TEXTBOX_CYCLES, MAINPANEL_TEXTBOX_RESULT, MAINPANEL_TEXTBOX_MEMBER_DETAILS,
                  MAINPANEL_STRING_MEMBER_SETTINGS}) {
        EXPECT_EQ(0x404040, mwtest::intAttr(c, UI_ATTR_TEXT_BGCOLOR)) << c;
        EXPECT_EQ(0xFFFFFF, mwtest::intAttr(c, UI_ATTR_TEXT_COLOR)) << c;
    }
    for (int c : {MAINPANEL_TEXTBOX_CYCLES, MAINPANEL_TEXTBOX_RESULT, MAINPANEL_TEXTBOX_MEMBER_DETAILS})
        EXPECT_EQ(0xFFFFFF, mwtest::intAttr(c, UI_ATTR_FRAME_COLOR)) << c;
    EXPECT_EQ(0xFFFFFF, mwtest::intAttr(MAINPANEL_GRAPH_ASCAN, UI_ATTR_XAXIS_COLOR));
    EXPECT_EQ(0xFFFFFF, mwtest::intAttr(MAINPANEL_GRAPH_ASCAN, UI_ATTR_YAXIS_COLOR));
    // Both the area around the plot and the plot itself take the panel colour, so the white axes
    // are what sets the graph apart.
    EXPECT_EQ(0x303030, mwtest::intAttr(MAINPANEL_GRAPH_ASCAN, UI_ATTR_BGCOLOR));
    EXPECT_EQ(0x303030, mwtest::intAttr(MAINPANEL_GRAPH_ASCAN, UI_ATTR_PLOT_BGCOLOR));
}

} // namespace
