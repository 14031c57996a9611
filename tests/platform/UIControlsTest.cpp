// Controls: values by kind (the numeric keeps its full double, the text box
// appends), attributes, labels, rings, texts that are not UTF-8, and the
// operator's input as events.
#include "UITestPanels.h"

#include "platform/ui/UIInternal.h"
#include "platform/ui/UISimulate.h"

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// Adds two readers to the panel fixture, so that a test can compare a control's value in one
// expression.
class UIControlsTest : public UIPanelFixture {
protected:
    std::string text(int control)
    {
        // Starts as "?" so that a failed read is not mistaken for an empty text. The check is an
        // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
        char buffer[1024] = "?";
        EXPECT_EQ(UI_OK, UI_GetCtrlValString(panel, control, buffer, sizeof buffer));
        return buffer;
    }
    double number(int control)
    {
        // NaN equals nothing, itself included, so a failed read fails the caller's comparison as
        // well.
        double v = NAN;
        EXPECT_EQ(UI_OK, UI_GetCtrlValDouble(panel, control, &v));
        return v;
    }
};

TEST_F(UIControlsTest, NumericKeepsTheFullDoubleWhateverItShows)
{
    // The divisor 25.399999618530273 is 25.4f widened to double. With one decimal shown,
    // 7.874015748031496 appears as 7.9, so a control that kept only its shown text would fail the
    // exact comparison.
    struct Case {
        const char *name;
        double min, max;
        int precision;
        double set;
        double expect;
    } cases[] = {
        {"inch minimum", 200 / 25.4, 4500 / 25.4, 1, 7.874015748031496, 7.874015748031496},
        {"inch maximum", 200 / 25.4, 4500 / 25.4, 1, 177.16535433070868, 177.16535433070868},
        {"mm, no decimals shown", 200.0, 4500.0, 0, 325.7, 325.7},
        {"pot diameter in inch", 200 / 25.4, 500 / 25.4, 1, 325 / 25.399999618530273, 325 / 25.399999618530273},
        {"above the maximum", 0.0, 500.0, 1, 500.25, 500.0},
        {"below the minimum", 200.0, 4500.0, 0, 199.999, 200.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one control, so the old range still holds here. From the third case to
        // the fourth the maximum drops to 500 / 25.4, about 19.7, while the minimum is still 200;
        // the call must succeed with the range upside down for that moment.
        ASSERT_EQ(UI_OK, UI_SetCtrlAttributeDouble(panel, UITEST_NUMERIC, UI_ATTR_MAX_VALUE, c.max));
        ASSERT_EQ(UI_OK, UI_SetCtrlAttributeDouble(panel, UITEST_NUMERIC, UI_ATTR_MIN_VALUE, c.min));
        ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, UITEST_NUMERIC, UI_ATTR_PRECISION, c.precision));
        // Set after both limits, so the value is held to this case's range and not to the one
        // before: 500.25 becomes 500, and 199.999 becomes 200.
        ASSERT_EQ(UI_OK, UI_SetCtrlValDouble(panel, UITEST_NUMERIC, c.set));
        // Compared exactly and without a tolerance, since the point is that no bit of the double
        // is lost.
        EXPECT_EQ(c.expect, number(UITEST_NUMERIC));
        // A commit of what is shown (the operator pressed Enter without
        // typing) leaves the value whole.
        ASSERT_EQ(UI_OK, UI_SimulateCommit(panel, UITEST_NUMERIC));
        EXPECT_EQ(c.expect, number(UITEST_NUMERIC));
    }
}

