// The report logo set-up: choosing, copying and previewing a custom logo,
// the clean-up of the logo folder on OK, and the logo path the reports use.
#include "support/ReportSamples.h"

#include "operation/AppSettings.h"
#include "panels/MainWindowReportDialogs.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"
#include "reports/ReportSetupPanel.h"
#include "support/PopupRecorder.h"
#include "support/UserFolderSandbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

using namespace reporttest;
using support::PopupRecorder;
namespace fs = std::filesystem;

namespace {

// Gives each test its own per-user folder and a second folder outside it to choose logos from. The
// settings are global, so they are put back to defaults before and after each test. The logo
// folder is only named here, not created: tests that need it beforehand make it themselves.
class ReportSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        APPSETTINGS_Init();
        APPSETTINGS_SetDefaultValues();
        logos = sandbox.file("logos");
        jpeg = support::readFile(DefaultLogoPath());
        // Were the default logo unreadable, jpeg would be empty and the byte comparisons below
        // would prove nothing.
        ASSERT_GT(jpeg.size(), 100u);
    }
    void TearDown() override
    {
        // Several tests end with the dialog still open. This runs before the members are
        // destroyed, so the sandbox folder still exists while the dialog closes.
        ReportSetup_ClosePanel();
        APPSETTINGS_SetDefaultValues();
    }

    // A JPEG somewhere outside the per-user folder.
    std::string outside(const std::string &name)
    {
        std::string path = elsewhere.file(name);
        support::writeFile(path, jpeg);
        return path;
    }
    int panel() const { return ReportSetup_GetPanelHandle(); }
    // Reads the preview's text field, which holds the custom logo's file name or, with the switch
    // off, a sentence about the default logo.
    std::string logoName() const
    {
        char text[300] = "";
        UI_GetCtrlValString(panel(), REPORTSETUPPANEL_TEXT_LOGO_NAME, text, sizeof text);
        return text;
    }
    int switchValue() const
    {
        int value = -1;
        UI_GetCtrlValInt(panel(), REPORTSETUPPANEL_CHECKBOX_CUSTOM_LOGO, &value);
        return value;
    }
    // Changes the settings in memory only, without saving them. Call it before the dialog is
    // opened, because the dialog edits a working copy of its own.
    void useStoredLogo(const char *name, int on)
    {
        gAppSettings.Report.iUseCustomLogo = on;
        std::snprintf(gAppSettings.Report.acLogoFilename, sizeof gAppSettings.Report.acLogoFilename, "%s", name);
    }

    support::UserFolderSandbox sandbox;
    TempFolder elsewhere;
    std::string logos;
    std::vector<uint8_t> jpeg;
};

} // namespace

// Follows a logo through both stages. Choosing copies the file into the logo folder at once and
// changes only the working copy; OK then stores that copy in the settings, saves them and deletes
// the other logos.
TEST_F(ReportSetup, AChosenLogoIsCopiedAndOkKeepsOnlyIt)
{
    ReportSetup_LoadPanel();
    ASSERT_GT(panel(), 0) << "the dialog is open and the call has returned";
    EXPECT_EQ(switchValue(), 0);
    std::string chosen = outside("logo1.jpg");
    {
        PopupRecorder popups(UI_POPUP_SELECTED, chosen);
        ASSERT_EQ(UI_SimulateClick(panel(), REPORTSETUPPANEL_BUTTON_CHOOSE_LOGO), 0);
        ASSERT_EQ(popups.count(), 1u) << "no message, only the file dialog";
        EXPECT_EQ(popups.last().title, "Custom Logo File");
        EXPECT_EQ(popups.last().defaultFileSpec, "*.jpg");
        EXPECT_EQ(popups.last().fileTypeList, "*.jpg");
    }
    EXPECT_EQ(support::readFile(logos + "/logo1.jpg"), jpeg);
    EXPECT_STREQ(ReportSetup_GetWorkingCopy()->acLogoFilename, "logo1.jpg");
    // The unary plus hands EXPECT_EQ a plain value, as the macro takes its arguments by reference
    // and would otherwise bind to the field itself.
    EXPECT_EQ(+ReportSetup_GetWorkingCopy()->iUseCustomLogo, 1);
    EXPECT_EQ(switchValue(), 1);
    EXPECT_EQ(logoName(), "logo1.jpg") << "the preview shows it";
    EXPECT_EQ(+gAppSettings.Report.iUseCustomLogo, 0) << "nothing stored before OK";

    // Three files mark the limits of the clean-up: another .jpg in the logo folder has to go,
    // while a .txt beside it and a .jpg one folder up have to stay.
    support::writeFile(logos + "/older.jpg", jpeg);
    support::writeFile(logos + "/readme.txt", {'x'});
    support::writeFile(sandbox.file("elsewhere.jpg"), jpeg); // not in the logo folder: never touched
    ASSERT_EQ(UI_SimulateClick(panel(), REPORTSETUPPANEL_BUTTON_OK), 0);
    EXPECT_EQ(panel(), 0);
    EXPECT_TRUE(support::fileExists(logos + "/logo1.jpg"));
    EXPECT_FALSE(support::fileExists(logos + "/older.jpg"));
    EXPECT_TRUE(support::fileExists(logos + "/readme.txt"));
    EXPECT_TRUE(support::fileExists(sandbox.file("elsewhere.jpg")));
    EXPECT_TRUE(support::fileExists(sandbox.file("appdata.dat")));
    EXPECT_EQ(+gAppSettings.Report.iUseCustomLogo, 1);
    EXPECT_STREQ(gAppSettings.Report.acLogoFilename, "logo1.jpg");
    EXPECT_EQ(std::string(APPSETTINGS_GetReportLogoFilename()), logos + "/logo1.jpg");

    // What was saved is what the next start reads.
    APPSETTINGS_SetDefaultValues();
    // The defaults set just before wiped the name from memory, so it can only come back from the
    // saved file.
    ASSERT_EQ(APPSETTINGS_LoadApplicationSettings(), 0);
    EXPECT_STREQ(gAppSettings.Report.acLogoFilename, "logo1.jpg");
}

