// Shared by the survey tests: records for the store, and views that record
// what the store asked of the grid, the dialogs and the progress bar.
#ifndef ORVFMD_TESTS_SURVEYTESTSUPPORT_H
#define ORVFMD_TESTS_SURVEYTESTSUPPORT_H

#include "operation/AppSettings.h"
#include "operation/FMDTest.h"
#include "platform/lists/List.h"
#include "surveys/Surveys.h"

struct UIPopupRequest;

#include <cstring>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace surveytest {

inline FMDTestRecord MakeTest(int result, const char *id = "", const char *location = "", int memberType = 0,
                              uint32_t memberSize = 0, uint32_t flags = 0)
{
    FMDTestRecord t;
    std::memset(&t, 0, sizeof t);
    t.iSize = FMD_TEST_RECORD_SIZE;
    t.iVersion = FMD_TEST_RECORD_VERSION;
    t.iResult = result;
    std::snprintf(t.acID, sizeof t.acID, "%s", id);
    std::snprintf(t.acLocation, sizeof t.acLocation, "%s", location);
    t.iMemberType = memberType;
    t.uiMemberSize = memberSize;
    t.uiFlags = flags;
    return t;
}

// Stores tests straight into the open survey's list, bypassing the cursor.
inline void FillSurvey(const std::vector<FMDTestRecord> &tests, int type = SURVEY_TYPE__FREE)
{
    SurveyRecord *s = SURVEY_Get();
    ASSERT_NE(s, nullptr);
    s->iSurveyType = type;
    for (const FMDTestRecord &t : tests)
        ASSERT_EQ(LIST_InsertItem(s->hTestList, &t, LIST_END), LIST_OK);
}

inline FMDTestRecord Row(int position)
{
    FMDTestRecord t;
    std::memset(&t, 0, sizeof t);
    SURVEYS_GetCopyTestResults(position, &t);
    return t;
}

inline std::vector<std::string> Ids()
{
    std::vector<std::string> ids;
    for (int i = 1; i <= SURVEYS_NumberOfTestResults(); i++)
        ids.push_back(Row(i).acID);
    return ids;
}

// A complete, unlogged current test with the given result.
inline FMDTestRecord *CompleteCurrentTest(int result, uint32_t memberSize = 250, int memberType = 1)
{
    FMDTEST_CreateNewTest();
    FMDTestRecord *t = FMDTEST_Get();
    t->iResult = result;
    t->uiFlags |= FMD_TEST_FLAG__COMPLETE;
    t->uiMemberSize = memberSize;
    t->iMemberType = memberType;
    t->iCyclesReceived = 1;
    return t;
}

// What the store asked of its views.
struct ViewLog {
    std::mutex lock;
    int populate = 0;
    int info = 0;
    std::vector<std::vector<int>> progress; // show, maximum, value
    // Dialog answers and what they were given.
    int detailsAnswer = 1;
    std::function<void(SurveyRecord *)> detailsEdit;
    int logAnswer = 1;
    std::function<void(FMDTestRecord *)> logEdit;
    std::vector<int> logEditFlags;
    int setupAnswer = 1;
    std::function<void(FMDTestRecord *)> setupEdit;
    std::vector<int> setupFlags; // newTest, location, ID, member type, member size
};

ViewLog &Views();
void InstallRecordingViews();

// The program log as it stands.
std::string LogText();

// A pop-up as the code under test asked it.
struct AskedPopup {
    int kind;
    std::string title, message, directory, fileSpec;
    std::vector<std::string> buttons;
    int enter, escape, fileButton;
    int active;
};

// What the pop-ups answer, and what they asked: UI_SetPopupResponder(
// AnswerFromScript, &script).
struct PopupScript {
    std::vector<AskedPopup> asked;
    std::deque<int> buttons;       // generic pop-ups: the button to press (none left: Esc)
    std::deque<std::string> files; // file dialogs: the path to choose ("" cancels; none left: cancel)

    // The pop-ups of one kind, in the order asked.
    std::vector<AskedPopup> ofKind(int kind) const;
};

int AnswerFromScript(const UIPopupRequest *r, char *text, size_t size, void *script);

class SurveyStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        APPSETTINGS_Init();
        gAppSettings.uiOptions = 0;
        InstallRecordingViews();
        SURVEYS_Init();
    }
    void TearDown() override { SURVEYS_SetViews(nullptr); }
};

} // namespace surveytest

#endif
