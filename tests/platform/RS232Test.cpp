/*
 * Runs the serial port functions against a pseudo-terminal instead of real hardware. The fixture
 * puts the terminal into a temporary folder as port 5 and points the port lookup there, so a test
 * opens the near end by number and plays the device through the far end. Most calls report by
 * return value, and the code of the last failure can be asked for afterwards. A port belongs to
 * the thread that opened it, so one test opens it on a pool thread and tries it from its own.
 */
#include "platform/rs232/RS232.h"
#include "platform/threads/ThreadPool.h"

#include "support/PtyPort.h"

#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

const int kPort = 5;

class RS232Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here makes GoogleTest skip the test body, so no test runs without its
        // terminal. TearDown still runs.
        ASSERT_TRUE(mFolder.isValid());
        ASSERT_TRUE(mPty.create(folder(), kPort));
        RS232_SetPortsFolder(folder().c_str());
    }
    void TearDown() override
    {
        // Ports that are not open just answer with an error, which is ignored. A port still owned
        // by another thread stays open, since a close from here is refused.
        for (int port = 1; port <= RS232_MAX_PORT; port++)
            RS232_CloseCom(port);  // whatever a failed test left open
        // The temporary folder is deleted with the fixture, so the lookup must not go on pointing
        // at it.
        RS232_SetPortsFolder(nullptr);
    }
    std::string folder() const { return mFolder.path().toStdString(); }
    // The device name is left empty, so the port is found by its number alone.
    static int open8N1(int port) { return RS232_OpenComConfig(port, "", 115200, RS232_PARITY_NONE, 8, 1, 5120, 512); }

    // Polls the input queue until it holds want bytes (bounded).
    static int waitForInQ(int port, int want)
    {
        // Gives up after 2000 sleeps of a millisecond and returns the last count, which is then
        // below want and fails the caller's comparison. A negative error code is returned at once,
        // without waiting out the limit.
        int n = 0;
        for (int i = 0; i < 2000; i++) {
            n = RS232_GetInQLen(port);
            if (n < 0 || n >= want)
                return n;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return n;
    }

    // Declared before the terminal so that it is destroyed after it: members go in reverse order,
    // and the folder must outlast what was created in it.
    QTemporaryDir mFolder;
    support::PtyPort mPty;
};

} // namespace

TEST_F(RS232Test, OpenReadWriteQueueLengthsFlushAndClose)
{
    ASSERT_EQ(0, open8N1(kPort));
    EXPECT_EQ(0, RS232_ReturnRS232Err());
    EXPECT_EQ(0, RS232_GetInQLen(kPort));
    EXPECT_EQ(0, RS232_GetOutQLen(kPort));

    // Bytes from the far end show in the queue length without any event
    // processing, and are read exactly, zero bytes and CR/LF included.
    const std::string frame("\x02\x55\x55\x01\x03\x57\x00\r\n\x11\x13", 11);
    ASSERT_TRUE(mPty.write(frame));
    ASSERT_EQ(11, waitForInQ(kPort, 11));
    char in[32] = {0};
    // Taking 7 of the 11 bytes must leave exactly 4 queued; the second read puts them behind the
    // first 7, so the whole frame can be compared.
    ASSERT_EQ(7, RS232_ComRd(kPort, in, 7));
    EXPECT_EQ(4, RS232_GetInQLen(kPort));
    ASSERT_EQ(4, RS232_ComRd(kPort, in + 7, 4));
    EXPECT_EQ(frame, std::string(in, 11));

    // The length is given because the command contains zero bytes; without it the string would end
    // at the first one.
    const std::string command("\x02\x55\x55\x06\x83\x0D\x00\x00\x00\x00\x00\xEE\xA1", 13);
    ASSERT_EQ(13, RS232_ComWrt(kPort, command.data(), 13));
    EXPECT_EQ(0, RS232_DrainOutQ(kPort, 1.0));
    EXPECT_EQ(command, mPty.read(13, 2000));

    ASSERT_TRUE(mPty.write("stale bytes"));
    // All 11 bytes must have arrived before the flush, or late ones would show up in the queue
    // after it.
    ASSERT_EQ(11, waitForInQ(kPort, 11));
    EXPECT_EQ(0, RS232_FlushInQ(kPort));
    EXPECT_EQ(0, RS232_GetInQLen(kPort));
    EXPECT_EQ(0, RS232_FlushOutQ(kPort));

    EXPECT_EQ(0, RS232_CloseCom(kPort));
    // Closing twice is an error but does no harm, and its code becomes the last error that the
    // next line reads.
    EXPECT_EQ(RS232_ERR_NOT_OPEN, RS232_CloseCom(kPort));
    EXPECT_EQ(RS232_ERR_NOT_OPEN, RS232_ReturnRS232Err());
    EXPECT_EQ(RS232_ERR_NOT_OPEN, RS232_GetInQLen(kPort));
    EXPECT_EQ(RS232_ERR_NOT_OPEN, RS232_ComRd(kPort, in, 1));
    EXPECT_EQ(RS232_ERR_NOT_OPEN, RS232_ComWrt(kPort, in, 1));
    // Closed ports open again.
    EXPECT_EQ(0, open8N1(kPort));
    EXPECT_EQ(0, RS232_CloseCom(kPort));
}