// The switch and the file name are stored separately: switching off clears only the switch, and
// the clean-up on OK still spares the named file.
TEST_F(ReportSetup, SwitchingTheLogoOffKeepsItsNameAndFile)
{
    fs::create_directories(logos);
    support::writeFile(logos + "/logo1.jpg", jpeg);
    useStoredLogo("logo1.jpg", 1);
    ReportSetup_LoadPanel();
    EXPECT_EQ(logoName(), "logo1.jpg");
    // A simulated click toggles the box, here from 1 to 0, and the working copy follows before OK
    // is pressed.
    ASSERT_EQ(UI_SimulateClick(panel(), REPORTSETUPPANEL_CHECKBOX_CUSTOM_LOGO), 0);
    EXPECT_EQ(+ReportSetup_GetWorkingCopy()->iUseCustomLogo, 0);
    EXPECT_EQ(logoName(), "Reports carry the default logo.");
    ASSERT_EQ(UI_SimulateClick(panel(), REPORTSETUPPANEL_BUTTON_OK), 0);
    EXPECT_EQ(+gAppSettings.Report.iUseCustomLogo, 0);
    EXPECT_STREQ(gAppSettings.Report.acLogoFilename, "logo1.jpg");
    EXPECT_TRUE(support::fileExists(logos + "/logo1.jpg"));
    EXPECT_EQ(fs::path(APPSETTINGS_GetReportLogoFilename()).filename().string(), "Orvane Logo.jpg");

    // The reopened dialog starts from the stored settings, switch off and name kept, so one click
    // is enough to bring the logo back.
    ReportSetup_LoadPanel();
    ASSERT_EQ(UI_SimulateClick(panel(), REPORTSETUPPANEL_CHECKBOX_CUSTOM_LOGO), 0);
    EXPECT_EQ(logoName(), "logo1.jpg") << "the same logo, without choosing it again";
}

TEST_F(ReportSetup, CancellingTheFileDialogOrTheDialogChangesNothing)
{
    ReportSetup_LoadPanel();
    // A copy of the whole structure, so the memcmp below notices a change in any field and not
    // just in the logo's.
    ReportSettings before = *ReportSetup_GetWorkingCopy();
    {
        PopupRecorder popups(UI_POPUP_CANCELLED);
        ASSERT_EQ(UI_SimulateClick(panel(), REPORTSETUPPANEL_BUTTON_CHOOSE_LOGO), 0);
    }
    EXPECT_EQ(std::memcmp(&before, ReportSetup_GetWorkingCopy(), sizeof before), 0);
    // The logo folder comes into being only when a logo is copied, so its absence shows that
    // nothing was.
    EXPECT_FALSE(fs::exists(logos));

    {
        PopupRecorder popups(UI_POPUP_SELECTED, outside("chosen.jpg"));
        ASSERT_EQ(UI_SimulateClick(panel(), REPORTSETUPPANEL_BUTTON_CHOOSE_LOGO), 0);
    }
    // Cancel drops the working copy, yet the file copied by the choice above remains, since the
    // clean-up belongs to OK.
    ASSERT_EQ(UI_SimulateClick(panel(), REPORTSETUPPANEL_BUTTON_CANCEL), 0);
    EXPECT_EQ(panel(), 0);
    EXPECT_EQ(+gAppSettings.Report.iUseCustomLogo, 0);
    EXPECT_STREQ(gAppSettings.Report.acLogoFilename, "");
    EXPECT_TRUE(support::fileExists(logos + "/chosen.jpg")) << "a copy made before Cancel stays";
    EXPECT_FALSE(support::fileExists(sandbox.file("appdata.dat"))) << "nothing saved";

    ReportSetup_LoadPanel();
    ASSERT_GT(panel(), 0);
    ASSERT_EQ(UI_SimulatePanelClose(panel()), 0);
    EXPECT_EQ(panel(), 0) << "the close box closes it";
}

