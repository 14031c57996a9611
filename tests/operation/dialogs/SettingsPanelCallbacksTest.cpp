// The settings dialog: what each mode lets the operator change, the
// 0..70 limits and tooltips, OK in and outside expert mode (options bits,
// repeat count and counter), Cancel, the close box and Defaults, that OK
// and Defaults touch only the fields the dialog shows, and that OK takes
// back only what the operator changed (Defaults included).
#include "operation/dialogs/SettingsPanelCallbacks.h"

#include <gtest/gtest.h>
#include <stddef.h>
#include <string.h>

#include <string>
#include <vector>

#include "operation/AppLogic.h"
#include "operation/AppMain.h"
#include "operation/AppSettings.h"
#include "panels/MainWindowToolWindows.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "support/PopupRecorder.h"
#include "support/UserFolderSandbox.h"

namespace {

// Drives the settings dialog with simulated clicks and typing, then compares the live settings
// with what OK, Cancel or Defaults should have left. The fixture puts known values into
// gAppSettings and gAppStatus before the dialog opens, because the dialog fills its controls from
// the settings at that moment. Several tests then write to gAppSettings directly while the dialog
// is open, playing the rest of the program, and check for each field whether the operator's value
// or the outside one remains. Comparing whole records with memcmp also catches a write to a field
// that the dialog does not show.
const int kExpertOnly[] = {
    SETTINGSPANEL_NUMERIC_LEVEL_INDEX, SETTINGSPANEL_NUMERIC_TX_MODE,     SETTINGSPANEL_NUMERIC_SETTING_A,
    SETTINGSPANEL_NUMERIC_SETTING_B,   SETTINGSPANEL_NUMERIC_GAIN_MAX,    SETTINGSPANEL_NUMERIC_SETTING_C,
    SETTINGSPANEL_NUMERIC_ST_GAIN,     SETTINGSPANEL_NUMERIC_ST_SETTING_A, SETTINGSPANEL_NUMERIC_ST_SETTING_B,
    SETTINGSPANEL_NUMERIC_ST_SETTING_C, SETTINGSPANEL_BUTTON_DEFAULTS,
};

// Starts from -1, so a read that leaves the variable alone cannot pass for an attribute of 0 or 1.
// The control number is printed on failure because the callers loop over many controls.
int attr(int panel, int control, int attribute)
{
    int value = -1;
    EXPECT_EQ(UI_OK, UI_GetCtrlAttributeInt(panel, control, attribute, &value)) << control;
    return value;
}

// Reads what the control shows at this moment, which can differ from both the live settings and
// the dialog's working copy until OK is pressed.
int value(int panel, int control)
{
    int v = -1;
    EXPECT_EQ(UI_OK, UI_GetCtrlValInt(panel, control, &v)) << control;
    return v;
}

class SettingsPanelTest : public ::testing::Test {
protected:
    // The defaults go in first, so that fields not set below have known values too; the single
    // assignments then replace those the dialog shows.
    void SetUp() override
    {
        PANELS_RegisterAll();
        APPSETTINGS_Init();
        APPSETTINGS_SetDefaultValues();
        ghMainPanel = 0;
        giFullModeSystem = 0;
        memset(&gAppStatus, 0, sizeof(gAppStatus));
        // Live values unlike the defaults, and an options bit the dialog does not show.
        gAppSettings.iSoundVelocity = 1480;
        // The default level is 3, so a test can tell from this 2 whether Defaults has reached the
        // control.
        gAppSettings.iLevelIndex = 2;
        gAppSettings.iTransmitMode = 1;
        gAppSettings.iFMDModeSettingA = 700;
        gAppSettings.iFMDModeSettingB = 25;
        gAppSettings.iGainMaximum = 60;
        gAppSettings.iFMDModeSettingC = 15;
        gAppSettings.iRepeatCount = 4;
        // Auto Log on and Auto Save off is the reverse of the defaults, so pressing Defaults has
        // to change both boxes.
        gAppSettings.uiOptions = APPSETTINGS_OPTION__TEST_AUTO_LOG | 0x100;
        gAppSettings.SystemTest.iSystemTestGain = 30;
        gAppSettings.SystemTest.iSystemTestSettingA = 21;
        gAppSettings.SystemTest.iSystemTestSettingB = 22;
        gAppSettings.SystemTest.iSystemTestSettingC = 150;
        // Two flags are set so that the expert mode test can tell clearing the repeat request from
        // clearing the whole word.
        gAppStatus.uiFlags = APP_FLAG__REPEAT_REQUESTED | APP_FLAG__LINK_VERIFIED;
        gAppStatus.uiCompletedTests = 3;
    }
    // Closes a dialog that a test left open, for instance after a fatal assertion, and returns to
    // normal mode. The events still queued are then handled before the next test starts.
    void TearDown() override
    {
        SettingsPanel_Close();
        giFullModeSystem = 0;
        UI_ProcessSystemEvents();
    }
    // Returns the handle for direct reads. A load that fails is reported here but does not stop
    // the test, since a function returning a value cannot use ASSERT.
    int open()
    {
        SettingsPanel_LoadPanel();
        int panel = SettingsPanel_GetPanelHandle();
        EXPECT_GT(panel, 0);
        return panel;
    }
    // Asks for the handle on each call, so it needs no panel argument. A failing ASSERT leaves
    // only this helper; the calling test goes on.
    void click(int control) { ASSERT_EQ(UI_OK, UI_SimulateClick(SettingsPanel_GetPanelHandle(), control)); }
    void type(int control, const char *text)
    {
        ASSERT_EQ(UI_OK, UI_SimulateTyping(SettingsPanel_GetPanelHandle(), control, text));
    }

