/*
 * Puts a recorder in the place of the PDF writer for as long as the object lives. The constructor
 * hands respond and this to the bridge, so every bridge call arrives in respond, is copied with
 * its arguments into mCalls and gets its status. Tests read through calls, which copies the list
 * under mMutex; methods and find then work on that copy without the lock. Calls may come from a
 * job's thread, so the mutex also guards the failure settings and the action.
 */
#include "DocWeaveRecorder.h"

#include "reports/PDFDocWeave.h"

namespace support {

DocWeaveRecorder::DocWeaveRecorder(bool passOn) : mPassOn(passOn)
{
    PDFDOCWEAVE_SetStandIn(&DocWeaveRecorder::respond, this);
}

DocWeaveRecorder::~DocWeaveRecorder()
{
    PDFDOCWEAVE_SetStandIn(nullptr, nullptr);
}

std::vector<RecordedCall> DocWeaveRecorder::calls() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCalls;
}

std::vector<std::string> DocWeaveRecorder::methods() const
{
    std::vector<std::string> out;
    for (const RecordedCall &c : calls())
        out.push_back(c.method);
    return out;
}

std::vector<RecordedCall> DocWeaveRecorder::find(const std::string &method) const
{
    std::vector<RecordedCall> out;
    for (const RecordedCall &c : calls())
        if (c.method == method)
            out.push_back(c);
    return out;
}

void DocWeaveRecorder::failAt(const std::string &method, int nth, int status)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFailMethod = method;
    mFailNth = nth;
    mFailStatus = status;
}

void DocWeaveRecorder::onCall(std::function<void(const RecordedCall &)> action)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mAction = std::move(action);
}

int DocWeaveRecorder::respond(const DocWeaveCall *call, void *data)
{
    DocWeaveRecorder *self = static_cast<DocWeaveRecorder *>(data);
    RecordedCall c;
    c.type = call->typeName ? call->typeName : "";
    c.method = call->method ? call->method : "";
    c.instance = call->instance;
    for (int i = 0; i < call->argCount; i++) {
        const DocWeaveArg &a = call->args[i];
        RecordedArg r;
        r.kind = a.kind;
        // Text is stored as "" for null too, so this flag keeps the two apart.
        r.nullText = a.kind == DOCWEAVE_ARG_STRING && !a.text;
        r.text = a.text ? a.text : "";
        r.value = a.value;
        r.number = a.number;
        r.object = a.object;
        // For an array, value is the element count; a null array stays empty but keeps its count.
        if (a.kind == DOCWEAVE_ARG_INT32_ARRAY && a.array)
            r.array.assign(a.array, a.array + a.value);
        c.args.push_back(std::move(r));
    }
    std::function<void(const RecordedCall &)> action;
    int status = self->mPassOn ? PDFDOCWEAVE_PASS_ON : 0;
    {
        std::lock_guard<std::mutex> lock(self->mMutex);
        self->mCalls.push_back(c);
        action = self->mAction;
        // The current call is already in mCalls, so the first one counts as 1. Calls made before
        // failAt count too.
        if (c.method == self->mFailMethod) {
            int seen = 0;
            for (const RecordedCall &r : self->mCalls)
                seen += r.method == c.method;
            if (seen == self->mFailNth)
                status = self->mFailStatus;
        }
    }
    // Runs with the mutex released, so the action may call calls or failAt without deadlock.
    if (action)
        action(c);
    return status;
}

} // namespace support