TEST_F(UIControlsTest, NumericTakesTheOperatorsEntryWhole)
{
    UI_SetCtrlAttributeDouble(panel, UITEST_NUMERIC, UI_ATTR_MIN_VALUE, 200 / 25.4);
    UI_SetCtrlAttributeDouble(panel, UITEST_NUMERIC, UI_ATTR_MAX_VALUE, 4500 / 25.4);
    // The commits add up from row to row, because the events are not cleared in between. The row
    // "abc" therefore repeats both the value 10.0 and the count 3 of the row before it.
    struct Case {
        const char *typed;
        double expect;
        int commits;  // commits so far
    } cases[] = {
        {"7.874015748031496", 7.874015748031496, 1},
        {"12.8", 12.8, 2},
        {" 10,0 ", 10.0, 3},        // a decimal comma is read too
        {"abc", 10.0, 3},           // not a number: no change, no commit
        {"1e9", 4500 / 25.4, 4},    // brought within the range
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(UI_OK, UI_SimulateTyping(panel, UITEST_NUMERIC, c.typed));
        EXPECT_EQ(c.expect, number(UITEST_NUMERIC));
        EXPECT_EQ(c.commits, UITEST_Count(UITEST_NUMERIC, UI_EVENT_COMMIT));
    }
    // 10.0 in taken back as the dialogs do: trunc(10.0 x 25.4f) = 253 mm.
    UI_SimulateTyping(panel, UITEST_NUMERIC, "10.0");
    // The product is about 253.999996, which the cast cuts to 253; with a plain 25.4 it would be
    // 254. The test thus pins the float factor together with the exact 10.0.
    EXPECT_EQ(253, (int)(number(UITEST_NUMERIC) * (double)25.4f));
}

TEST_F(UIControlsTest, NumericRangeMaySwitchInEitherOrder)
{
    // mm -> inch and back, as the set-up dialogs switch units: the value set
    // after the range is the one kept.
    UI_SetCtrlAttributeDouble(panel, UITEST_NUMERIC, UI_ATTR_MIN_VALUE, 200.0);
    UI_SetCtrlAttributeDouble(panel, UITEST_NUMERIC, UI_ATTR_MAX_VALUE, 500.0);
    UI_SetCtrlValDouble(panel, UITEST_NUMERIC, 325.0);
    // The maximum falls to about 19.7 below a minimum of 200 and a value of 325. Whatever the
    // control does to its value meanwhile, the 12.8 set after both limits must be kept whole.
    UI_SetCtrlAttributeDouble(panel, UITEST_NUMERIC, UI_ATTR_MAX_VALUE, 500 / 25.4);
    UI_SetCtrlAttributeDouble(panel, UITEST_NUMERIC, UI_ATTR_MIN_VALUE, 200 / 25.4);
    UI_SetCtrlValDouble(panel, UITEST_NUMERIC, 12.8);
    EXPECT_EQ(12.8, number(UITEST_NUMERIC));
    UI_SetCtrlAttributeDouble(panel, UITEST_NUMERIC, UI_ATTR_MAX_VALUE, 500.0);
    // The minimum rises above the 12.8 still held, so the old value is out of range until 325 is
    // set.
    UI_SetCtrlAttributeDouble(panel, UITEST_NUMERIC, UI_ATTR_MIN_VALUE, 200.0);
    UI_SetCtrlValDouble(panel, UITEST_NUMERIC, 325.0);
    EXPECT_EQ(325.0, number(UITEST_NUMERIC));
}

TEST_F(UIControlsTest, IntegerNumericKeepsWholeNumbers)
{
    // The first two rows round to the nearest whole number, 3.6 to 4 and -2.4 to -2. The last two
    // are brought to the ends of the range, 10 and -10.
    struct Case {
        double set;
        int expect;
    } cases[] = {{3.6, 4}, {-2.4, -2}, {11.0, 10}, {-99.0, -10}};
    for (const Case &c : cases) {
        UI_SetCtrlValDouble(panel, UITEST_NUMERIC_INT, c.set);
        int v = 0;
        ASSERT_EQ(UI_OK, UI_GetCtrlValInt(panel, UITEST_NUMERIC_INT, &v));
        EXPECT_EQ(c.expect, v) << c.set;
        // The same control read as a double must agree with the integer, so no fraction is left
        // behind it.
        EXPECT_EQ((double)c.expect, number(UITEST_NUMERIC_INT));
    }
}