TEST_F(RS232Test, MissingPortsGiveTheNoSuchPortCode)
{
    // A symbolic link can be made to a target that does not exist, which gives port 7 a name in
    // the folder but no device behind it.
    ASSERT_EQ(0, symlink((folder() + "/gone").c_str(), (folder() + "/COM7").c_str()));
    struct Case {
        const char *name;
        int port;
        int status;
    } cases[] = {
        {"no link and no /dev/ttyS199", 200, RS232_ERR_NO_SUCH_PORT},
        {"link to nothing", 7, RS232_ERR_NO_SUCH_PORT},
        {"port 0", 0, RS232_ERR_INVALID_PORT},
        {"port above the range", RS232_MAX_PORT + 1, RS232_ERR_INVALID_PORT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Numbers outside 1 to RS232_MAX_PORT get a code of their own, apart from valid numbers
        // that have no device.
        EXPECT_EQ(c.status, open8N1(c.port));
        EXPECT_EQ(c.status, RS232_ReturnRS232Err());
    }
    EXPECT_STREQ("No such port", RS232_GetRS232ErrorString(RS232_ERR_NO_SUCH_PORT));
}

TEST_F(RS232Test, APortAlreadyOpenCannotBeOpenedAgainUnderAnyNumber)
{
    // COM9 is a second name for the same terminal.
    ASSERT_EQ(0, symlink(mPty.slaveName().c_str(), (folder() + "/COM9").c_str()));
    ASSERT_EQ(0, open8N1(kPort));
    EXPECT_EQ(RS232_ERR_ALREADY_OPEN, open8N1(kPort));
    // The number 9 itself is free, so this refusal has to come from the terminal behind it. Once
    // port 5 is closed, the same open succeeds.
    EXPECT_EQ(RS232_ERR_ALREADY_OPEN, open8N1(9));
    EXPECT_EQ(0, RS232_GetInQLen(kPort));  // the first stays usable
    EXPECT_EQ(0, RS232_CloseCom(kPort));
    EXPECT_EQ(0, open8N1(9));
    EXPECT_EQ(0, RS232_CloseCom(9));
}

TEST_F(RS232Test, SettingsAreCheckedAndTheCtsHandshakeCanBeSwitched)
{
    // Each of these calls has a single bad setting: parity 7, 9 data bits, 3 stop bits, then a
    // rate of 0. None may leave the port open, as the valid open after them would then be refused.
    EXPECT_EQ(RS232_ERR_INVALID_ARGUMENT, RS232_OpenComConfig(kPort, "", 115200, 7, 8, 1, 0, -1));
    EXPECT_EQ(RS232_ERR_INVALID_ARGUMENT, RS232_OpenComConfig(kPort, "", 115200, 0, 9, 1, 0, -1));
    EXPECT_EQ(RS232_ERR_INVALID_ARGUMENT, RS232_OpenComConfig(kPort, "", 115200, 0, 8, 3, 0, -1));
    EXPECT_EQ(RS232_ERR_INVALID_ARGUMENT, RS232_OpenComConfig(kPort, "", 0, 0, 8, 1, 0, -1));
    // The queue sizes the results output passes (0 and -1) mean the defaults.
    ASSERT_EQ(0, RS232_OpenComConfig(kPort, nullptr, 9600, RS232_PARITY_NONE, 8, 1, 0, -1));
    EXPECT_EQ(0, RS232_SetCTSMode(kPort, RS232_CTS_MODE_HARDWARE));
    EXPECT_EQ(0, RS232_SetCTSMode(kPort, RS232_CTS_MODE_OFF));
    EXPECT_EQ(RS232_ERR_INVALID_ARGUMENT, RS232_SetComTime(kPort, 0.0));
    EXPECT_EQ(0, RS232_CloseCom(kPort));
    EXPECT_EQ(RS232_ERR_NOT_OPEN, RS232_SetCTSMode(kPort, RS232_CTS_MODE_HARDWARE));
}

TEST_F(RS232Test, AShortReadEndsAtTheTimeOutWithTheBytesThatCame)
{
    ASSERT_EQ(0, open8N1(kPort));
    ASSERT_EQ(0, RS232_SetComTime(kPort, 0.05));
    ASSERT_TRUE(mPty.write("abc"));
    char in[10];
    // A short read returns the count it got, not a negative code. Only the last error tells that
    // the time ran out, so a caller that needs all 10 bytes has to compare the count.
    EXPECT_EQ(3, RS232_ComRd(kPort, in, 10));
    EXPECT_EQ(RS232_ERR_TIMEOUT, RS232_ReturnRS232Err());
    EXPECT_EQ("abc", std::string(in, 3));
    EXPECT_EQ(0, RS232_ComRd(kPort, in, 10));
    EXPECT_EQ(0, RS232_ComRd(kPort, in, 0));
    // The time-out code from the first read is gone by now: a read of no bytes counts as a
    // success.
    EXPECT_EQ(0, RS232_ReturnRS232Err());
    EXPECT_EQ(RS232_ERR_INVALID_ARGUMENT, RS232_ComRd(kPort, nullptr, 4));
}

TEST_F(RS232Test, OutputThatCannotLeaveIsDrainedWithALimitAndDroppedAtClose)
{
    // Nobody reads the far end, as with CTS held off: the system's buffer
    // fills and the rest stays queued here.
    ASSERT_EQ(0, open8N1(kPort));
    ASSERT_EQ(0, RS232_SetComTime(kPort, 0.05));
    std::string big(512 * 1024, 'x');
    // The write reports all 524288 bytes as accepted although many have not left. The result
    // therefore says nothing about delivery; the output queue length and the drain do.
    EXPECT_EQ((int)big.size(), RS232_ComWrt(kPort, big.data(), (int)big.size()));
    EXPECT_GT(RS232_GetOutQLen(kPort), 0);
    EXPECT_EQ(RS232_ERR_TIMEOUT, RS232_DrainOutQ(kPort, 0.05));
    // Close must return in spite of the bytes still queued, which nobody will ever take.
    EXPECT_EQ(0, RS232_CloseCom(kPort));
}

TEST_F(RS232Test, AHungUpFarEndIsAnErrorNotSilence)
{
    ASSERT_EQ(0, open8N1(kPort));
    mPty.closeMaster();
    // Any negative code will do here. A count of 0 would look like a quiet line, and a polling
    // caller would wait for ever.
    EXPECT_LT(RS232_GetInQLen(kPort), 0);
    EXPECT_EQ(0, RS232_CloseCom(kPort));
}

namespace {

// Carries the results from the pool thread to the test. The plain fields start at values that no
// passing run leaves, so a skipped step shows. They need no lock, because the test reads them only
// after a flag or the end of the thread says they are written.
struct Owner {
    int openStatus = 1;
    int readCount = -1;
    std::string read;
    int closeStatus = 1;
    std::atomic<bool> opened{false};
    std::atomic<bool> release{false};
};

// The serial thread's pattern: open, use and close on one pool thread.
int ownAPort(void *data)
{
    Owner *o = (Owner *)data;
    o->openStatus = RS232_OpenComConfig(kPort, "COM5", 115200, RS232_PARITY_NONE, 8, 1, 5120, 512);
    // Set after the status is stored, so the test that sees the flag also sees the status.
    o->opened = true;
    // Keeps the port open and owned by this thread while the test tries it from its own.
    while (!o->release)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    char in[8];
    o->readCount = RS232_ComRd(kPort, in, 4);
    // A negative error code cast to size_t would become a huge length.
    if (o->readCount > 0)
        o->read.assign(in, (size_t)o->readCount);
    o->closeStatus = RS232_CloseCom(kPort);
    return 0;
}

} // namespace

TEST_F(RS232Test, APortBelongsToTheThreadThatOpenedIt)
{
    Owner o;
    int id = 0;
    ASSERT_EQ(0, THREADPOOL_Schedule(ownAPort, &o, &id));
    while (!o.opened)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(0, o.openStatus);
    char in[4];
    // Reading, asking for the length and closing are refused by owner. Opening is refused as
    // already open, whichever thread asks.
    EXPECT_EQ(RS232_ERR_WRONG_THREAD, RS232_GetInQLen(kPort));
    EXPECT_EQ(RS232_ERR_WRONG_THREAD, RS232_ComRd(kPort, in, 1));
    EXPECT_EQ(RS232_ERR_WRONG_THREAD, RS232_CloseCom(kPort));
    EXPECT_EQ(RS232_ERR_ALREADY_OPEN, open8N1(kPort));

    // Written before the release, so the bytes are there or on their way when the owner starts to
    // read.
    ASSERT_TRUE(mPty.write("ping"));
    o.release = true;
    // The owner's results may be read only after this, and the function uses a variable on this
    // stack until it ends.
    ASSERT_EQ(0, THREADPOOL_WaitForCompletion(id, THREADPOOL_WAIT_NO_EVENTS, THREADPOOL_TIMEOUT_INFINITE));
    THREADPOOL_ReleaseFunctionID(id);
    EXPECT_EQ(4, o.readCount);
    EXPECT_EQ("ping", o.read);
    EXPECT_EQ(0, o.closeStatus);
    EXPECT_EQ(0, open8N1(kPort));  // free again for this thread
    EXPECT_EQ(0, RS232_CloseCom(kPort));
}

TEST(RS232ErrorTextTest, EveryCodeHasItsOwnText)
{
    std::set<std::string> texts;
    // Walks the codes upwards from RS232_ERR_DEVICE_LOST to RS232_OK. A new code below that start
    // is not covered until the start is moved.
    for (int code = RS232_ERR_DEVICE_LOST; code <= RS232_OK; code++) {
        const char *text = RS232_GetRS232ErrorString(code);
        ASSERT_NE(nullptr, text);
        // The insertion reports false when the text is already in the set, which means two codes
        // share it.
        EXPECT_TRUE(texts.insert(text).second) << code;
    }
    EXPECT_STREQ("Unknown serial port error", RS232_GetRS232ErrorString(-999));
}