    // As a member it exists before SetUp runs and goes only after TearDown, so initialising,
    // saving and closing all happen while the sandbox is in place.
    support::UserFolderSandbox sandbox;
};

TEST_F(SettingsPanelTest, EachModeOffersItsFieldsWithTheirLimitsAndTooltips)
{
    // The dialog is closed without OK at the end of each pass, so both modes start from the values
    // of SetUp.
    for (int expert : {0, 1}) {
        giFullModeSystem = (int16_t)expert;
        int panel = open();
        // The same values are expected in both modes: outside expert mode a field is dimmed or
        // hidden but still filled. The two boxes follow from the options, where only Auto Log is
        // set.
        const struct {
            int control, shown;
        } values[] = {
            {SETTINGSPANEL_NUMERIC_SOUND_VELOCITY, 1480}, {SETTINGSPANEL_NUMERIC_LEVEL_INDEX, 2},
            {SETTINGSPANEL_NUMERIC_TX_MODE, 1},           {SETTINGSPANEL_NUMERIC_SETTING_A, 700},
            {SETTINGSPANEL_NUMERIC_SETTING_B, 25},        {SETTINGSPANEL_NUMERIC_GAIN_MAX, 60},
            {SETTINGSPANEL_NUMERIC_SETTING_C, 15},        {SETTINGSPANEL_NUMERIC_REPEAT_COUNT, 4},
            {SETTINGSPANEL_CHECK_AUTO_SAVE, 0},           {SETTINGSPANEL_CHECK_AUTO_LOG, 1},
            {SETTINGSPANEL_NUMERIC_ST_GAIN, 30},          {SETTINGSPANEL_NUMERIC_ST_SETTING_A, 21},
            {SETTINGSPANEL_NUMERIC_ST_SETTING_B, 22},     {SETTINGSPANEL_NUMERIC_ST_SETTING_C, 150},
        };
        for (const auto &v : values)
            EXPECT_EQ(v.shown, value(panel, v.control)) << "expert " << expert << " control " << v.control;
        // Dimmed is the opposite of expert, so 1 is expected in normal mode and 0 in expert mode.
        // The repeat count is not in the list because it is hidden instead of dimmed, which is
        // checked next.
        for (int control : kExpertOnly)
            EXPECT_EQ(!expert, attr(panel, control, UI_ATTR_DIMMED)) << "expert " << expert << " control " << control;
        EXPECT_EQ(expert, attr(panel, SETTINGSPANEL_NUMERIC_REPEAT_COUNT, UI_ATTR_VISIBLE));
        // These stay usable in both modes, so an operator outside expert mode can still change the
        // sound velocity and the two options.
        for (int control : {SETTINGSPANEL_CHECK_AUTO_LOG, SETTINGSPANEL_CHECK_AUTO_SAVE, SETTINGSPANEL_BUTTON_OK,
                            SETTINGSPANEL_BUTTON_CANCEL, SETTINGSPANEL_NUMERIC_SOUND_VELOCITY})
            EXPECT_EQ(0, attr(panel, control, UI_ATTR_DIMMED)) << "expert " << expert << " control " << control;
        for (int control : {SETTINGSPANEL_NUMERIC_GAIN_MAX, SETTINGSPANEL_NUMERIC_ST_GAIN}) {
            // Starting from -1 makes a read that fills in nothing fail against both limits.
            double lo = -1, hi = -1;
            UI_GetCtrlAttributeDouble(panel, control, UI_ATTR_MIN_VALUE, &lo);
            UI_GetCtrlAttributeDouble(panel, control, UI_ATTR_MAX_VALUE, &hi);
            EXPECT_EQ(0.0, lo);
            EXPECT_EQ(70.0, hi);
        }
        char tip[128] = "";
        UI_GetCtrlAttributeString(panel, SETTINGSPANEL_CHECK_AUTO_LOG, UI_ATTR_TOOLTIP_TEXT, tip, sizeof(tip));
        EXPECT_STREQ("Test Auto Log - Logs every FMD Test in to the Survey.", tip);
        UI_GetCtrlAttributeString(panel, SETTINGSPANEL_CHECK_AUTO_SAVE, UI_ATTR_TOOLTIP_TEXT, tip, sizeof(tip));
        EXPECT_STREQ("Test Auto Save - Saves the Survey to disk after each FMD Test.", tip);
        SettingsPanel_Close();
    }
}

TEST_F(SettingsPanelTest, OkOutsideExpertModeStoresTheOptionsAndLeavesTheRepeat)
{
    // The record opens with Auto Log and 0x100 set. The two clicks swap Auto Log for Auto Save,
    // and 0x100, which has no box, must come through unchanged.
    open();
    click(SETTINGSPANEL_CHECK_AUTO_LOG);  // off
    click(SETTINGSPANEL_CHECK_AUTO_SAVE); // on
    type(SETTINGSPANEL_NUMERIC_SOUND_VELOCITY, "1500");
    click(SETTINGSPANEL_BUTTON_OK);
    EXPECT_EQ(0, SettingsPanel_GetPanelHandle());
    EXPECT_EQ(APPSETTINGS_OPTION__TEST_AUTO_SAVE | 0x100u, gAppSettings.uiOptions);
    EXPECT_EQ(1500, gAppSettings.iSoundVelocity);
    // The repeat field is hidden in this mode, so OK must leave the count, the number of completed
    // tests and the request flag as SetUp made them.
    EXPECT_EQ(4, gAppSettings.iRepeatCount);
    EXPECT_EQ(3u, gAppStatus.uiCompletedTests);
    EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__REPEAT_REQUESTED);
    // OK also writes the settings to disk, which the Cancel test uses the other way round: there
    // the file must not exist.
    EXPECT_TRUE(support::fileExists(sandbox.file("appdata.dat")));
}

