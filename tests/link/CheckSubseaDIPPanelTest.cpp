// The switch check pop-up ends on OK or its close box, and only then.
#include "link/CheckSubseaDIPPanel.h"

#include <gtest/gtest.h>
#include <string.h>

#include "support/DialogScript.h"
#include "panels/MainWindowDialogs.h"
#include "panels/PanelFiles.h"
#include "platform/ui/UI.h"
#include "platform/ui/UISimulate.h"

namespace {

// The panel is modal, so loading it does not return until it is ended. runModal is given the load
// call, the handle getter and the action to carry out while the panel is up.
TEST(CheckSubseaDIPPanel, OkAndTheCloseBoxEndIt)
{
    PANELS_RegisterAll();
    struct Case {
        const char *name;
        std::function<void(int)> end;
    };
    const Case cases[] = {
        {"OK", [](int panel) { UI_SimulateClick(panel, DIPPANEL_BUTTON_OK); }},
        {"close box", [](int panel) { UI_SimulatePanelClose(panel); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool waited = false;
        EXPECT_EQ(0, support::runModal(CheckSubseaDIPPanel_LoadPanel, CheckSubseaDIPPanel_GetPanelHandle,
                                       [&](int panel) {
                                           char text[1024] = "";
                                           UI_GetCtrlValString(panel, DIPPANEL_TEXT_QUESTION, text, sizeof(text));
                                           EXPECT_NE(nullptr, strstr(text, "RS232 / RS485 switch"));
                                           // Other commits do not end it.
                                           UI_SimulateEvent(panel, DIPPANEL_TEXT_QUESTION, UI_EVENT_COMMIT, 0, 0);
                                           // The same handle after an unrelated commit means that
                                           // the panel was neither closed nor loaded anew.
                                           waited = CheckSubseaDIPPanel_GetPanelHandle() == panel;
                                           c.end(panel);
                                       }));
        // Also fails if the action did not run at all, in which case the checks inside it would
        // have been passed over in silence.
        EXPECT_TRUE(waited);
        EXPECT_EQ(0, CheckSubseaDIPPanel_GetPanelHandle());
    }
}

TEST(CheckSubseaDIPPanel, APanelThatCannotBeLoadedReturnsOneAtOnce)
{
    // With its panel file unregistered the load has nothing to build from. The call must return 1
    // without waiting, as no operator could end it.
    UI_UnregisterPanelFile(MAINWINDOWDIALOGS_FILE);
    EXPECT_EQ(1, CheckSubseaDIPPanel_LoadPanel());
    // The registration is shared by the whole process, so it is restored for the tests that
    // follow.
    PANELS_RegisterAll();
}

} // namespace