TEST_F(UIControlsTest, TextBoxAppendsAndResetReplaces)
{
    // Each step builds on the text left by the one before, so the order of the rows matters. A
    // lone \r and the pair \r\n each become one \n: "\r\r" gives two line ends, while "a\r\nb"
    // gives only one between a and b.
    struct Step {
        bool reset;
        const char *text;
        const char *expect;
    } steps[] = {
        {true, "", ""},
        {false, "Cycle 1 Normal 30 dB\r", "Cycle 1 Normal 30 dB\n"},
        {false, "> FLOODED @ 12 mm\r\r", "Cycle 1 Normal 30 dB\n> FLOODED @ 12 mm\n\n"},
        {false, "a\r\nb\nc", "Cycle 1 Normal 30 dB\n> FLOODED @ 12 mm\n\na\nb\nc"},
        {true, "System Test\rIn Progress", "System Test\nIn Progress"},
        {true, "", ""},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.text);
        if (s.reset)
            ASSERT_EQ(UI_OK, UI_ResetTextBox(panel, UITEST_TEXTBOX, s.text));
        else
            ASSERT_EQ(UI_OK, UI_SetCtrlValString(panel, UITEST_TEXTBOX, s.text));
        // Read back after each step, which checks the whole text so far and not just the part
        // added.
        EXPECT_EQ(s.expect, text(UITEST_TEXTBOX));
    }
    // Code's changes are no events.
    EXPECT_EQ(0, UITEST_Count(UITEST_TEXTBOX, UI_EVENT_VALUE_CHANGED));
    // One-line texts are replaced, not appended.
    UI_SetCtrlValString(panel, UITEST_STRING, "first");
    UI_SetCtrlValString(panel, UITEST_STRING, "second");
    EXPECT_EQ("second", text(UITEST_STRING));
    UI_SetCtrlValString(panel, UITEST_TEXTMSG, "System Test Required");
    EXPECT_EQ("System Test Required", text(UITEST_TEXTMSG));
    // A text display's label is apart from its text, and markup stays text.
    UI_SetCtrlAttributeString(panel, UITEST_TEXTMSG, UI_ATTR_LABEL_TEXT, "Status");
    EXPECT_EQ("System Test Required", text(UITEST_TEXTMSG));
    UI_SetCtrlValString(panel, UITEST_TEXTMSG, "Survey: <b>North</b>");
    EXPECT_EQ("Survey: <b>North</b>", text(UITEST_TEXTMSG));
}

TEST_F(UIControlsTest, EachEditOfATextBoxIsAValueChange)
{
    // The override reason enables OK from the fourth character on: each
    // change must reach the callback with the text as it then stands.
    std::vector<int> lengths;
    // A local copy of the panel handle, so that the lambda captures a plain int and not the
    // fixture.
    int p = panel;
    gUITestControlHook = [&lengths, p](int, int control, int event) {
        if (control == UITEST_TEXTBOX && event == UI_EVENT_VALUE_CHANGED) {
            char buffer[512];
            // Read inside the callback itself, which proves that the control already holds the new
            // text when the event arrives.
            UI_GetCtrlValString(p, UITEST_TEXTBOX, buffer, sizeof buffer);
            lengths.push_back((int)strlen(buffer));
        }
    };
    ASSERT_EQ(UI_OK, UI_SimulateTyping(panel, UITEST_TEXTBOX, "    "));
    // The leading 0 is a change that leaves the box empty; the four spaces then arrive one at a
    // time. Typing in a single step would give only one length here.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), lengths);
    // However many changes there were, the entry as a whole is committed once.
    EXPECT_EQ(1, UITEST_Count(UITEST_TEXTBOX, UI_EVENT_COMMIT));

    // The entry limit holds the typed text within the caller's buffer.
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, UITEST_TEXTBOX, UI_ATTR_MAX_ENTRY_LENGTH, 5));
    // Emptied so that the last length below belongs to this entry alone.
    lengths.clear();
    UI_SimulateTyping(panel, UITEST_TEXTBOX, "abcdefgh");
    EXPECT_EQ("abcde", text(UITEST_TEXTBOX));
    // Must stop the test when nothing was recorded, as back() on an empty vector is undefined.
    ASSERT_FALSE(lengths.empty());
    EXPECT_EQ(5, lengths.back());
}

