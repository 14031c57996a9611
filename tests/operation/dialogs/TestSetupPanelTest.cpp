// The FMD test set-up dialog driven as the operator would: OK, Cancel and
// the close box, mm and inch entry at the limits, the member type list and
// the log line.
#include "operation/dialogs/TestSetupPanel.h"

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <string>

#include "support/DialogScript.h"
#include "support/UserFolderSandbox.h"
#include "operation/AppLogic.h"
#include "operation/AppSettings.h"
#include "operation/TextStrings.h"
#include "panels/MainWindowDialogs.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"

namespace {

// Each test starts from 325 mm, horizontal, mm units and no flags, runs the modal dialog with
// scripted steps and then compares the settings, the flags or the log text. The dialog gives 0
// after OK and 1 after Cancel, the close box or a failed load. SetUp writes its own values after
// the defaults, which would otherwise replace them. The sandbox is a member, so it exists before
// SetUp runs and lasts until the test is over.
class TestSetupPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        APPSETTINGS_Init();
        APPSETTINGS_SetDefaultValues();
        gAppSettings.iMemberDiameter = 325;
        gAppSettings.iMemberType = MEMBER_TYPE__HORIZONTAL;
        gAppSettings.iDisplayUnits = UNITS__MM;
        gAppStatus.uiFlags = 0;
    }

    // Runs the dialog with the operator's actions; its result.
    int run(const std::function<void(int panel)> &actions)
    {
        return support::runModal(TestSetupPanel_LoadPanel, TestSetupPanel_GetPanelHandle, actions);
    }

    std::string log() const { return support::readText(sandbox.file("logfile.txt")); }

    support::UserFolderSandbox sandbox;
};

// A failed ASSERT leaves only this helper and not the steps that called it, so the later steps
// still run and can still end the dialog.
void click(int panel, int control)
{
    ASSERT_EQ(UI_OK, UI_SimulateClick(panel, control));
}

// Typing counts as a finished operator entry, so callers need no separate commit after it.
void type(int panel, int control, const char *text)
{
    ASSERT_EQ(UI_OK, UI_SimulateTyping(panel, control, text));
}

// -1.0 lies below both the mm and the inch limits, so a value that was never filled in cannot
// match an expected diameter.
double shownDiameter(int panel)
{
    double value = -1.0;
    EXPECT_EQ(UI_OK, UI_GetCtrlValDouble(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, &value));
    return value;
}

TEST_F(TestSetupPanelTest, OkStoresTheThreeValuesSetsTheFlagAndLogs)
{
    int result = run([](int panel) {
        click(panel, TESTSETUPPANEL_RADIO_INCH);
        type(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, "10.0");
        // Setting the ring from code and committing it are two steps; the commit stands for the
        // operator's choice.
        ASSERT_EQ(UI_OK, UI_SetCtrlValInt(panel, TESTSETUPPANEL_RING_MEMBER_TYPE, MEMBER_TYPE__VERT_DIAGONAL));
        ASSERT_EQ(UI_OK, UI_SimulateCommit(panel, TESTSETUPPANEL_RING_MEMBER_TYPE));
        click(panel, TESTSETUPPANEL_BUTTON_OK);
    });
    EXPECT_EQ(0, result);
    // 10.0 times 25.4f is about 253.999996, which is cut to 253. The log can still say 10.0,
    // because 253 mm is about 9.96 in and rounds to the same decimal.
    EXPECT_EQ(253, gAppSettings.iMemberDiameter);
    EXPECT_EQ(UNITS__INCH, gAppSettings.iDisplayUnits);
    EXPECT_EQ(MEMBER_TYPE__VERT_DIAGONAL, gAppSettings.iMemberType);
    EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__MEMBER_DETAILS_SET);
    EXPECT_NE(std::string::npos, log().find("FMD Test Setup : Size=10.0 In Type=Vert-Diagonal\r\n")) << log();
    EXPECT_EQ(0, TestSetupPanel_GetPanelHandle());
}

TEST_F(TestSetupPanelTest, TheMmLogLineIsFourWideWithoutDecimals)
{
    gAppSettings.iMemberDiameter = 200;
    gAppSettings.iMemberType = MEMBER_TYPE__VERTICAL;
    EXPECT_EQ(0, run([](int panel) { click(panel, TESTSETUPPANEL_BUTTON_OK); }));
    // 200 has three digits, so the four-wide field puts a space before it; 4500 would fill the
    // field.
    EXPECT_NE(std::string::npos, log().find("FMD Test Setup : Size= 200 mm Type=Vertical\r\n")) << log();
}

