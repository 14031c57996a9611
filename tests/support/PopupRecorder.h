// Answers every pop-up of the user-interface layer for a test and records
// what each one asked, then puts the previous responder (none) back.
//
//   support::PopupRecorder popups;          // every pop-up gets answer 0
//   ... run the code ...
//   ASSERT_EQ(popups.count(), 1u);
//   EXPECT_EQ(popups.last().title, "Start System Test");
#ifndef ORVFMD_POPUPRECORDER_H
#define ORVFMD_POPUPRECORDER_H

#include <stddef.h>

#include <functional>
#include <string>
#include <vector>

struct UIPopupRequest;

namespace support {

struct RecordedPopup {
    int kind = 0;
    std::string title;
    std::string message;
    // File dialogs: what the dialog was opened with.
    std::string defaultDirectory;
    std::string defaultFileSpec;
    std::string fileTypeList;
    int fileButton = 0;
};

class PopupRecorder {
public:
    // answer: what every pop-up returns (for prompts and file dialogs with
    // UI_POPUP_SELECTED, text is handed back as the typed text or path).
    explicit PopupRecorder(int answer = 0, const std::string &text = "");
    ~PopupRecorder();
    PopupRecorder(const PopupRecorder &) = delete;
    PopupRecorder &operator=(const PopupRecorder &) = delete;

    // Runs inside the pop-up, before it answers (an action taken while it is up).
    void onPopup(std::function<void(const RecordedPopup &)> action) { mAction = std::move(action); }

    size_t count() const { return mPopups.size(); }
    const RecordedPopup &last() const { return mPopups.back(); }
    const std::vector<RecordedPopup> &all() const { return mPopups; }
    void clear() { mPopups.clear(); }

private:
    static int respond(const UIPopupRequest *request, char *textOut, size_t textOutSize, void *data);

    int mAnswer;
    std::string mText;
    std::vector<RecordedPopup> mPopups;
    std::function<void(const RecordedPopup &)> mAction;
};

} // namespace support

#endif