TEST_F(UIControlsTest, RingKeepsAValueItDoesNotOffer)
{
    // Value and index are separate: value 4 sits at index 3. The values 2 and 77 are not in the
    // list, so the index is -1 while the value still reads back as it was set.
    struct Case {
        int value;
        int index;
    } cases[] = {{1, 1}, {2, -1}, {4, 3}, {0, 0}, {77, -1}};
    for (const Case &c : cases) {
        ASSERT_EQ(UI_OK, UI_SetCtrlValInt(panel, UITEST_RING, c.value));
        // The index starts at -2 because -1 is a real answer here, meaning that no item matches.
        int v = -1, index = -2;
        ASSERT_EQ(UI_OK, UI_GetCtrlValInt(panel, UITEST_RING, &v));
        ASSERT_EQ(UI_OK, UI_GetCtrlIndex(panel, UITEST_RING, &index));
        EXPECT_EQ(c.value, v);
        EXPECT_EQ(c.index, index);
    }
    // Refilling the list, as the test set-up dialog does.
    ASSERT_EQ(UI_OK, UI_ClearListCtrl(panel, UITEST_RING));
    int n = -1;
    UI_GetNumListItems(panel, UITEST_RING, &n);
    EXPECT_EQ(0, n);
    // Position -1 adds at the end.
    UI_InsertListItem(panel, UITEST_RING, -1, "Horizontal", 0);
    UI_InsertListItem(panel, UITEST_RING, -1, "Vertical", 1);
    // Position 0 inserts at the front, so the order becomes First, Horizontal, Vertical.
    UI_InsertListItem(panel, UITEST_RING, 0, "First", 9);
    UI_GetNumListItems(panel, UITEST_RING, &n);
    EXPECT_EQ(3, n);
    ASSERT_EQ(UI_OK, UI_SetCtrlIndex(panel, UITEST_RING, 0));
    int v = -1;
    UI_GetCtrlValInt(panel, UITEST_RING, &v);
    // The value comes from the item now at index 0, which is First with 9, and not from the order
    // of insertion.
    EXPECT_EQ(9, v);
    // Three items have the indexes 0 to 2, so 3 is the first one refused.
    EXPECT_EQ(UI_ERR_OUT_OF_RANGE, UI_SetCtrlIndex(panel, UITEST_RING, 3));
}

TEST_F(UIControlsTest, BinaryControlsAndTheirClicks)
{
    // The value starts at 0 in every case, so two clicks bring a check box back to 0 but leave a
    // radio button at 1.
    struct Case {
        int control;
        int clicks;
        int expect;  // value after the clicks
    } cases[] = {
        {UITEST_CHECKBOX, 1, 1}, {UITEST_CHECKBOX, 2, 0}, {UITEST_TOGGLE, 1, 1},
        {UITEST_RADIO, 1, 1},    {UITEST_RADIO, 2, 1},    // a radio button is never cleared by a click
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        // Cleared for each case, because the check box and the radio button come up twice and
        // their commits would add up.
        UITEST_ClearEvents();
        UI_SetCtrlValInt(panel, c.control, 0);
        for (int i = 0; i < c.clicks; i++)
            ASSERT_EQ(UI_OK, UI_SimulateClick(panel, c.control));
        int v = -1;
        ASSERT_EQ(UI_OK, UI_GetCtrlValInt(panel, c.control, &v));
        EXPECT_EQ(c.expect, v);
        // The value set by code adds no commit, and the second click on a radio button counts as
        // one although its value stays 1.
        EXPECT_EQ(c.clicks, UITEST_Count(c.control, UI_EVENT_COMMIT));
    }
    // An LED holds 0 or 1.
    UI_SetCtrlValInt(panel, UITEST_LED, 5);
    int led = 0;
    UI_GetCtrlValInt(panel, UITEST_LED, &led);
    EXPECT_EQ(1, led);
    // A dimmed button takes no click.
    UITEST_ClearEvents();
    UI_SetCtrlAttributeInt(panel, UITEST_BUTTON, UI_ATTR_DIMMED, 1);
    UI_SimulateClick(panel, UITEST_BUTTON);
    EXPECT_EQ(0, UITEST_Count(UITEST_BUTTON, UI_EVENT_COMMIT));
    // The same button must answer again once it is no longer dimmed, which shows that the missing
    // click was due to the dimming.
    UI_SetCtrlAttributeInt(panel, UITEST_BUTTON, UI_ATTR_DIMMED, 0);
    UI_SimulateClick(panel, UITEST_BUTTON);
    EXPECT_EQ(1, UITEST_Count(UITEST_BUTTON, UI_EVENT_COMMIT));
}

