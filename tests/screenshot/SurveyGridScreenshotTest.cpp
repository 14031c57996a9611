// Pictures of the survey grid as an operator sees it: the program's own
// start-up and main loop with a survey of logged tests of every kind (each
// result, sizes in mm and inches, each member type), then the Clear and
// Delete confirmations of a row, each answered with Esc.
//
// Skipped unless $ORVFMD_SCREENSHOT_GRID names the folder for the pictures
// (scripts/screenshot-grid sets it and runs this under a virtual X display):
// grid.png, clear.png, delete.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "operation/AppMain.h"
#include "operation/FMDTest.h"
#include "operation/TextStrings.h"
#include "platform/ui/UI.h"
#include "support/ProgramRoad.h"
#include "support/UserFolderSandbox.h"
#include "surveys/SurveyGrid.h"
#include "surveys/Surveys.h"
#include "ScreenshotSupport.h"

namespace {

// The record starts from zeros, so a field not set here stays 0. n varies the rest: n = 5 gives
// surface condition 2, preparation 5, location "Leg A5 node" and ID "T5". inch only sets a flag;
// the size number is stored as passed.
FMDTestRecord loggedTest(int n, int result, uint32_t sizeMm, bool inch, int memberType, const char *position,
                         const char *notes)
{
    FMDTestRecord t;
    memset(&t, 0, sizeof t);
    t.iSize = FMD_TEST_RECORD_SIZE;
    t.iResult = result;
    t.uiMemberSize = sizeMm;
    t.iMemberType = memberType;
    // Stays within 1 to 4: for n = 1 to 8 it gives 2, 3, 4, 1, 2, 3, 4, 1.
    t.iSurfaceCondition = 1 + n % 4;
    t.uiSurfacePreparation = (uint16_t)(n % 8);
    snprintf(t.acLocation, sizeof t.acLocation, "Leg A%d node", n);
    snprintf(t.acID, sizeof t.acID, "T%d", n);
    snprintf(t.acPosition, sizeof t.acPosition, "%s", position);
    snprintf(t.acNotes, sizeof t.acNotes, "%s", notes);
    if (inch)
        t.uiFlags |= FMD_TEST_FLAG__INCH;
    // A test that has not run keeps its zeroed time; the others share one fixed time instead of
    // the clock's, so pictures of two runs can be compared.
    if (result != FMD_RESULT__NOT_RUN) {
        t.sLocalTime.iHour = 23;
        t.sLocalTime.iMin = 59;
        t.sLocalTime.iSec = 59;
        t.sLocalTime.iMDay = 31;
        t.sLocalTime.iMon = 11;
        t.sLocalTime.iYear = 125;
    }
    return t;
}

// Adds the rows first and then fills the table once from the whole list. It runs from a timer
// tick, because the program must have started before there is a survey to add to.
void fillSurvey()
{
    // A row added or removed here changes the count of 8 that the test expects at its end.
    const struct {
        int result;
        uint32_t size;
        bool inch;
        int type;
        const char *position;
    } rows[] = {
        {FMD_RESULT__DRY, 4500, false, MEMBER_TYPE__HORIZONTAL, "12 o'clock"},
        {FMD_RESULT__FLOODED, 4500, true, MEMBER_TYPE__VERTICAL, "900 mm above"},
        {FMD_RESULT__PARTIALLY_FLOODED, 762, false, MEMBER_TYPE__DIAGONAL, "6 o'clock"},
        {FMD_RESULT__FLOODED_OVERRIDDEN, 1219, true, MEMBER_TYPE__HORIZ_DIAGONAL, "at weld"},
        {FMD_RESULT__ABORTED, 325, false, MEMBER_TYPE__VERT_DIAGONAL, "3 o'clock"},
        {FMD_RESULT__OBSTRUCTED, 2000, false, MEMBER_TYPE__HORIZONTAL, ""},
        {FMD_RESULT__TESTING, 508, true, MEMBER_TYPE__VERTICAL, ""},
        {FMD_RESULT__NOT_RUN, 610, false, MEMBER_TYPE__HORIZONTAL, ""},
    };
    int n = 1;
    for (const auto &r : rows) {
        FMDTestRecord t = loggedTest(n++, r.result, r.size, r.inch, r.type, r.position, "marine growth removed");
        SURVEYS_AddTestToSurvey(&t);
    }
    SURVEYGRID_PopulateTable(SURVEYS_GetTestList());
    SURVEYGRID_UpdateInfoMessage(SURVEY_Get());
}

// The next message box that comes up is saved to path and answered with Esc.
void saveAndEscapeNextBox(const std::string &path, std::vector<std::string> *saved)
{
    // The shot is armed before the call that opens the box and fires inside the box's own event
    // loop. This function has returned by then, so path is captured by value, and the vector
    // behind saved must outlive the shot.
    QTimer::singleShot(50, QCoreApplication::instance(), [path, saved]() {
        QMessageBox *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // With no box up yet, another shot 50 ms later looks again.
        if (!box || !box->isVisible()) {
            saveAndEscapeNextBox(path, saved);
            return;
        }
        if (screenshot::savePicture(box, path))
            saved->push_back(path);
        // The key goes to the widget that has the focus, as a real key press would, and to the box
        // itself when none has it.
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        // sendEvent delivers before it returns and takes no ownership, so the event can live on
        // the stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    });
}

TEST(SurveyGridScreenshot, LoggedTestsAndTheRowConfirmations)
{
    const char *folder = getenv("ORVFMD_SCREENSHOT_GRID");
    if (!folder || !*folder)
        GTEST_SKIP() << "ORVFMD_SCREENSHOT_GRID names the folder for the pictures";
    std::string dir = folder;
    support::UserFolderSandbox sandbox;
    std::vector<std::string> saved;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        ticks++;
        // Tick 10 comes about 200 ms into the main loop. The 20 ticks up to the picture give the
        // filled grid some 400 ms to be painted.
        if (ticks == 10) {
            fillSurvey();
        } else if (ticks == 30) {
            if (QWidget *w = screenshot::windowTitled(MAIN_APP_SHORT_NAME))
                if (screenshot::savePicture(w, dir + "/grid.png"))
                    saved.push_back(dir + "/grid.png");
            // The confirmations run event loops of their own, in which this timer would go on
            // firing.
            timer.stop();
            // The answer has to be armed before the call, which comes back only once its box is
            // closed. The first box is therefore done with before the second shot is armed.
            saveAndEscapeNextBox(dir + "/clear.png", &saved);
            SURVEYS_ClearTestResults(2);
            saveAndEscapeNextBox(dir + "/delete.png", &saved);
            SURVEYS_DeleteTestResults(3);
            giExitApp = 1;
        }
    });
    timer.start(20);

    EXPECT_EQ(0, support::RunProgram());
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(SURVEYS_NumberOfTestResults(), 8) << "both confirmations answered Cancel";
    for (const std::string &p : saved)
        std::printf("saved %s\n", p.c_str());
}

} // namespace