TEST_F(TestSetupPanelTest, CancelAndCloseLeaveSettingsAndFlagAsTheyWere)
{
    // An earlier OK must not make a later Cancel or close count as accepted.
    ASSERT_EQ(0, run([](int panel) { click(panel, TESTSETUPPANEL_BUTTON_OK); }));
    // The OK above has raised the member flag. It is cleared before the copy is taken, so a flag
    // found set in the loop can only come from a Cancel or a close.
    gAppStatus.uiFlags = 0;
    const AppSettingsRecord before = gAppSettings;
    // Each entry differs from the live settings: inch against mm, about 508 mm against 325,
    // vertical against horizontal. Whichever of them were stored by mistake, the compared bytes
    // would change.
    auto changeAll = [](int panel) {
        click(panel, TESTSETUPPANEL_RADIO_INCH);
        type(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, "20.0");
        UI_SetCtrlValInt(panel, TESTSETUPPANEL_RING_MEMBER_TYPE, MEMBER_TYPE__VERTICAL);
        UI_SimulateCommit(panel, TESTSETUPPANEL_RING_MEMBER_TYPE);
    };
    struct Case {
        const char *name;
        std::function<void(int)> end;
    };
    const Case cases[] = {
        {"Cancel", [](int panel) { click(panel, TESTSETUPPANEL_BUTTON_CANCEL); }},
        {"close box", [](int panel) { ASSERT_EQ(UI_OK, UI_SimulatePanelClose(panel)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(1, run([&](int panel) {
            changeAll(panel);
            c.end(panel);
        }));
        EXPECT_EQ(0, memcmp(&before, &gAppSettings, sizeof(before)));
        EXPECT_FALSE(gAppStatus.uiFlags & APP_FLAG__MEMBER_DETAILS_SET);
    }
}

TEST_F(TestSetupPanelTest, EntriesAtAndBeyondTheLimitsStoreMillimetresWithinThem)
{
    struct Case {
        int units;
        const char *typed;
        int expectedMm;
    };
    // The inch limits are 200 and 4500 divided by 25.4 in double, but the conversion back uses the
    // slightly smaller 25.4f. The minimum therefore gives about 199.999997, is cut to 199 and has
    // to be raised to 200, while the maximum gives about 4499.9999 and stays at 4499. 500.0 is
    // held to that maximum first and ends the same way. Entries in mm have no factor, so 4500 can
    // be reached there.
    const Case cases[] = {
        {UNITS__INCH, "10.0", 253},               // 253.99999618..., truncated
        {UNITS__INCH, "12.8", 325},
        {UNITS__INCH, "7.874015748031496", 200},  // the inch minimum alone gives 199
        {UNITS__INCH, "177.16535433070868", 4499}, // the maximum gives one below 4500
        {UNITS__INCH, "3.0", 200},                // below the input's minimum
        {UNITS__INCH, "500.0", 4499},             // above its maximum
        {UNITS__MM, "200", 200},
        {UNITS__MM, "4500", 4500},
        {UNITS__MM, "150", 200},
        {UNITS__MM, "9999", 4500},
        {UNITS__MM, "325.9", 325},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        gAppSettings.iDisplayUnits = c.units;
        // 1000 matches no expected value, so a case cannot pass because nothing was stored.
        gAppSettings.iMemberDiameter = 1000;
        EXPECT_EQ(0, run([&](int panel) {
            type(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, c.typed);
            click(panel, TESTSETUPPANEL_BUTTON_OK);
        }));
        EXPECT_EQ(c.expectedMm, gAppSettings.iMemberDiameter);
    }
}

TEST_F(TestSetupPanelTest, InchModeShowsTheDiameterWithItsLimitsAndOneDecimal)
{
    gAppSettings.iDisplayUnits = UNITS__INCH;
    run([](int panel) {
        // 325 / 25.4f is about 12.795, which reads 12.8 with one decimal.
        EXPECT_NEAR(12.8, shownDiameter(panel), 0.05);
        EXPECT_EQ(325.0 / (double)25.4f, shownDiameter(panel)); // the full value, not the rounded one
        int precision = -1;
        double minimum = 0, maximum = 0;
        UI_GetCtrlAttributeInt(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, UI_ATTR_PRECISION, &precision);
        UI_GetCtrlAttributeDouble(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, UI_ATTR_MIN_VALUE, &minimum);
        UI_GetCtrlAttributeDouble(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, UI_ATTR_MAX_VALUE, &maximum);
        EXPECT_EQ(1, precision);
        // The limits divide by 25.4 as a double, while the shown value above divides by the float.
        // The quotients part at about the eighth digit, far beyond what EXPECT_DOUBLE_EQ lets
        // through, so one factor cannot stand in for the other.
        EXPECT_DOUBLE_EQ(7.874015748031496, minimum);
        EXPECT_DOUBLE_EQ(177.16535433070868, maximum);
        int inch = -1, mm = -1;
        UI_GetCtrlValInt(panel, TESTSETUPPANEL_RADIO_INCH, &inch);
        UI_GetCtrlValInt(panel, TESTSETUPPANEL_RADIO_MM, &mm);
        EXPECT_EQ(1, inch);
        EXPECT_EQ(0, mm);
        click(panel, TESTSETUPPANEL_BUTTON_CANCEL);
    });
}

TEST_F(TestSetupPanelTest, SwitchingUnitsOrCommittingUnchangedKeepsTheMillimetres)
{
    // 205 mm does not survive mm -> inch -> mm in floating point.
    for (int start : {205, 325, 4500}) {
        SCOPED_TRACE(start);
        // 4500 is the sharpest case. 4500 / 25.4f is about 177.165357, just above the inch maximum
        // of about 177.165354, and that maximum converts back to 4499. The result stays 4500 only
        // if the millimetres are kept apart from what the input shows.
        gAppSettings.iMemberDiameter = start;
        EXPECT_EQ(0, run([](int panel) {
            click(panel, TESTSETUPPANEL_RADIO_INCH);
            ASSERT_EQ(UI_OK, UI_SimulateCommit(panel, TESTSETUPPANEL_NUMERIC_DIAMETER));
            click(panel, TESTSETUPPANEL_RADIO_MM);
            click(panel, TESTSETUPPANEL_RADIO_INCH);
            click(panel, TESTSETUPPANEL_BUTTON_OK);
        }));
        EXPECT_EQ(start, gAppSettings.iMemberDiameter);
    }
}

// A live diameter outside the limits shows held to them; typing exactly what
// is shown is still the operator's entry.
TEST_F(TestSetupPanelTest, AnEntryEqualToTheHeldValueOfAnOutOfRangeDiameterIsTaken)
{
    // With 5000 live the input shows 4500, so typing 4500 changes nothing on screen and must still
    // be stored. In the last row OK leaves 150 in place although it is below the limit: the limits
    // act on an entry and do not correct the stored value.
    const struct {
        int units;
        int liveMm;
        const char *typed;
        int storedMm;
    } cases[] = {
        {UNITS__MM, 150, "200", 200},
        {UNITS__MM, 5000, "4500", 4500},
        {UNITS__INCH, 150, "7.874015748031496", 200},
        {UNITS__MM, 150, nullptr, 150}, // no entry: nothing changes
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "no entry");
        gAppSettings.iDisplayUnits = c.units;
        gAppSettings.iMemberDiameter = c.liveMm;
        EXPECT_EQ(0, run([&](int panel) {
            if (c.typed)
                type(panel, TESTSETUPPANEL_NUMERIC_DIAMETER, c.typed);
            click(panel, TESTSETUPPANEL_BUTTON_OK);
        }));
        EXPECT_EQ(c.storedMm, gAppSettings.iMemberDiameter);
    }
}

TEST_F(TestSetupPanelTest, TheListOffersFourTypesAndKeepsAStoredDiagonal)
{
    // Diagonal can be stored but is not offered in the list, so the ring reports the index -1, and
    // OK must not swap it for the value of some item.
    gAppSettings.iMemberType = MEMBER_TYPE__DIAGONAL;
    EXPECT_EQ(0, run([](int panel) {
        int index = 0;
        ASSERT_EQ(UI_OK, UI_GetCtrlIndex(panel, TESTSETUPPANEL_RING_MEMBER_TYPE, &index));
        EXPECT_EQ(-1, index);
        int count = 0;
        ASSERT_EQ(UI_OK, UI_GetNumListItems(panel, TESTSETUPPANEL_RING_MEMBER_TYPE, &count));
        ASSERT_EQ(4, count);
        // The values skip from 1 to 3, so from the third item on the position and the stored type
        // differ, and one must not be used for the other.
        const int values[] = {0, 1, 3, 4};
        for (int i = 0; i < 4; i++) {
            // Each pass really changes the selection and the last one leaves value 4, which is why
            // the type has to be put back before OK.
            ASSERT_EQ(UI_OK, UI_SetCtrlIndex(panel, TESTSETUPPANEL_RING_MEMBER_TYPE, i));
            int value = -1;
            UI_GetCtrlValInt(panel, TESTSETUPPANEL_RING_MEMBER_TYPE, &value);
            EXPECT_EQ(values[i], value);
        }
        // Put back what the dialog showed: Diagonal, which no item has.
        UI_SetCtrlValInt(panel, TESTSETUPPANEL_RING_MEMBER_TYPE, MEMBER_TYPE__DIAGONAL);
        click(panel, TESTSETUPPANEL_BUTTON_OK);
    }));
    EXPECT_EQ(MEMBER_TYPE__DIAGONAL, gAppSettings.iMemberType);
}

TEST_F(TestSetupPanelTest, APanelThatCannotBeLoadedEndsAsCancelledAtOnce)
{
    const AppSettingsRecord before = gAppSettings;
    // Without the file the dialog cannot open, so LoadPanel is called directly; there is no panel
    // for scripted steps to work on.
    UI_UnregisterPanelFile(MAINWINDOWDIALOGS_FILE);
    EXPECT_EQ(1, TestSetupPanel_LoadPanel());
    PANELS_RegisterAll();
    EXPECT_EQ(0, memcmp(&before, &gAppSettings, sizeof(before)));
    // The flag has to stay down too, because a result of 1 means that no member details were
    // accepted.
    EXPECT_FALSE(gAppStatus.uiFlags & APP_FLAG__MEMBER_DETAILS_SET);
}

} // namespace