TEST_F(UIControlsTest, AttributesRoundTripWhereTheyApply)
{
    // The rows run on one panel and their settings stay in force. The button, for example, is
    // already dimmed when its left edge and width are set, so its geometry must still be writable
    // then.
    struct Case {
        int control;
        int attribute;
        int value;
    } cases[] = {
        {UITEST_LED, UI_ATTR_ON_COLOR, 0xFF6600},       {UITEST_LED, UI_ATTR_OFF_COLOR, 0x000000},
        {UITEST_LED, UI_ATTR_LABEL_COLOR, 0xFFFFFF},    {UITEST_LED, UI_ATTR_LABEL_BGCOLOR, 0x303030},
        {UITEST_TEXTBOX, UI_ATTR_TEXT_BGCOLOR, 0x404040}, {UITEST_TEXTBOX, UI_ATTR_TEXT_COLOR, 0xFFFFFF},
        {UITEST_TEXTBOX, UI_ATTR_FRAME_COLOR, 0xFFFFFF}, {UITEST_TEXTMSG, UI_ATTR_TEXT_BGCOLOR, 0x303030},
        {UITEST_FRAME, UI_ATTR_FRAME_COLOR, 0x000000},   {UITEST_BUTTON, UI_ATTR_DIMMED, 1},
        {UITEST_GRAPH, UI_ATTR_DIMMED, 1},               {UITEST_LED, UI_ATTR_DIMMED, 1},
        {UITEST_TEXTBOX, UI_ATTR_VISIBLE, 0},            {UITEST_PROGRESS, UI_ATTR_VISIBLE, 0},
        {UITEST_NUMERIC, UI_ATTR_PRECISION, 3},          {UITEST_TIMER_A, UI_ATTR_ENABLED, 0},
        {UITEST_STRING, UI_ATTR_CTRL_MODE, UI_CTRL_MODE_INDICATOR},
        {UITEST_BUTTON, UI_ATTR_LEFT, 33},               {UITEST_BUTTON, UI_ATTR_WIDTH, 120},
        {UITEST_CHECKBOX, UI_ATTR_LABEL_TOP, 77},        {UITEST_CHECKBOX, UI_ATTR_LABEL_WIDTH, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.control) + "/" + std::to_string(c.attribute));
        ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, c.control, c.attribute, c.value));
        // No row expects -1, so an output left unwritten cannot pass.
        int v = -1;
        ASSERT_EQ(UI_OK, UI_GetCtrlAttributeInt(panel, c.control, c.attribute, &v));
        EXPECT_EQ(c.value, v);
    }
}

TEST_F(UIControlsTest, AttributesAndValuesThatDoNotApplyFail)
{
    int v = 0;
    double d = 0;
    char s[8];
    // The calls run while this table is being built, from top to bottom, and the loop below only
    // compares the stored results. A breakpoint in the loop therefore comes too late to catch a
    // call.
    struct Case {
        const char *name;
        int result;
        int expect;
    } cases[] = {
        {"string value of an LED", UI_SetCtrlValString(panel, UITEST_LED, "x"), UI_ERR_WRONG_KIND},
        {"value of a button", UI_GetCtrlValInt(panel, UITEST_BUTTON, &v), UI_ERR_WRONG_KIND},
        {"text of a numeric", UI_GetCtrlValString(panel, UITEST_NUMERIC, s, sizeof s), UI_ERR_WRONG_KIND},
        {"on colour of a string", UI_SetCtrlAttributeInt(panel, UITEST_STRING, UI_ATTR_ON_COLOR, 1),
         UI_ERR_INVALID_ATTRIBUTE},
        {"precision of a text box", UI_SetCtrlAttributeInt(panel, UITEST_TEXTBOX, UI_ATTR_PRECISION, 1),
         UI_ERR_INVALID_ATTRIBUTE},
        {"interval of a button", UI_SetCtrlAttributeDouble(panel, UITEST_BUTTON, UI_ATTR_INTERVAL, 1.0),
         UI_ERR_INVALID_ATTRIBUTE},
        {"zero interval", UI_SetCtrlAttributeDouble(panel, UITEST_TIMER_A, UI_ATTR_INTERVAL, 0.0),
         UI_ERR_INVALID_VALUE},
        {"colour out of range", UI_SetCtrlAttributeInt(panel, UITEST_LED, UI_ATTR_ON_COLOR, 0x1FFFFFF),
         UI_ERR_INVALID_VALUE},
        {"no such control", UI_SetCtrlValInt(panel, 99, 1), UI_ERR_INVALID_CONTROL},
        {"min of an LED", UI_GetCtrlAttributeDouble(panel, UITEST_LED, UI_ATTR_MIN_VALUE, &d),
         UI_ERR_INVALID_ATTRIBUTE},
        {"null output", UI_GetCtrlValInt(panel, UITEST_LED, nullptr), UI_ERR_INVALID_ARGUMENT},
        {"reset of a timer", UI_ResetTimer(panel, UITEST_BUTTON), UI_ERR_WRONG_KIND},
    };
    // Uses EXPECT with the row's name, so one wrong result does not hide the others.
    for (const Case &c : cases)
        EXPECT_EQ(c.expect, c.result) << c.name;
}