// OK with "use a custom logo" on and no file chosen would store an empty
// name: the operator is told, the dialog stays open and nothing is stored.
TEST_F(ReportSetup, OkWithTheCustomLogoOnAndNoFileChosenIsRefused)
{
    fs::create_directories(logos);
    // Bait for the clean-up: run with an empty name to keep, it would delete this logo.
    support::writeFile(logos + "/older.jpg", jpeg);
    ReportSetup_LoadPanel();
    // Turns the switch on while the stored name is still empty, which is the combination OK has to
    // refuse.
    ASSERT_EQ(UI_SimulateClick(panel(), REPORTSETUPPANEL_CHECKBOX_CUSTOM_LOGO), 0);
    ASSERT_EQ(+ReportSetup_GetWorkingCopy()->iUseCustomLogo, 1);
    {
        PopupRecorder popups;
        ASSERT_EQ(UI_SimulateClick(panel(), REPORTSETUPPANEL_BUTTON_OK), 0);
        ASSERT_EQ(popups.count(), 1u);
        EXPECT_EQ(popups.last().kind, UI_POPUP_MESSAGE);
        EXPECT_EQ(popups.last().title, "Report Setup");
        EXPECT_NE(popups.last().message.find("No custom logo file is chosen"), std::string::npos)
            << popups.last().message;
    }
    EXPECT_GT(panel(), 0) << "the dialog stays open";
    EXPECT_EQ(+gAppSettings.Report.iUseCustomLogo, 0) << "nothing stored";
    EXPECT_FALSE(support::fileExists(sandbox.file("appdata.dat"))) << "nothing saved";
    EXPECT_TRUE(support::fileExists(logos + "/older.jpg")) << "no clean-up either";

    // A file chosen then, OK stores it.
    {
        // This recorder spans both clicks, so a count of 1 also proves that OK raised no message
        // this time.
        PopupRecorder popups(UI_POPUP_SELECTED, outside("logo1.jpg"));
        ASSERT_EQ(UI_SimulateClick(panel(), REPORTSETUPPANEL_BUTTON_CHOOSE_LOGO), 0);
        ASSERT_EQ(UI_SimulateClick(panel(), REPORTSETUPPANEL_BUTTON_OK), 0);
        EXPECT_EQ(popups.count(), 1u) << "only the file dialog";
    }
    EXPECT_EQ(panel(), 0);
    EXPECT_EQ(+gAppSettings.Report.iUseCustomLogo, 1);
    EXPECT_STREQ(gAppSettings.Report.acLogoFilename, "logo1.jpg");
}

// The second call has to leave the open dialog in place with the same handle, not build another
// over the same working copy.
TEST_F(ReportSetup, ASecondOpenWhileOpenDoesNothing)
{
    ReportSetup_LoadPanel();
    int first = panel();
    ASSERT_GT(first, 0);
    ReportSetup_LoadPanel();
    EXPECT_EQ(panel(), first);
}

TEST_F(ReportSetup, ALogoFromTheLogoFolderIsNotCopiedOntoItself)
{
    fs::create_directories(logos);
    support::writeFile(logos + "/logo1.jpg", jpeg);
    ReportSetup_LoadPanel();
    // The detour through ".." names the same file with a different text, so comparing the path
    // strings would miss the match. The byte check further down shows that the file was not
    // emptied by copying it onto itself.
    PopupRecorder popups(UI_POPUP_SELECTED, logos + "/../logos/logo1.jpg");
    EXPECT_EQ(ReportSetup_SelectCustomLogo(), 0);
    EXPECT_EQ(popups.count(), 1u) << "no message";
    EXPECT_EQ(support::readFile(logos + "/logo1.jpg"), jpeg);
    EXPECT_STREQ(ReportSetup_GetWorkingCopy()->acLogoFilename, "logo1.jpg");
    EXPECT_EQ(elsewhere.names().size(), 0u);
}