TEST_F(SettingsPanelTest, OkInExpertModeStoresEveryFieldAndStartsTheRepeatOver)
{
    giFullModeSystem = 1;
    // Unchanged: the counter and the flag are reset all the same.
    open();
    click(SETTINGSPANEL_BUTTON_OK);
    EXPECT_EQ(0u, gAppStatus.uiCompletedTests);
    EXPECT_FALSE(gAppStatus.uiFlags & APP_FLAG__REPEAT_REQUESTED);
    // Only the repeat request is cleared; the other flag in the same word has to survive.
    EXPECT_TRUE(gAppStatus.uiFlags & APP_FLAG__LINK_VERIFIED);
    EXPECT_EQ(4, gAppSettings.iRepeatCount);

    open();
    // One row per field: what is typed and what the record must then hold. The offset lets a
    // single loop read the fields, which works only while each of them is 32 bits wide. Typing 80
    // for the maximum gain must give 70, the upper limit.
    const struct {
        int control;
        const char *typed;
        size_t offset; // of the 32-bit field in the record
        int32_t stored;
    } edits[] = {
        {SETTINGSPANEL_NUMERIC_SOUND_VELOCITY, "1490", offsetof(AppSettingsRecord, iSoundVelocity), 1490},
        {SETTINGSPANEL_NUMERIC_LEVEL_INDEX, "4", offsetof(AppSettingsRecord, iLevelIndex), 4},
        {SETTINGSPANEL_NUMERIC_TX_MODE, "0", offsetof(AppSettingsRecord, iTransmitMode), 0},
        {SETTINGSPANEL_NUMERIC_SETTING_A, "900", offsetof(AppSettingsRecord, iFMDModeSettingA), 900},
        {SETTINGSPANEL_NUMERIC_SETTING_B, "35", offsetof(AppSettingsRecord, iFMDModeSettingB), 35},
        {SETTINGSPANEL_NUMERIC_GAIN_MAX, "80", offsetof(AppSettingsRecord, iGainMaximum), 70}, // held at 70
        {SETTINGSPANEL_NUMERIC_SETTING_C, "25", offsetof(AppSettingsRecord, iFMDModeSettingC), 25},
        {SETTINGSPANEL_NUMERIC_REPEAT_COUNT, "7", offsetof(AppSettingsRecord, iRepeatCount), 7},
    };
    for (const auto &e : edits)
        type(e.control, e.typed);
    // One above the limit of 70, so 70 is expected in the record below.
    type(SETTINGSPANEL_NUMERIC_ST_GAIN, "71");
    type(SETTINGSPANEL_NUMERIC_ST_SETTING_A, "11");
    type(SETTINGSPANEL_NUMERIC_ST_SETTING_B, "12");
    type(SETTINGSPANEL_NUMERIC_ST_SETTING_C, "300");
    click(SETTINGSPANEL_BUTTON_OK);
    for (const auto &e : edits) {
        int32_t stored = 0;
        // Copies the four bytes at the field's offset out of the live record instead of reading
        // them through a cast pointer.
        memcpy(&stored, (const char *)&gAppSettings + e.offset, sizeof(stored));
        EXPECT_EQ(e.stored, stored) << e.control;
    }
    EXPECT_EQ(70, gAppSettings.SystemTest.iSystemTestGain);
    EXPECT_EQ(11, gAppSettings.SystemTest.iSystemTestSettingA);
    EXPECT_EQ(12, gAppSettings.SystemTest.iSystemTestSettingB);
    EXPECT_EQ(300, gAppSettings.SystemTest.iSystemTestSettingC);
}