TEST_F(UIControlsTest, ALabelPlacedByCodeMovesWithItsControl)
{
    // As the main window places the toggles and their labels.
    UI_SetCtrlAttributeInt(panel, UITEST_CHECKBOX, UI_ATTR_LEFT, 30);
    UI_SetCtrlAttributeInt(panel, UITEST_CHECKBOX, UI_ATTR_TOP, 50);
    UI_SetCtrlAttributeInt(panel, UITEST_CHECKBOX, UI_ATTR_LABEL_LEFT, 46);
    UI_SetCtrlAttributeInt(panel, UITEST_CHECKBOX, UI_ATTR_LABEL_TOP, 50);
    UI_SetCtrlAttributeInt(panel, UITEST_CHECKBOX, UI_ATTR_LABEL_WIDTH, 40);
    UI_SetCtrlAttributeInt(panel, UITEST_CHECKBOX, UI_ATTR_LABEL_HEIGHT, 15);
    // Moves the control down by 16, from 50 to 66. The label was placed at the same top of 50 and
    // must follow to 66, while its left edge, width and height stay as they were set.
    UI_SetCtrlAttributeInt(panel, UITEST_CHECKBOX, UI_ATTR_TOP, 66);
    int rect[4];
    // The order of this list gives the order of rect: left, top, width, height.
    const int attrs[4] = {UI_ATTR_LABEL_LEFT, UI_ATTR_LABEL_TOP, UI_ATTR_LABEL_WIDTH, UI_ATTR_LABEL_HEIGHT};
    for (int i = 0; i < 4; i++)
        ASSERT_EQ(UI_OK, UI_GetCtrlAttributeInt(panel, UITEST_CHECKBOX, attrs[i], &rect[i]));
    EXPECT_EQ(46, rect[0]);
    EXPECT_EQ(66, rect[1]);
    EXPECT_EQ(40, rect[2]);
    EXPECT_EQ(15, rect[3]);

    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeString(panel, UITEST_CHECKBOX, UI_ATTR_LABEL_TEXT, "ST.1"));
    char label[16];
    ASSERT_EQ(UI_OK, UI_GetCtrlAttributeString(panel, UITEST_CHECKBOX, UI_ATTR_LABEL_TEXT, label, sizeof label));
    EXPECT_STREQ("ST.1", label);
    // A button's label is its text, without the access-key marks.
    ASSERT_EQ(UI_OK, UI_GetCtrlAttributeString(panel, UITEST_BUTTON, UI_ATTR_LABEL_TEXT, label, sizeof label));
    EXPECT_STREQ("Start", label);
}

TEST_F(UIControlsTest, TextsThatAreNotUtf8AreReadAsWindows1252)
{
    // In the last row the bytes ED A0 80 are each read alone, as i-acute, no-break space and euro
    // sign. When adding rows, mind that a hex escape takes in every hex digit after it, so the
    // next character must not be one of 0-9 or a-f.
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"plain", "plain"},
        {"\xC3\x98sterby", "\xC3\x98sterby"},         // valid UTF-8 stays
        {"\xD8sterby", "\xC3\x98sterby"},             // Windows-1252 O-slash
        {"\x80 100", "\xE2\x82\xAC 100"},             // the euro sign of 0x80
        {"caf\xE9 \x93q\x94", "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"},
        {"\xC3", "\xC3\x83"},                         // a cut sequence is not UTF-8
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // an encoded surrogate is not either
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        ASSERT_EQ(UI_OK, UI_SetCtrlValString(panel, UITEST_STRING, c.in));
        EXPECT_EQ(c.out, text(UITEST_STRING));
    }
}

