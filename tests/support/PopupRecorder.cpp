/*
 * Hooks a static responder into the UI layer for the object's lifetime; each request is copied,
 * passed to the optional action and then answered with the fixed value and text.
 */
#include "PopupRecorder.h"

#include <string.h>

#include "platform/ui/UI.h"

namespace support {

PopupRecorder::PopupRecorder(int answer, const std::string &text) : mAnswer(answer), mText(text)
{
    UI_SetPopupResponder(&PopupRecorder::respond, this);
}

PopupRecorder::~PopupRecorder()
{
    UI_SetPopupResponder(nullptr, nullptr);
}

int PopupRecorder::respond(const UIPopupRequest *request, char *textOut, size_t textOutSize, void *data)
{
    PopupRecorder *self = static_cast<PopupRecorder *>(data);
    RecordedPopup popup;
    popup.kind = request->kind;
    popup.title = request->title ? request->title : "";
    popup.message = request->message ? request->message : "";
    popup.defaultDirectory = request->defaultDirectory ? request->defaultDirectory : "";
    popup.defaultFileSpec = request->defaultFileSpec ? request->defaultFileSpec : "";
    popup.fileTypeList = request->fileTypeList ? request->fileTypeList : "";
    popup.fileButton = request->fileButton;
    // Stored before the action runs, so the action already finds this pop-up in last().
    self->mPopups.push_back(popup);
    if (self->mAction)
        self->mAction(popup);
    if (textOut && textOutSize > 0) {
        // Leaves room for the terminator: in a buffer of 4 bytes, "hello" is handed back as "hel".
        size_t n = self->mText.size() < textOutSize - 1 ? self->mText.size() : textOutSize - 1;
        memcpy(textOut, self->mText.data(), n);
        textOut[n] = '\0';
    }
    return self->mAnswer;
}

} // namespace support
