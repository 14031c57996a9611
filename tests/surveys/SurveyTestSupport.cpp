/*
 * Test doubles for the survey store's grid, dialogs and progress bar, sharing one ViewLog for the
 * whole program. A test sets answers and edit hooks in the log, the store calls the functions
 * installed here, and the test reads back what they recorded. Pop-ups go another way:
 * AnswerFromScript notes each request in the caller's PopupScript and answers from its queues.
 * InstallRecordingViews must run before each test, because the log outlives a test.
 */
#include "SurveyTestSupport.h"

#include "operation/AppLog.h"
#include "platform/ui/UI.h"
#include "support/UserFolderSandbox.h"

#include <cstdio>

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
    // The hook runs whatever the answer is, unlike in the two dialogs below. No lock is held, so a
    // hook can call back into the store and reach PopulateTable or UpdateInfoMessage without
    // deadlock.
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
    // An answer of 1 refuses, which also keeps the log and set-up hooks from running.
    v.detailsAnswer = v.logAnswer = v.setupAnswer = 1;
    // Hooks may capture a finished test's locals by reference, so none may survive into the next
    // test.
    v.detailsEdit = nullptr;
    v.logEdit = v.setupEdit = nullptr;
    v.logEditFlags.clear();
    v.setupFlags.clear();
    // Static, so the pointer handed to the store outlives this call.
    static const SurveyViews views = {PopulateTable,   UpdateInfoMessage, SurveyDetailsDialog,
                                      LogDetailsDialog, TestSetupDialog,   Progress};
    SURVEYS_SetViews(&views);
}

std::string LogText()
{
    return support::readText(APPLOG_GetFilenameIncPath());
}

std::vector<AskedPopup> PopupScript::ofKind(int kind) const
{
    std::vector<AskedPopup> r;
    for (const AskedPopup &p : asked)
        if (p.kind == kind)
            r.push_back(p);
    return r;
}

int AnswerFromScript(const UIPopupRequest *r, char *text, size_t size, void *data)
{
    PopupScript *script = (PopupScript *)data;
    // A null string becomes "", since std::string cannot be built from null.
    AskedPopup p{r->kind, r->title ? r->title : "", r->message ? r->message : "",
                 r->defaultDirectory ? r->defaultDirectory : "", r->defaultFileSpec ? r->defaultFileSpec : "",
                 {}, r->enterButton, r->escapeButton, r->fileButton, r->activeButton};
    for (const char *b : r->buttons)
        p.buttons.push_back(b ? b : "");
    script->asked.push_back(p);
    if (size)
        text[0] = '\0';
    if (r->kind == UI_POPUP_GENERIC) {
        if (script->buttons.empty())
            return r->escapeButton;
        int b = script->buttons.front();
        script->buttons.pop_front();
        return b;
    }
    if (r->kind == UI_POPUP_FILE_SELECT) {
        std::string path;
        if (!script->files.empty()) {
            path = script->files.front();
            script->files.pop_front();
        }
        std::snprintf(text, size, "%s", path.c_str());
        return path.empty() ? UI_POPUP_CANCELLED : UI_POPUP_SELECTED;
    }
    // Other kinds of pop-up are recorded but use up no scripted answer.
    return 0;
}

} // namespace surveytest