TEST_F(UIControlsTest, TextsReadBackAreCutOnACharacterBoundary)
{
    // One, two and three bytes, six in all, so the cuts below can fall inside both longer
    // characters.
    UI_SetCtrlValString(panel, UITEST_STRING, "a\xC3\xA9\xE2\x82\xAC");  // a, e-acute, euro
    // The size includes the terminator. Size 3 leaves two bytes, too few for a and the two of
    // e-acute, so only "a" comes back. Size 6 leaves five where six are needed, so the euro sign
    // is dropped whole; 7 is the first size that holds everything.
    struct Case {
        size_t size;
        const char *expect;
    } cases[] = {{1, ""}, {2, "a"}, {3, "a"}, {4, "a\xC3\xA9"}, {6, "a\xC3\xA9"}, {7, "a\xC3\xA9\xE2\x82\xAC"}};
    for (const Case &c : cases) {
        char buffer[8];
        // Filled with x so that the terminator can only come from the call.
        memset(buffer, 'x', sizeof buffer);
        ASSERT_EQ(UI_OK, UI_GetCtrlValString(panel, UITEST_STRING, buffer, c.size));
        EXPECT_STREQ(c.expect, buffer) << c.size;
    }
    int length = 0;
    UI_GetCtrlAttributeInt(panel, UITEST_STRING, UI_ATTR_STRING_TEXT_LENGTH, &length);
    // The length counts UTF-8 bytes, not the three characters, and leaves out the terminator: a
    // buffer for the whole text needs 7.
    EXPECT_EQ(6, length);
}

TEST_F(UIControlsTest, ProgressBarReadsBackWhatWasSetBeyondItsRange)
{
    UI_SetCtrlAttributeDouble(panel, UITEST_PROGRESS, UI_ATTR_MIN_VALUE, 0.0);
    UI_SetCtrlAttributeDouble(panel, UITEST_PROGRESS, UI_ATTR_MAX_VALUE, 10.0);
    UI_SetCtrlValInt(panel, UITEST_PROGRESS, 14);
    // Unlike the numeric, which brings a value within its range, the bar gives back the 14
    // although its maximum is 10.
    EXPECT_EQ(14.0, number(UITEST_PROGRESS));
    // The percent sign must come through untouched, so the text cannot be treated as a format.
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeString(panel, UITEST_PROGRESS, UI_ATTR_PROGRESS_TEXT, "Adding 100% tests"));
    char step[32];
    ASSERT_EQ(UI_OK, UI_GetCtrlAttributeString(panel, UITEST_PROGRESS, UI_ATTR_PROGRESS_TEXT, step, sizeof step));
    EXPECT_STREQ("Adding 100% tests", step);
}

TEST_F(UIControlsTest, PictureShowsAnImageFileOrFailsCleanly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString file = dir.filePath(QStringLiteral("Orvane Logo.jpg"));
    // Twice the size of the control in both directions, so scaling with the aspect kept fills it
    // exactly.
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(file, "JPG"));
    ASSERT_EQ(UI_OK, UI_DisplayImageFile(panel, UITEST_PICTURE, file.toUtf8().constData()));
    // The cast gives null if the control is not built on a QLabel, which the next line turns into
    // a clear failure.
    QLabel *picture = qobject_cast<QLabel *>(uiimpl::findControl(panel, UITEST_PICTURE)->widget.data());
    ASSERT_NE(nullptr, picture);
    QPixmap shown = picture->pixmap();
    EXPECT_EQ(QSize(80, 60), shown.size());  // scaled into the 80 x 60 control, aspect kept
    ASSERT_EQ(UI_OK, UI_DeleteImage(panel, UITEST_PICTURE));
    // Deleting the image empties the label but keeps the widget, so the pointer taken above is
    // still good.
    EXPECT_TRUE(picture->pixmap().isNull());

    EXPECT_EQ(UI_ERR_FILE, UI_DisplayImageFile(panel, UITEST_PICTURE, "/nonexistent/logo.jpg"));
    // Deleting when no image is shown is not an error.
    EXPECT_EQ(UI_OK, UI_DeleteImage(panel, UITEST_PICTURE));
    // The wrong kind of control is what gets reported, not a problem with the file.
    EXPECT_EQ(UI_ERR_WRONG_KIND, UI_DisplayImageFile(panel, UITEST_BUTTON, "x.jpg"));
}

// Counts what the toolkit does to one widget: style changes (a new style
// sheet and its re-polish) and paints.
class WidgetWork : public QObject {
public:
    // Counting starts here, so create it only after the work of setting up has been dealt with.
    explicit WidgetWork(QWidget *w) : widget(w) { w->installEventFilter(this); }
    ~WidgetWork() override
    {
        // The QPointer turns null if the widget is destroyed first, and then there is no filter
        // left to remove.
        if (widget)
            widget->removeEventFilter(this);
    }
    int styleChanges = 0, paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::StyleChange)
            styleChanges++;
        if (e->type() == QEvent::Paint)
            paints++;
        // Lets every event go on to the widget, so watching it does not change what it does.
        return false;
    }