TEST_F(SettingsPanelTest, OkKeepsWhatChangedElsewhereWhileTheDialogWasOpen)
{
    giFullModeSystem = 1;
    // The dialog has to be open before the changes that follow, or it would simply load them.
    open();
    // The test set-up, the gain editor, auto-detection and the grid meanwhile.
    gAppSettings.iMemberDiameter = 1234;
    gAppSettings.iDisplayUnits = UNITS__INCH;
    gAppSettings.GainTable.Entry[3].iGainB = 44;
    APPSETTINGS_SetSubseaConnectionSettings(7, 115200, 11);
    gAppSettings.aSurveyGridColumns[2].iWidth = 321;
    // Taken after the outside changes and before OK, so it already holds them. If OK wrote back
    // the whole record as it was on opening, the comparison at the end would fail.
    AppSettingsRecord expected = gAppSettings;
    type(SETTINGSPANEL_NUMERIC_SETTING_A, "650");
    click(SETTINGSPANEL_BUTTON_OK);
    // The one difference that the operator's typing may cause.
    expected.iFMDModeSettingA = 650;
    // The save stamps size, version and the window geometry; nothing else differs.
    expected.iSize = gAppSettings.iSize;
    expected.iVersion = gAppSettings.iVersion;
    // Compares the entire record, so a field added later is covered without a change here.
    EXPECT_EQ(0, memcmp(&expected, &gAppSettings, sizeof(expected)));
}