// Each case offers a file the dialog has to refuse: the call returns 1, a message gives the reason
// and the full path, and the working copy stays as it was.
TEST_F(ReportSetup, ALogoThatCannotBeUsedIsRefusedWithAMessage)
{
    struct Case {
        const char *name;
        std::string path;
        std::vector<uint8_t> bytes;
        const char *expect;
    };
    // The inner folder keeps taken.jpg from being empty, so it cannot be replaced by a plain
    // remove and the copy has to fail.
    fs::create_directories(logos + "/taken.jpg/inside"); // a folder where the copy would go
    // These bytes are written under the name fake.jpg, so the refusal has to come from the content
    // and not from the extension.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const Case cases[] = {
        {"not a JPEG", elsewhere.file("fake.jpg"), png, "not a JPEG"},
        {"the copy fails", elsewhere.file("taken.jpg"), jpeg, "could not be copied"},
        {"a name too long", elsewhere.file(std::string(250, 'n') + ".jpg"), jpeg, "too long"},
    };
    ReportSetup_LoadPanel();
    for (const Case &c : cases) {
        support::writeFile(c.path, c.bytes);
        ReportSettings before = *ReportSetup_GetWorkingCopy();
        PopupRecorder popups(UI_POPUP_SELECTED, c.path);
        EXPECT_EQ(ReportSetup_SelectCustomLogo(), 1) << c.name;
        // Two pop-ups: the file dialog, then the message, which is therefore the last one
        // recorded.
        ASSERT_EQ(popups.count(), 2u) << c.name;
        EXPECT_EQ(popups.last().title, "Report Setup");
        EXPECT_NE(popups.last().message.find(c.expect), std::string::npos) << popups.last().message;
        EXPECT_NE(popups.last().message.find(c.path), std::string::npos) << popups.last().message;
        EXPECT_EQ(std::memcmp(&before, ReportSetup_GetWorkingCopy(), sizeof before), 0) << c.name;
    }
    EXPECT_TRUE(fs::is_directory(logos + "/taken.jpg/inside"));
}

// A stored name is joined to the logo folder only if it is a bare file name; separators of either
// kind, a drive prefix, dot names and an empty name are refused, so a setting cannot point outside
// the folder.
TEST_F(ReportSetup, OnlyABareFileNameMakesALogoPath)
{
    struct Case {
        const char *name;
        int ok;
    };
    const Case cases[] = {{"logo.jpg", 1}, {"", 0},           {".", 0},         {"..", 0},
                          {"../x.jpg", 0}, {"a/b.jpg", 0},    {"a\\b.jpg", 0},  {"C:x.jpg", 0},
                          {"/etc/x.jpg", 0}};
    for (const Case &c : cases) {
        // The buffer starts as "x" to show that a refusal empties it and does not just leave it
        // alone.
        char path[300] = "x";
        EXPECT_EQ(REPORTSETUP_MakeLogoPath(c.name, path, sizeof path), c.ok ? 0 : 1) << c.name;
        EXPECT_EQ(std::string(path), c.ok ? logos + "/" + c.name : "") << c.name;
        useStoredLogo(c.name, 1);
        // The settings lookup follows the same rule and gives an empty path for a refused name.
        // For logo.jpg it gives the path in the logo folder although no such file was written.
        EXPECT_EQ(std::string(APPSETTINGS_GetReportLogoFilename()), c.ok ? logos + "/" + c.name : "") << c.name;
    }
}

// The lookup tries two places: with old.jpg only in the per-user folder it returns that one, and
// once the logo folder holds the same name, that copy wins.
TEST_F(ReportSetup, ALogoLeftInThePerUserFolderByAnEarlierVersionIsStillFound)
{
    support::writeFile(sandbox.file("old.jpg"), jpeg);
    useStoredLogo("old.jpg", 1);
    EXPECT_EQ(std::string(APPSETTINGS_GetReportLogoFilename()), sandbox.file("old.jpg"));
    fs::create_directories(logos);
    support::writeFile(logos + "/old.jpg", jpeg);
    EXPECT_EQ(std::string(APPSETTINGS_GetReportLogoFilename()), logos + "/old.jpg") << "the logo folder comes first";
}
