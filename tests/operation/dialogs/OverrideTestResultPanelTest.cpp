// The override reason dialog: the four-character rule on every edit, and
// what reaches the caller's buffer on OK, Cancel and the close box.
#include "operation/dialogs/OverrideTestResultPanel.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "support/DialogScript.h"
#include "panels/MainWindowDialogs.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"

namespace {

class OverrideTestResultPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PANELS_RegisterAll();
        memset(reason, 0, sizeof(reason));
    }
    // Opens the modal dialog on the given buffer and lets actions work it by its panel handle. The
    // result is the dialog's own answer: 0 for OK, and 1 for Cancel or the close box.
    int run(const std::function<void(int panel)> &actions, char *buffer)
    {
        return support::runModal([buffer] { return OverrideTestResultPanel_LoadPanel(buffer); },
                                 OverrideTestResultPanel_GetPanelHandle, actions);
    }
    char reason[OVERRIDE_REASON_BUFFER_SIZE];
};

// Starts at -1 so that a failed read matches neither the dimmed nor the enabled state in the
// callers' comparisons.
int okDimmed(int panel)
{
    int dimmed = -1;
    EXPECT_EQ(UI_OK, UI_GetCtrlAttributeInt(panel, OVERRIDEPANEL_BUTTON_OK, UI_ATTR_DIMMED, &dimmed));
    return dimmed;
}

// The rule counts characters, not bytes: the accented text with an added "s" has six bytes but
// four characters and enables OK, while the five-byte one before it has three and does not. Blanks
// are not trimmed either.
TEST_F(OverrideTestResultPanelTest, OkIsOfferedFromFourCharactersAsTyped)
{
    struct Case {
        const char *text;
        int dimmed;
    };
    const Case cases[] = {
        {"", 1},
        {"abc", 1},
        {"abcd", 0},
        {"    ", 0},         // spaces count
        {"\xC3\xA9t\xC3\xA9", 1}, // three characters in five bytes
        {"\xC3\xA9t\xC3\xA9s", 0},
        {"Weld seam reading", 0},
    };
    EXPECT_EQ(1, run(
                     [&](int panel) {
                         EXPECT_EQ(1, okDimmed(panel)) << "OK must start dimmed";
                         // All texts go into the same open dialog, and each typing replaces the
                         // one before. The rows switch between short and long enough, so OK has to
                         // be dimmed again as well as enabled.
                         for (const Case &c : cases) {
                             SCOPED_TRACE(c.text);
                             ASSERT_EQ(UI_OK, UI_SimulateTyping(panel, OVERRIDEPANEL_TEXTBOX_REASON, c.text));
                             EXPECT_EQ(c.dimmed, okDimmed(panel));
                         }
                         // Deleting one character of four dims OK again.
                         UI_SimulateTyping(panel, OVERRIDEPANEL_TEXTBOX_REASON, "abcd");
                         EXPECT_EQ(0, okDimmed(panel));
                         UI_SimulateTyping(panel, OVERRIDEPANEL_TEXTBOX_REASON, "abc");
                         EXPECT_EQ(1, okDimmed(panel));
                         // Cancel ends the modal run, which is why the whole run is expected to
                         // return 1 although the last edits were only about OK.
                         UI_SimulateClick(panel, OVERRIDEPANEL_BUTTON_CANCEL);
                     },
                     reason));
}

TEST_F(OverrideTestResultPanelTest, OkCopiesTheReason)
{
    EXPECT_EQ(0, run(
                     [](int panel) {
                         UI_SimulateTyping(panel, OVERRIDEPANEL_TEXTBOX_REASON, "Pot reads dry");
                         UI_SimulateClick(panel, OVERRIDEPANEL_BUTTON_OK);
                     },
                     reason));
    EXPECT_STREQ("Pot reads dry", reason);
    EXPECT_EQ(0, OverrideTestResultPanel_GetPanelHandle());

    // A null buffer is allowed: only the answer counts then.
    EXPECT_EQ(0, run(
                     [](int panel) {
                         // Long enough for OK to be enabled, as a dimmed OK would not end the
                         // dialog.
                         UI_SimulateTyping(panel, OVERRIDEPANEL_TEXTBOX_REASON, "abcd");
                         UI_SimulateClick(panel, OVERRIDEPANEL_BUTTON_OK);
                     },
                     nullptr));
}

TEST_F(OverrideTestResultPanelTest, CancelAndCloseLeaveTheBufferUntouched)
{
    struct Case {
        const char *name;
        std::function<void(int)> end;
    };
    const Case cases[] = {
        {"Cancel", [](int panel) { UI_SimulateClick(panel, OVERRIDEPANEL_BUTTON_CANCEL); }},
        {"close box", [](int panel) { UI_SimulatePanelClose(panel); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is filled up to its last byte and then terminated, so the string comparison
        // covers all of it. Even a dialog that merely emptied the buffer would show up as a
        // difference.
        memset(reason, 'x', sizeof(reason) - 1);
        reason[sizeof(reason) - 1] = '\0';
        const std::string before = reason;
        EXPECT_EQ(1, run(
                         [&](int panel) {
                             // This text would be accepted by OK, so the unchanged buffer is due
                             // to how the dialog ended and not to a reason that was too short.
                             UI_SimulateTyping(panel, OVERRIDEPANEL_TEXTBOX_REASON, "a good reason");
                             c.end(panel);
                         },
                         reason));
        EXPECT_EQ(before, std::string(reason));
    }
}

TEST_F(OverrideTestResultPanelTest, TheLongestReasonFitsTheCallersBuffer)
{
    const std::string longText(700, 'r');
    // Filled without a terminator on purpose: the zero checked in the last byte can then only have
    // come from the dialog.
    memset(reason, 'x', sizeof(reason));
    EXPECT_EQ(0, run(
                     [&](int panel) {
                         UI_SimulateTyping(panel, OVERRIDEPANEL_TEXTBOX_REASON, longText.c_str());
                         UI_SimulateClick(panel, OVERRIDEPANEL_BUTTON_OK);
                     },
                     reason));
    EXPECT_EQ('\0', reason[OVERRIDE_REASON_BUFFER_SIZE - 1]);
    // Of the 700 characters typed, exactly as many arrive as fit before the terminator. Neither a
    // shorter copy nor one without its end mark would pass.
    EXPECT_EQ(std::string(OVERRIDE_REASON_BUFFER_SIZE - 1, 'r'), std::string(reason));
}

TEST_F(OverrideTestResultPanelTest, APanelThatCannotBeLoadedEndsAsCancelledAtOnce)
{
    strcpy(reason, "kept");
    // Without the registered file the load fails, so there is no panel to work. LoadPanel is
    // therefore called directly instead of through run().
    UI_UnregisterPanelFile(MAINWINDOWDIALOGS_FILE);
    EXPECT_EQ(1, OverrideTestResultPanel_LoadPanel(reason));
    // Registration is shared by all tests in the process, so it is restored before anything else
    // is checked.
    PANELS_RegisterAll();
    EXPECT_STREQ("kept", reason);
}

} // namespace
