// A recording stand-in for the two PDF report types: while it lives, every
// call of the report bridge (reports/PDFDocWeave) is recorded with its
// arguments instead of reaching the PDF writer, and answered 0 unless a
// test asks for a failure. Built with passOn, it records and lets every
// call go on to the real writer.
//
//   DocWeaveRecorder calls;
//   REPORTPDF_GenerateReportThread(job);
//   EXPECT_EQ(calls.methods(), (std::vector<std::string>{"Initialize", "Create", ...}));
//   EXPECT_EQ(calls.find("AddTestResults")[0].text(0), "--:--:-- --/--/--");
#ifndef ORVFMD_DOCWEAVERECORDER_H
#define ORVFMD_DOCWEAVERECORDER_H

#include <stdint.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct DocWeaveCall;

namespace support {

struct RecordedArg {
    int kind = 0; // DocWeaveArgKind
    std::string text;
    bool nullText = false;
    int32_t value = 0;
    double number = 0.0;
    std::vector<int32_t> array;
    const void *object = nullptr;
};

struct RecordedCall {
    std::string type, method;
    int instance = 0;
    std::vector<RecordedArg> args;

    const std::string &text(size_t i) const { return args.at(i).text; }
    int32_t value(size_t i) const { return args.at(i).value; }
    double number(size_t i) const { return args.at(i).number; }
};

class DocWeaveRecorder {
public:
    explicit DocWeaveRecorder(bool passOn = false);
    ~DocWeaveRecorder();
    DocWeaveRecorder(const DocWeaveRecorder &) = delete;
    DocWeaveRecorder &operator=(const DocWeaveRecorder &) = delete;

    // The calls so far (a copy: the job may still be calling on its thread).
    std::vector<RecordedCall> calls() const;
    // Method names in order.
    std::vector<std::string> methods() const;
    // The calls of one method, in order.
    std::vector<RecordedCall> find(const std::string &method) const;
    size_t count(const std::string &method) const { return find(method).size(); }

    // The nth (1-based) call of method answers status (a negative code).
    void failAt(const std::string &method, int nth, int status);
    // Runs inside each call, before it is answered (e.g. to press Cancel).
    void onCall(std::function<void(const RecordedCall &)> action);

private:
    static int respond(const DocWeaveCall *call, void *data);

    mutable std::mutex mMutex;
    std::vector<RecordedCall> mCalls;
    std::string mFailMethod;
    int mFailNth = 0;
    int mFailStatus = 0;
    std::function<void(const RecordedCall &)> mAction;
    bool mPassOn;
};

} // namespace support

#endif
