// The grid's column set-up: what OK stores and saves, what Defaults and
// Cancel leave, the all-hidden fallback, and the grid rebuilt from
// View > Survey grid columns.
#include "GridTestSupport.h"

#include "panels/MainWindowMenu.h"
#include "operation/TextStrings.h"
#include "panels/ResultsOutputUI.h"
#include "support/DialogScript.h"
#include "surveys/SurveyGridColumnSelectPanel.h"

using namespace gridtest;

namespace {

// The scripts below poll this handle; a value above 0 means the dialog is up.
int Panel()
{
    return SURVEYGRIDCOLUMNSELECT_GetPanelHandle();
}

int Checked(int column)
{
    // Starting from -1 makes a failed read match neither a cleared box (0) nor a ticked one (1).
    int v = -1;
    // The check boxes must have consecutive ids in column order, since the column index is added
    // to the first one.
    UI_GetCtrlValInt(Panel(), COLUMNSETUP_CHECK_FIRST + column, &v);
    return v;
}

std::vector<int> Visible(const SurveyGridColumn *columns)
{
    std::vector<int> v;
    // A hidden column counts as 0 whatever position it still holds, so three columns with the
    // middle one hidden give 1, 0, 2 after renumbering.
    for (int i = 0; i < SURVEYGRID_COLUMN_COUNT; i++)
        v.push_back(columns[i].iVisible ? columns[i].iPosition : 0);
    return v;
}

// The settings as saved in appdata.dat.
std::vector<SurveyGridColumn> Saved()
{
    // Loading overwrites gAppSettings, so the live settings are set aside first and put back at
    // the end; the caller gets the file's columns without losing what the dialog left in memory.
    AppSettingsRecord live = gAppSettings;
    APPSETTINGS_LoadSettings();
    std::vector<SurveyGridColumn> saved(gAppSettings.aSurveyGridColumns,
                                        gAppSettings.aSurveyGridColumns + SURVEYGRID_COLUMN_COUNT);
    gAppSettings = live;
    return saved;
}

class ColumnSetup : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        // The operator once widened Location and renamed nothing.
        gAppSettings.aSurveyGridColumns[SURVEYGRID_COLUMN__LOCATION].iWidth = 150;
        // Memory and file start out equal, with a Location width that differs from the default of
        // 80, so a test can tell kept settings from restored ones.
        ASSERT_EQ(APPSETTINGS_SaveApplicationSettings(), 0);
    }
    // Runs the dialog with the operator's clicks; its result.
    int Run(const std::function<void(int)> &actions)
    {
        return support::runModal(SURVEYGRIDCOLUMNSELECT_LoadPanel, Panel, actions);
    }
};