TEST_F(SettingsPanelTest, CancelAndTheCloseBoxStoreNothingAfterDefaults)
{
    giFullModeSystem = 1;
    // Both ways of ending the dialog are measured against this one copy, so a change made by the
    // first pass would show in the second as well.
    AppSettingsRecord before = gAppSettings;
    for (int end : {0, 1}) {
        // Answers Yes to the question. A new recorder in each pass keeps the expected count at
        // one.
        support::PopupRecorder popups(1);
        int panel = open();
        // Typed before Defaults is pressed, so the 3 read back below shows that Defaults replaces
        // an operator's entry as well as a loaded value.
        type(SETTINGSPANEL_NUMERIC_LEVEL_INDEX, "1");
        click(SETTINGSPANEL_BUTTON_DEFAULTS);
        ASSERT_EQ(1u, popups.count());
        EXPECT_EQ(UI_POPUP_CONFIRM, popups.last().kind);
        EXPECT_EQ("OrvFMD", popups.last().title);
        EXPECT_EQ("Set Default Values?", popups.last().message);
        EXPECT_EQ(3, value(panel, SETTINGSPANEL_NUMERIC_LEVEL_INDEX));
        if (end == 0)
            click(SETTINGSPANEL_BUTTON_CANCEL);
        else
            ASSERT_EQ(UI_OK, UI_SimulatePanelClose(panel));
        EXPECT_EQ(0, SettingsPanel_GetPanelHandle());
        // Defaults has filled the controls by now, yet the live record must be the same byte for
        // byte: nothing reaches it before OK.
        EXPECT_EQ(0, memcmp(&before, &gAppSettings, sizeof(before)));
        EXPECT_EQ(3u, gAppStatus.uiCompletedTests);
    }
    // Neither way out may save, so the settings file was never created.
    EXPECT_FALSE(support::fileExists(sandbox.file("appdata.dat")));
}

