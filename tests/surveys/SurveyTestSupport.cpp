#include "SurveyTestSupport.h"

namespace surveytest {

ViewLog &Views()
{
    static ViewLog log;
    return log;
}

static int PopulateTable(int)
{
    std::lock_guard<std::mutex> guard(Views().lock);
    Views().populate++;
    return 0;
}

static void UpdateInfoMessage(SurveyRecord *)
{
    std::lock_guard<std::mutex> guard(Views().lock);
    Views().info++;
}

static int SurveyDetailsDialog(SurveyRecord *header, int)
{
    if (Views().detailsEdit)
        Views().detailsEdit(header);
    return Views().detailsAnswer;
}

static int LogDetailsDialog(int, FMDTestRecord *test, int edit)
{
    Views().logEditFlags.push_back(edit);
    if (Views().logAnswer == 0 && Views().logEdit)
        Views().logEdit(test);
    return Views().logAnswer;
}

static int TestSetupDialog(FMDTestRecord *test, int newTest, int location, int id, int type, int size)
{
    Views().setupFlags = {newTest, location, id, type, size};
    if (Views().setupAnswer == 0 && Views().setupEdit)
        Views().setupEdit(test);
    return Views().setupAnswer;
}

static void Progress(int show, int maximum, int value)
{
    std::lock_guard<std::mutex> guard(Views().lock);
    Views().progress.push_back({show, maximum, value});
}

void InstallRecordingViews()
{
    ViewLog &v = Views();
    {
        std::lock_guard<std::mutex> guard(v.lock);
        v.populate = v.info = 0;
        v.progress.clear();
    }
    v.detailsAnswer = v.logAnswer = v.setupAnswer = 1;
    v.detailsEdit = nullptr;
    v.logEdit = v.setupEdit = nullptr;
    v.logEditFlags.clear();
    v.setupFlags.clear();
    static const SurveyViews views = {PopulateTable,   UpdateInfoMessage, SurveyDetailsDialog,
                                      LogDetailsDialog, TestSetupDialog,   Progress};
    SURVEYS_SetViews(&views);
}

} // namespace surveytest