TEST_F(ColumnSetup, OkStoresTheVisibleColumnsRenumbered)
{
    std::vector<int> shown;
    int result = Run([&](int p) {
        for (int i = 0; i < SURVEYGRID_COLUMN_COUNT; i++)
            shown.push_back(Checked(i));
        // A click toggles a box, and the boxes start ticked, so one click hides a column.
        UI_SimulateClick(p, COLUMNSETUP_CHECK_POSITION);
        UI_SimulateClick(p, COLUMNSETUP_CHECK_PREP);
        UI_SimulateClick(p, COLUMNSETUP_BUTTON_OK);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shown, std::vector<int>(SURVEYGRID_COLUMN_COUNT, 1));
    // Position and preparation are the fifth and seventh columns; they drop to 0 and the later
    // ones close up, so the sixth gets 5 and the eighth gets 6.
    EXPECT_EQ(Visible(gAppSettings.aSurveyGridColumns), (std::vector<int>{1, 2, 3, 4, 0, 5, 0, 6, 7, 8}));
    EXPECT_EQ(+gAppSettings.aSurveyGridColumns[SURVEYGRID_COLUMN__LOCATION].iWidth, 150);
    EXPECT_STREQ(gAppSettings.aSurveyGridColumns[SURVEYGRID_COLUMN__NOTES].acHeading, "Notes");
    std::vector<SurveyGridColumn> saved = Saved();
    EXPECT_EQ(Visible(saved.data()), Visible(gAppSettings.aSurveyGridColumns)) << "saved at once";
}

TEST_F(ColumnSetup, DefaultsThenCancelChangesNothingDefaultsThenOkRestoresWidths)
{
    // Size is hidden beforehand so that Defaults has a box to change.
    gAppSettings.aSurveyGridColumns[SURVEYGRID_COLUMN__SIZE].iVisible = 0;
    SURVEYGRID_RenumberColumns(gAppSettings.aSurveyGridColumns);
    ASSERT_EQ(APPSETTINGS_SaveApplicationSettings(), 0);
    SurveyGridColumn before[SURVEYGRID_COLUMN_COUNT];
    std::memcpy(before, gAppSettings.aSurveyGridColumns, sizeof before);

    int sizeBoxAfterDefaults = -1;
    EXPECT_EQ(Run([&](int p) {
                  UI_SimulateClick(p, COLUMNSETUP_BUTTON_DEFAULTS);
                  sizeBoxAfterDefaults = Checked(SURVEYGRID_COLUMN__SIZE);
                  UI_SimulateClick(p, COLUMNSETUP_BUTTON_CANCEL);
              }),
              1);
    // Defaults did tick the Size box, so the unchanged settings below are due to Cancel and not to
    // a button without effect.
    EXPECT_EQ(sizeBoxAfterDefaults, 1);
    EXPECT_EQ(std::memcmp(before, gAppSettings.aSurveyGridColumns, sizeof before), 0);
    EXPECT_EQ(std::memcmp(before, Saved().data(), sizeof before), 0);

    // The close box is a cancel as well.
    EXPECT_EQ(Run([](int p) {
                  UI_SimulateClick(p, COLUMNSETUP_CHECK_ID);
                  UI_SimulatePanelClose(p);
              }),
              1);
    EXPECT_EQ(std::memcmp(before, gAppSettings.aSurveyGridColumns, sizeof before), 0);

    EXPECT_EQ(Run([](int p) {
                  UI_SimulateClick(p, COLUMNSETUP_BUTTON_DEFAULTS);
                  UI_SimulateClick(p, COLUMNSETUP_BUTTON_OK);
              }),
              0);
    SurveyGridColumn defaults[SURVEYGRID_COLUMN_COUNT];
    SURVEYGRID_SetDefaultColumnSetup(defaults);
    EXPECT_EQ(std::memcmp(defaults, gAppSettings.aSurveyGridColumns, sizeof defaults), 0);
    EXPECT_EQ(+gAppSettings.aSurveyGridColumns[SURVEYGRID_COLUMN__LOCATION].iWidth, 80);
}

TEST_F(ColumnSetup, NoColumnLeftGivesTheDefaults)
{
    EXPECT_EQ(Run([](int p) {
                  for (int i = 0; i < SURVEYGRID_COLUMN_COUNT; i++)
                      UI_SimulateClick(p, COLUMNSETUP_CHECK_FIRST + i);
                  UI_SimulateClick(p, COLUMNSETUP_BUTTON_OK);
              }),
              0);
    SurveyGridColumn defaults[SURVEYGRID_COLUMN_COUNT];
    SURVEYGRID_SetDefaultColumnSetup(defaults);
    // The fallback replaces the whole set-up, so the Location width of 150 from SetUp goes back to
    // 80 too.
    EXPECT_EQ(std::memcmp(defaults, gAppSettings.aSurveyGridColumns, sizeof defaults), 0);
    EXPECT_EQ(std::memcmp(defaults, Saved().data(), sizeof defaults), 0);
}

TEST_F(ColumnSetup, TheViewMenuRebuildsAndRefillsTheGrid)
{
    Fill({surveytest::MakeTest(FMD_RESULT__DRY, "T1", "Leg A", MEMBER_TYPE__VERTICAL, 500),
          surveytest::MakeTest(FMD_RESULT__NOT_RUN, "T2", "Leg B", MEMBER_TYPE__HORIZONTAL, 600)},
         SURVEY_TYPE__WORKPACKAGE_EXTENDABLE);
    // The cursor sits on row 2 so that the refill has a star and a colour to put back.
    SURVEYS_InsertCursor_SetPosition(2);
    int bar = 0;
    UI_GetPanelAttributeInt(ghMainPanel, UI_ATTR_MENU_BAR, &bar);
    support::DialogScript script;
    // The steps are queued before the menu item is chosen, because that call returns only after
    // the dialog has closed.
    script.when([] { return Panel() > 0; },
                [] {
                    UI_SimulateClick(Panel(), COLUMNSETUP_CHECK_SIZE);
                    UI_SimulateClick(Panel(), COLUMNSETUP_BUTTON_OK);
                });
    script.rescue([] { UI_SimulatePanelClose(Panel()); });
    EXPECT_EQ(UI_SimulateMenuItem(bar, MENUBAR_VIEW_COLUMNS), UI_OK);
    EXPECT_TRUE(script.finished());
    // Ten columns less Size leaves 9, and Type moves from column 4 to 3.
    EXPECT_EQ(Columns(), 9);
    EXPECT_EQ(Heading(3), "Type");
    EXPECT_EQ(Cell(1, 3), "VM");
    EXPECT_EQ(Cell(2, 3), "HM");
    EXPECT_EQ(ColumnWidth(1), 150);
    EXPECT_EQ(RowLabel(2), "2*");
    EXPECT_EQ(CellColour(2, 3, UI_ATTR_TEXT_BGCOLOR), SURVEYGRID_COLOUR_CURSOR);
    EXPECT_EQ(InfoLine(), "Survey: New Survey    1 of 2 Tested");

    // Cancelled: the grid is left as it is; a second dialog is refused.
    int nested = -1;
    support::DialogScript cancel;
    cancel.when([] { return Panel() > 0; },
                [&] {
                    // The second load must return at once with 1, the same value as a cancel, and
                    // leave the first dialog usable for the clicks that follow.
                    nested = SURVEYGRIDCOLUMNSELECT_LoadPanel();
                    // Size is ticked again here; if Cancel stored it, the grid would go back to 10
                    // columns.
                    UI_SimulateClick(Panel(), COLUMNSETUP_CHECK_SIZE);
                    UI_SimulateClick(Panel(), COLUMNSETUP_BUTTON_CANCEL);
                });
    cancel.rescue([] { UI_SimulatePanelClose(Panel()); });
    EXPECT_EQ(UI_SimulateMenuItem(bar, MENUBAR_VIEW_COLUMNS), UI_OK);
    EXPECT_TRUE(cancel.finished());
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(Columns(), 9);
}

} // namespace