TEST_F(SettingsPanelTest, DefaultsThenOkResetsOnlyTheFieldsShown)
{
    giFullModeSystem = 1;
    // These are settings the dialog does not show, given values a reset would probably lose; the
    // snapshot below carries them into the expected record.
    APPSETTINGS_SetSubseaConnectionSettings(7, 115200, 11);
    gAppSettings.iMemberDiameter = 1234;
    gAppSettings.GainTable.Entry[3].iGainB = 44;
    gAppSettings.aSurveyGridColumns[2].iWidth = 321;
    gAppSettings.Report.iUseCustomLogo = 1;
    // Starts as the live record. Only the fields the dialog shows are replaced further down, so
    // whatever is not listed there must keep its present value.
    AppSettingsRecord expected = gAppSettings;
    AppSettingsRecord defaults;
    APPSETTINGS_GetDefaultValues(&defaults);

    // No: nothing changes in the dialog.
    {
        // Answers No. The inner block ends this recorder before the one that answers Yes is made.
        support::PopupRecorder no(0);
        int panel = open();
        click(SETTINGSPANEL_BUTTON_DEFAULTS);
        // Still the live value of 2 and not the default of 3.
        EXPECT_EQ(2, value(panel, SETTINGSPANEL_NUMERIC_LEVEL_INDEX));
        SettingsPanel_Close();
    }
    support::PopupRecorder yes(1);
    int panel = open();
    click(SETTINGSPANEL_BUTTON_DEFAULTS);
    // The live values were 1480, Auto Save off and Auto Log on, so all three controls have visibly
    // changed.
    EXPECT_EQ(1520, value(panel, SETTINGSPANEL_NUMERIC_SOUND_VELOCITY));
    EXPECT_EQ(1, value(panel, SETTINGSPANEL_CHECK_AUTO_SAVE));
    EXPECT_EQ(0, value(panel, SETTINGSPANEL_CHECK_AUTO_LOG));
    // The last entry wins: 33 is expected in the record, not the default.
    type(SETTINGSPANEL_NUMERIC_SETTING_B, "33"); // edited after Defaults
    click(SETTINGSPANEL_BUTTON_OK);

    expected.iSoundVelocity = defaults.iSoundVelocity;
    expected.iLevelIndex = defaults.iLevelIndex;
    expected.iTransmitMode = defaults.iTransmitMode;
    expected.iFMDModeSettingA = defaults.iFMDModeSettingA;
    expected.iFMDModeSettingB = 33;
    expected.iGainMaximum = defaults.iGainMaximum;
    expected.iFMDModeSettingC = defaults.iFMDModeSettingC;
    expected.iRepeatCount = defaults.iRepeatCount;
    // The defaults turn Auto Save on and Auto Log off, while 0x100 is no part of the dialog and
    // stays.
    expected.uiOptions = APPSETTINGS_OPTION__TEST_AUTO_SAVE | 0x100u;
    expected.SystemTest.iSystemTestGain = defaults.SystemTest.iSystemTestGain;
    expected.SystemTest.iSystemTestSettingA = defaults.SystemTest.iSystemTestSettingA;
    expected.SystemTest.iSystemTestSettingB = defaults.SystemTest.iSystemTestSettingB;
    expected.SystemTest.iSystemTestSettingC = defaults.SystemTest.iSystemTestSettingC;
    // Size and version are taken from the saved record because saving stamps them.
    expected.iSize = gAppSettings.iSize;
    expected.iVersion = gAppSettings.iVersion;
    EXPECT_EQ(0, memcmp(&expected, &gAppSettings, sizeof(expected)));
    // Among them the connection: Connect still finds the unit.
    EXPECT_EQ(7, gAppSettings.SubseaConnection.iComPort);
    EXPECT_EQ(11, gAppSettings.SubseaConnection.iGaugeType);
}