private:
    QPointer<QWidget> widget;
};

// What callers set on every STATUS costs nothing when it changes nothing: the
// same colour gives no new style sheet, the same LED value or dimming no
// paint; a change still shows. A text box still appends the same text.
TEST_F(UIControlsTest, WritingWhatAControlAlreadyShowsDoesNoWork)
{
    // A hidden widget gets no paint events, and a count of zero would then prove nothing.
    UI_DisplayPanel(panel);
    QWidget *message = uiimpl::findControl(panel, UITEST_TEXTMSG)->widget;
    QWidget *led = uiimpl::findControl(panel, UITEST_LED)->widget;
    ASSERT_TRUE(message && led);
    // Sets the very colour that the loop below writes again; the LED's value and on colour are
    // prepared the same way.
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, UITEST_TEXTMSG, UI_ATTR_TEXT_COLOR, 0xFF0000));
    ASSERT_EQ(UI_OK, UI_SetCtrlValInt(panel, UITEST_LED, 1));
    ASSERT_EQ(UI_OK, UI_SetCtrlAttributeInt(panel, UITEST_LED, UI_ATTR_ON_COLOR, 0x00FF00));
    QString sheet = message->styleSheet();
    // Lets the paints caused by the set-up run before the counters are attached, or they would be
    // counted as repeated work.
    for (int i = 0; i < 20; i++)
        UI_ProcessSystemEvents();

    WidgetWork messageWork(message), ledWork(led);
    for (int i = 0; i < 10; i++) {
        UI_SetCtrlAttributeInt(panel, UITEST_TEXTMSG, UI_ATTR_TEXT_COLOR, 0xFF0000);
        UI_SetCtrlValInt(panel, UITEST_LED, 1);
        UI_SetCtrlAttributeInt(panel, UITEST_LED, UI_ATTR_ON_COLOR, 0x00FF00);
        UI_SetCtrlAttributeInt(panel, UITEST_LED, UI_ATTR_OFF_COLOR, 0x000000);
        UI_SetCtrlAttributeInt(panel, UITEST_LED, UI_ATTR_DIMMED, 0);
        // Qt delays and merges paints, so the events must run in each round for a needless repaint
        // to show up in the count.
        UI_ProcessSystemEvents();
    }
    EXPECT_EQ(0, messageWork.styleChanges);
    // Checks the outcome as well as the event count: the sheet itself is still the same text.
    EXPECT_EQ(sheet, message->styleSheet());
    EXPECT_EQ(0, ledWork.paints);

    UI_SetCtrlAttributeInt(panel, UITEST_TEXTMSG, UI_ATTR_TEXT_COLOR, 0x0000FF);
    UI_SetCtrlValInt(panel, UITEST_LED, 0);
    // The paint comes later from the event loop, so the test waits for it instead of reading the
    // counter at once.
    EXPECT_TRUE(UITEST_ProcessUntil([&] { return ledWork.paints > 0; })) << "a new LED value is painted";
    // At least one, because a single new sheet may bring more than one style event.
    EXPECT_GE(messageWork.styleChanges, 1);
    EXPECT_NE(sheet, message->styleSheet());
    // Both start at values that differ from the expected ones, so a failed read cannot pass.
    int colour = 0, on = -1;
    UI_GetCtrlAttributeInt(panel, UITEST_TEXTMSG, UI_ATTR_TEXT_COLOR, &colour);
    UI_GetCtrlValInt(panel, UITEST_LED, &on);
    EXPECT_EQ(0x0000FF, colour);
    EXPECT_EQ(0, on);

    // Replaces whatever the box held, so the text below is exactly this line and the one appended.
    ASSERT_EQ(UI_OK, UI_ResetTextBox(panel, UITEST_TEXTBOX, "Dry\n"));
    UI_SetCtrlValString(panel, UITEST_TEXTBOX, "Dry\n");
    EXPECT_EQ("Dry\nDry\n", text(UITEST_TEXTBOX)) << "a text box appends, the same text too";
}

} // namespace
