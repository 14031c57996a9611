// Modal pop-ups with a given title, and the responder that answers them in
// tests.
//
// Each pop-up blocks its caller until the operator answers; the main thread
// keeps processing events meanwhile (timers, queue callbacks, other jobs'
// updates). Called from another thread, the pop-up is shown by the main
// thread and the caller waits for the answer. Texts are UTF-8; "\r", "\n"
// and "\r\n" are line breaks.
//
// With a responder set (UI_SetPopupResponder) no dialog is ever shown: every
// pop-up is handed to the responder, always on the main thread, and its
// answer is the pop-up's result.
#ifndef ORVFMD_UIPOPUPS_H
#define ORVFMD_UIPOPUPS_H

#include "platform/ui/UIConstants.h"

enum UIPopupKind {
    UI_POPUP_MESSAGE = 1,
    UI_POPUP_CONFIRM = 2,
    UI_POPUP_GENERIC = 3,
    UI_POPUP_FILE_SELECT = 4,
    UI_POPUP_PROMPT = 5
};

// Button of the file dialog.
#define UI_FILE_BUTTON_LOAD 1
#define UI_FILE_BUTTON_SAVE 2
#define UI_FILE_BUTTON_SELECT 3
#define UI_FILE_BUTTON_OK 4

// Results of UI_FileSelectPopup and UI_PromptPopup.
#define UI_POPUP_CANCELLED 0
#define UI_POPUP_SELECTED 1

// Shows a message with an OK button. Returns 0 (or a UI_ERR_* code).
int UI_MessagePopup(const char *title, const char *message);

// Yes / No question. Returns 1 for Yes, 0 for No (closing the window: No).
int UI_ConfirmPopup(const char *title, const char *message);

// Up to three buttons (null or "" leaves a button out; at least button1).
// enterButton (1..3) is the default button that Enter presses; escapeButton
// (1..3, or 0 for none) is the one that Esc and the close box answer.
// Returns the number (1..3) of the button chosen.
int UI_GenericMessagePopup(const char *title, const char *message, const char *button1, const char *button2,
                           const char *button3, int enterButton, int escapeButton);

// The same with the active control named: activeButton (1..3) has the focus
// when the pop-up opens, and enterButton 0 makes Enter answer nothing (the
// operator must choose a button, or press Esc for escapeButton).
int UI_GenericMessagePopupEx(const char *title, const char *message, const char *button1, const char *button2,
                             const char *button3, int activeButton, int enterButton, int escapeButton);

// File dialog. defaultDirectory may be "" (the user's documents folder, or
// the home folder when there is none);
// defaultFileSpec is a file name or a pattern such as "*.osf" (a name is
// offered in the name field); fileTypeList is a ';'-separated list of
// patterns ("*.osf", "*.jpg;*.jpeg"). restrictExtension: a name typed without
// the first pattern's extension gets it. restrictDirectory: only files in
// defaultDirectory. Returns UI_POPUP_SELECTED with the chosen path (UTF-8) in
// pathOut, or UI_POPUP_CANCELLED with pathOut "" (or a UI_ERR_* code).
int UI_FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec, const char *fileTypeList,
                       const char *title, int button, int restrictDirectory, int restrictExtension,
                       char *pathOut, size_t pathOutSize);

// One-line text prompt. responseOut holds the initial text on entry (may be
// "") and the answer on return, at most responseSize - 1 bytes. Returns
// UI_POPUP_SELECTED (OK) or UI_POPUP_CANCELLED (responseOut unchanged).
int UI_PromptPopup(const char *title, const char *message, char *responseOut, size_t responseSize);

// ------------------------------------------------------------------ responder
// What a pop-up asks. Texts are the caller's, valid during the call only.
struct UIPopupRequest {
    int kind;                     // UI_POPUP_*
    const char *title;
    const char *message;          // "" for file dialogs
    const char *buttons[3];       // generic: the button texts (null when left out); others null
    int enterButton, escapeButton;  // generic (enterButton 0: Enter answers nothing)
    const char *defaultDirectory;   // file dialog
    const char *defaultFileSpec;    // file dialog
    const char *fileTypeList;       // file dialog
    int fileButton;                 // file dialog: UI_FILE_BUTTON_*
    const char *initialText;        // prompt
    int activeButton;               // generic: the button that has the focus
};

// Returns the answer: message any value; confirm 1 / 0; generic the button
// number; file dialog and prompt UI_POPUP_SELECTED with the path / text in
// textOut (textOutSize bytes, terminated), or UI_POPUP_CANCELLED.
typedef int (*UIPopupResponderPtr)(const struct UIPopupRequest *request, char *textOut, size_t textOutSize,
                                   void *responderData);

// Sets (null: removes) the responder. Any thread; it returns only when the
// responder it replaced is answering no popup on another thread (made
// inside a hook call, see platform/threads/HookSlot.h).
void UI_SetPopupResponder(UIPopupResponderPtr responder, void *responderData);

#endif