// Opening or importing a work package switches Test Auto Log off in the
// live settings; a dialog open meanwhile shows it off from then on, and
// takes back only what the operator changed in it.
TEST_F(SettingsPanelTest, OkStoresOnlyTheOptionsTheOperatorChanged)
{
    // Short names for the two option bits, and for the two boxes that show them.
    const uint32_t LOG = APPSETTINGS_OPTION__TEST_AUTO_LOG, SAVE = APPSETTINGS_OPTION__TEST_AUTO_SAVE;
    const int LOG_BOX = SETTINGSPANEL_CHECK_AUTO_LOG, SAVE_BOX = SETTINGSPANEL_CHECK_AUTO_SAVE;
    // Each case opens the dialog, clicks, lets the import clear Auto Log, clicks again and presses
    // OK. A box counts as changed only if it differs from the last value it followed. Ticking Auto
    // Log twice after the import goes 0, 1, 0, so nothing is stored; one click leaves 1 and is
    // stored. Two clicks before the import end ticked, but the import then resets the box to 0 and
    // that becomes the new starting point.
    const struct {
        const char *name;
        uint32_t atOpen;          // options bits 0 and 1 when the dialog opened
        std::vector<int> before;  // clicked by the operator before the import
        std::vector<int> after;   // and after it
        uint32_t shown;           // the boxes ticked right after the import
        uint32_t stored;          // bits 0 and 1 after OK
    } cases[] = {
        {"untouched", LOG, {}, {}, 0, 0},
        {"Auto Save ticked", LOG, {}, {SAVE_BOX}, 0, SAVE},
        {"Auto Log unticked", LOG | SAVE, {LOG_BOX}, {}, SAVE, SAVE},
        {"Auto Log ticked", 0, {}, {LOG_BOX}, 0, LOG},
        {"Auto Log ticked again after the import", LOG, {}, {LOG_BOX}, 0, LOG},
        {"Auto Log unticked before the import, ticked after", LOG, {LOG_BOX}, {LOG_BOX}, 0, LOG},
        {"Auto Log unticked and ticked before the import", LOG, {LOG_BOX, LOG_BOX}, {}, 0, 0},
        {"Auto Log ticked twice after the import", LOG, {}, {LOG_BOX, LOG_BOX}, 0, 0},
    };
    // Run in both modes, as the two boxes can be used in either and OK does more in expert mode.
    for (int expert : {0, 1}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (expert ? ", expert mode" : ""));
            giFullModeSystem = (int16_t)expert;
            // Sets the options afresh, since the case before has stored its own result. 0x100 is
            // added to show that OK leaves other bits alone.
            gAppSettings.uiOptions = c.atOpen | 0x100;
            int panel = open();
            for (int control : c.before)
                click(control);
            // Clears the stored Auto Log bit and makes an open dialog follow it. Where the bit was
            // already clear, the box was too.
            APPSETTINGS_UpdateAutoLog(1); // a work package imported meanwhile
            // Checked before the later clicks, to separate what the import did to the boxes from
            // what the operator does next.
            EXPECT_EQ((c.shown & LOG) != 0, value(panel, LOG_BOX));
            EXPECT_EQ((c.shown & SAVE) != 0, value(panel, SAVE_BOX));
            for (int control : c.after)
                click(control);
            click(SETTINGSPANEL_BUTTON_OK);
            EXPECT_EQ(0, SettingsPanel_GetPanelHandle());
            // Compares the whole word, so a lost 0x100 or another bit set by mistake fails too.
            EXPECT_EQ(c.stored | 0x100u, gAppSettings.uiOptions);
        }
    }
}

// Either box follows its stored option, whichever way it changes, and the
// followed value counts as first shown; the other box and the rest of the
// dialog keep what the operator did.
TEST_F(SettingsPanelTest, TheOptionBoxesFollowTheStoredOptionsWhileOpen)
{
    const uint32_t LOG = APPSETTINGS_OPTION__TEST_AUTO_LOG, SAVE = APPSETTINGS_OPTION__TEST_AUTO_SAVE;
    giFullModeSystem = 1;
    gAppSettings.uiOptions = LOG | 0x100;
    int panel = open();
    type(SETTINGSPANEL_NUMERIC_SETTING_B, "33");
    // The box is now off while the stored bit is still on: a difference that belongs to the
    // operator.
    click(SETTINGSPANEL_CHECK_AUTO_LOG); // unticked by the operator
    // Compared with the options on opening only Auto Save is new, so only that box may move. Auto
    // Log is written again with the value it already had.
    gAppSettings.uiOptions = LOG | SAVE | 0x100; // changed behind the dialog
    SettingsPanel_FollowStoredOptions();
    EXPECT_EQ(0, value(panel, SETTINGSPANEL_CHECK_AUTO_LOG)) << "the stored Auto Log did not change";
    EXPECT_EQ(1, value(panel, SETTINGSPANEL_CHECK_AUTO_SAVE));
    EXPECT_EQ(33, value(panel, SETTINGSPANEL_NUMERIC_SETTING_B));
    // Auto Log is still set in the working copy although its box is off. The copy holds the values
    // to compare against on OK, not the operator's clicks.
    EXPECT_EQ(LOG | SAVE | 0x100u, SettingsPanel_GetWorkingCopy()->uiOptions & (LOG | SAVE | 0x100u)) << "only bits that changed follow";
    // Takes Auto Save away again, to show that a box follows in both directions.
    gAppSettings.uiOptions = LOG | 0x100; // and back
    SettingsPanel_FollowStoredOptions();
    EXPECT_EQ(0, value(panel, SETTINGSPANEL_CHECK_AUTO_SAVE));
    click(SETTINGSPANEL_BUTTON_OK);
    // Auto Log shows 0 against 1 in the working copy, so it is the operator's change and is
    // cleared. Auto Save shows 0 against 0 and is left as stored. Only 0x100 remains.
    EXPECT_EQ(0x100u, gAppSettings.uiOptions) << "Auto Log as unticked, Auto Save as stored";
    EXPECT_EQ(33, gAppSettings.iFMDModeSettingB);
    // Other code may call this at any time, so with the dialog closed it must neither fail nor
    // open a panel.
    SettingsPanel_FollowStoredOptions(); // closed: nothing to follow
    EXPECT_EQ(0, SettingsPanel_GetPanelHandle());
}

