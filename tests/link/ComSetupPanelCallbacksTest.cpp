// The COM port set-up panel: it shows the stored port, OK stores a valid
// one and saves the settings, anything else leaves it open and unchanged.
#include "link/ComSetupPanelCallbacks.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "support/UserFolderSandbox.h"
#include "operation/AppSettings.h"
#include "panels/MainWindowDialogs.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"

namespace {

class ComSetupPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        APPSETTINGS_Init();
        APPSETTINGS_SetDefaultValues();
        // Comes after the defaults, which would otherwise overwrite it. Port 5 is the value that
        // the refused and cancelled entries must leave alone.
        APPSETTINGS_SetSubseaConnectionSettings(5, 115200, 11);
    }
    // Some tests end with the panel still open, so it is closed here before the next one starts.
    void TearDown() override { ComSetupPanel_Close(); }

    // Loading returns at once with the panel up, unlike the modal dialogs, so the tests can drive
    // it directly.
    int open()
    {
        EXPECT_EQ(0, ComSetupPanel_LoadPanel(&gAppSettings));
        return ComSetupPanel_GetPanelHandle();
    }
    // The port stored in the settings file, or -1 when there is none.
    int savedPort() const
    {
        std::vector<uint8_t> bytes = support::readFile(sandbox.file(APPSETTINGS_FILE_NAME));
        // The size is checked before decoding, so a missing or incomplete file gives -1 and the
        // decoder gets a full record.
        if (bytes.size() != APPSETTINGS_RECORD_SIZE)
            return -1;
        AppSettingsRecord record;
        APPSETTINGS_DecodeRecord(bytes.data(), &record);
        int16_t port = record.SubseaConnection.iComPort;
        return port;
    }
    // As a member it exists before SetUp runs, so the settings calls there already work on the
    // sandbox.
    support::UserFolderSandbox sandbox;
};

TEST_F(ComSetupPanelTest, ShowsTheStoredPortAndOpensOnlyOnce)
{
    int panel = open();
    ASSERT_GT(panel, 0);
    char text[16] = "";
    UI_GetCtrlValString(panel, COMSETUPPANEL_STRING_COMPORT, text, sizeof(text));
    EXPECT_STREQ("5", text);
    // A second load reports success but keeps the panel that is already up, as the unchanged
    // handle shows.
    EXPECT_EQ(0, ComSetupPanel_LoadPanel(&gAppSettings));
    EXPECT_EQ(panel, ComSetupPanel_GetPanelHandle());
}

TEST_F(ComSetupPanelTest, OkStoresAValidPortSavesAndCloses)
{
    int panel = open();
    ASSERT_EQ(UI_OK, UI_SimulateTyping(panel, COMSETUPPANEL_STRING_COMPORT, "12"));
    ASSERT_EQ(UI_OK, UI_SimulateClick(panel, COMSETUPPANEL_BUTTON_OK));
    EXPECT_EQ(0, ComSetupPanel_GetPanelHandle());
    int16_t port = gAppSettings.SubseaConnection.iComPort;
    int32_t baud = gAppSettings.SubseaConnection.iBaudRate;
    int32_t gauge = gAppSettings.SubseaConnection.iGaugeType;
    EXPECT_EQ(12, port);
    EXPECT_EQ(115200, baud);
    EXPECT_EQ(11, gauge);
    // The port is checked in memory and in the file. Either could be right without the other.
    EXPECT_EQ(12, savedPort());
}

TEST_F(ComSetupPanelTest, AnEntryThatIsNoPortLeavesThePanelOpenAndTheSettingsAlone)
{
    // "7x" and "1.5" begin with a usable number, so a parser that stops at the first odd character
    // would take them as 7 and 1. 0 and 256 lie just outside the range, and 70000 does not fit in
    // 16 bits, where it would wrap to 4464.
    for (const char *entry : {"", "abc", "7x", "0", "-3", "256", "70000", "1.5"}) {
        SCOPED_TRACE(entry);
        int panel = open();
        ASSERT_EQ(UI_OK, UI_SimulateTyping(panel, COMSETUPPANEL_STRING_COMPORT, entry));
        ASSERT_EQ(UI_OK, UI_SimulateClick(panel, COMSETUPPANEL_BUTTON_OK));
        EXPECT_EQ(panel, ComSetupPanel_GetPanelHandle());
        int16_t port = gAppSettings.SubseaConnection.iComPort;
        EXPECT_EQ(5, port);
        EXPECT_EQ(-1, savedPort());
        // Closed so that the next entry is typed into a newly loaded panel.
        ComSetupPanel_Close();
    }
}

TEST_F(ComSetupPanelTest, CancelAndTheCloseBoxCloseWithoutStoring)
{
    int panel = open();
    // 9 is a valid port, so only the way the panel is closed can keep it from being stored.
    UI_SimulateTyping(panel, COMSETUPPANEL_STRING_COMPORT, "9");
    UI_SimulateClick(panel, COMSETUPPANEL_BUTTON_CANCEL);
    EXPECT_EQ(0, ComSetupPanel_GetPanelHandle());

    panel = open();
    UI_SimulateTyping(panel, COMSETUPPANEL_STRING_COMPORT, "9");
    UI_SimulatePanelClose(panel);
    EXPECT_EQ(0, ComSetupPanel_GetPanelHandle());
    int16_t port = gAppSettings.SubseaConnection.iComPort;
    EXPECT_EQ(5, port);
    EXPECT_EQ(-1, savedPort());
}

} // namespace