TEST_F(SettingsPanelTest, OkLeavesEveryShownFieldTheOperatorLeftAlone)
{
    giFullModeSystem = 1;
    support::PopupRecorder yes(1); // Defaults: Yes
    const struct {
        const char *name;
        bool defaults; // pressed before OK
    } cases[] = {{"untouched", false}, {"after Defaults", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the starting values, as the first pass has stored its own. Without this the
        // second pass would open with 33 in setting B, and typing 33 again would prove nothing.
        gAppSettings.iSoundVelocity = 1480;
        gAppSettings.iFMDModeSettingB = 25;
        gAppSettings.iRepeatCount = 4;
        gAppSettings.SystemTest.iSystemTestSettingC = 150;
        open();
        // Changed elsewhere while the dialog is open.
        gAppSettings.iSoundVelocity = 1450;
        // The dialog opened with 4 and still shows it. Storing every shown field on OK would put
        // that 4 back over the 9.
        gAppSettings.iRepeatCount = 9;
        gAppSettings.SystemTest.iSystemTestSettingC = 175;
        // Pressing Defaults counts as changing each field whose value it alters, so OK must store
        // those even over the outside changes.
        if (c.defaults)
            click(SETTINGSPANEL_BUTTON_DEFAULTS);
        type(SETTINGSPANEL_NUMERIC_SETTING_B, "33");
        click(SETTINGSPANEL_BUTTON_OK);
        EXPECT_EQ(33, gAppSettings.iFMDModeSettingB) << "typed";
        AppSettingsRecord defaults;
        APPSETTINGS_GetDefaultValues(&defaults);
        // Untouched, the outside 1450 stays; after Defaults the dialog's 1520 replaces it. The
        // opening value of 1480 is wrong in both cases.
        EXPECT_EQ(c.defaults ? defaults.iSoundVelocity : 1450, gAppSettings.iSoundVelocity);
        EXPECT_EQ(c.defaults ? defaults.iRepeatCount : 9, gAppSettings.iRepeatCount);
        EXPECT_EQ(c.defaults ? defaults.SystemTest.iSystemTestSettingC : 175,
                  gAppSettings.SystemTest.iSystemTestSettingC);
    }
}

TEST_F(SettingsPanelTest, OpeningAgainKeepsTheWorkingCopy)
{
    giFullModeSystem = 1;
    int panel = open();
    type(SETTINGSPANEL_NUMERIC_SETTING_C, "99");
    // Changed behind the open dialog, so that a second load which read the settings again would
    // show 5.
    gAppSettings.iFMDModeSettingC = 5;
    SettingsPanel_LoadPanel();
    EXPECT_EQ(panel, SettingsPanel_GetPanelHandle());
    EXPECT_EQ(99, value(panel, SETTINGSPANEL_NUMERIC_SETTING_C));
    // Neither the typed 99 nor the live 5: the working copy still holds the 15 from the first
    // opening, which OK needs to tell what the operator changed.
    EXPECT_EQ(15, SettingsPanel_GetWorkingCopy()->iFMDModeSettingC);
}

} // namespace
