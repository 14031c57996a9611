/*
 * Builds and parses the binary frames exchanged with a unit over a serial device. A frame starts
 * with 02 55 55, then carries a little-endian code at offset 3, its total length at offset 5, and
 * a CRC in the last two bytes. The builder functions lay out a zeroed frame and seal it last,
 * ready for sending. On the way in, received bytes collect in one buffer, from which both the
 * frame reader and the raw reader consume.
 */
#include "UnitLine.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace simtest {

namespace {

// The monotonic clock keeps deadlines unaffected by changes to the system time.
double NowMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

} // namespace

// Bitwise reflected CRC with polynomial 0xA001, starting from 0xFFFF, so empty input yields
// 0xFFFF.
uint16_t Crc16(const uint8_t *data, size_t n)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < n; i++) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; bit++)
            crc = (crc & 1) ? (uint16_t)((crc >> 1) ^ 0xA001) : (uint16_t)(crc >> 1);
    }
    return crc;
}

// Reads low byte first: 01 83 gives 0x8301. There is no bounds check, so o + 1 must lie inside the
// frame.
uint16_t U16(const Bytes &f, size_t o) { return (uint16_t)(f[o] | f[o + 1] << 8); }
uint32_t U32(const Bytes &f, size_t o) { return U16(f, o) | (uint32_t)U16(f, o + 2) << 16; }
int16_t S16(const Bytes &f, size_t o) { return (int16_t)U16(f, o); }
int32_t S32(const Bytes &f, size_t o) { return (int32_t)U32(f, o); }
uint16_t Code(const Bytes &f) { return f.size() >= 5 ? U16(f, 3) : 0; }
// Running this CRC over data followed by its own CRC, low byte first, leaves zero, so the stored
// value needs no separate extraction.
bool CrcOk(const Bytes &f) { return Crc16(f.data(), f.size()) == 0; }

// The length covers the whole frame, header and CRC included, and must be at least 7 for these
// writes to fit. Bytes a builder leaves alone stay zero.
Bytes Begin(uint16_t code, uint16_t length)
{
    Bytes f(length, 0);
    f[0] = 0x02;
    f[1] = 0x55;
    f[2] = 0x55;
    Put16(f, 3, code);
    Put16(f, 5, length);
    return f;
}

void Put16(Bytes &f, size_t o, uint16_t v)
{
    f[o] = (uint8_t)v;
    f[o + 1] = (uint8_t)(v >> 8);
}

void Put32(Bytes &f, size_t o, uint32_t v)
{
    Put16(f, o, (uint16_t)v);
    Put16(f, o + 2, (uint16_t)(v >> 16));
}

// Must come after every other field is written, since any later change invalidates the CRC.
void Seal(Bytes &f)
{
    Put16(f, f.size() - 2, Crc16(f.data(), f.size() - 2));
}

Bytes SetModeFMD(const ModeFMD &c)
{
    Bytes f = Begin(0x8301, 58);
    f[7] = c.start;
    f[8] = c.mode;
    Put32(f, 9, (uint32_t)c.diameter);
    Put16(f, 17, (uint16_t)c.gainA);
    Put16(f, 19, (uint16_t)c.levelIndex);
    f[21] = c.transmitMode;
    Put32(f, 22, (uint32_t)c.settingA);
    Put16(f, 26, 3);
    Put32(f, 28, 5900);
    Put32(f, 32, (uint32_t)c.gainB);
    Put32(f, 36, 11);
    f[50] = 14; f[51] = 7; f[52] = 9; f[53] = 31; f[54] = 2; f[55] = 5;
    Seal(f);
    return f;
}

Bytes SetModeSysTest(uint8_t mode, uint8_t start, int32_t potPlus20, int16_t gain)
{
    Bytes f = Begin(0x8304, 44);
    f[7] = start;
    f[8] = mode;
    Put32(f, 9, (uint32_t)potPlus20);
    Put16(f, 13, (uint16_t)gain);
    Put16(f, 15, 2);
    f[17] = 1;
    Put32(f, 18, 7);
    Put32(f, 26, 5900);
    Put16(f, 30, 4);
    Put16(f, 32, 5);
    Put32(f, 34, 200000);
    Seal(f);
    return f;
}

Bytes SetParams(const int16_t words[12])
{
    Bytes f = Begin(0x8305, 45);
    // The twelve words fill offsets 7 to 30; 31 to 42 stay zero, and the CRC takes 43 and 44.
    for (int k = 0; k < 12; k++)
        Put16(f, 7 + 2 * k, (uint16_t)words[k]);
    Seal(f);
    return f;
}

Bytes GetParams()
{
    Bytes f = Begin(0x8306, 13);
    Seal(f);
    return f;
}

UnitLine::~UnitLine()
{
    close();
}

bool UnitLine::open(const std::string &path)
{
    close();
    mFd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (mFd < 0)
        return false;
    struct termios t;
    if (tcgetattr(mFd, &t) == 0) {
        // Raw mode stops the terminal layer from translating or interpreting binary bytes such as
        // 0x0D or 0x03.
        cfmakeraw(&t);
        tcsetattr(mFd, TCSANOW, &t);
    }
    mBuf.clear();
    return true;
}

void UnitLine::close()
{
    if (mFd >= 0)
        ::close(mFd);
    // Resetting to -1 makes a repeated close harmless, which open and the destructor rely on.
    mFd = -1;
}

void UnitLine::send(const Bytes &frame)
{
    size_t done = 0;
    while (done < frame.size()) {
        ssize_t n = write(mFd, frame.data() + done, frame.size() - done);
        if (n <= 0)
            break;
        done += (size_t)n;
    }
}

bool UnitLine::fill(int timeoutMs)
{
    struct pollfd p = {mFd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs) <= 0)
        return false;
    uint8_t buf[4096];
    ssize_t n = read(mFd, buf, sizeof buf);
    if (n <= 0)
        return false;
    mBuf.insert(mBuf.end(), buf, buf + n);
    return true;
}

// Returns the next frame by length alone; the CRC is not checked here, so callers use CrcOk. On
// timeout a partial frame stays buffered for the next call.
bool UnitLine::next(Bytes *frame, int timeoutMs)
{
    double deadline = NowMs() + timeoutMs;
    for (;;) {
        // Drop bytes until a plausible header.
        while (!mBuf.empty()) {
            // A header cut short still counts as a lead, so a lone 02 at the end of the buffer
            // waits for more bytes.
            bool lead = mBuf[0] == 0x02 && (mBuf.size() < 2 || mBuf[1] == 0x55) && (mBuf.size() < 3 || mBuf[2] == 0x55);
            if (lead && mBuf.size() >= 7) {
                uint16_t length = U16(mBuf, 5);
                // Bounding the length keeps a false header from making the reader wait for a huge
                // frame.
                lead = length >= 10 && length <= 4096;
            }
            if (lead)
                break;
            mBuf.erase(mBuf.begin());
            mSkipped++;
        }
        if (mBuf.size() >= 7) {
            uint16_t length = U16(mBuf, 5);
            if (mBuf.size() >= length) {
                frame->assign(mBuf.begin(), mBuf.begin() + length);
                mBuf.erase(mBuf.begin(), mBuf.begin() + length);
                return true;
            }
        }
        double left = deadline - NowMs();
        if (left <= 0)
            return false;
        // Rounding up gives poll at least 1 ms, avoiding a busy loop when under a millisecond
        // remains.
        fill((int)left + 1);
    }
}

// Frames that fail the predicate are consumed too; pass seen to keep them, along with the matching
// one.
bool UnitLine::until(const std::function<bool(const Bytes &)> &pred, int timeoutMs, std::vector<Bytes> *seen)
{
    double deadline = NowMs() + timeoutMs;
    Bytes f;
    for (;;) {
        double left = deadline - NowMs();
        if (left <= 0 || !next(&f, (int)left + 1))
            return false;
        if (seen)
            seen->push_back(f);
        if (pred(f))
            return true;
    }
}

// Takes bytes without looking for headers, and returns fewer than count if time runs out.
Bytes UnitLine::raw(size_t count, int timeoutMs)
{
    double deadline = NowMs() + timeoutMs;
    while (mBuf.size() < count) {
        double left = deadline - NowMs();
        if (left <= 0)
            break;
        fill((int)left + 1);
    }
    size_t n = mBuf.size() < count ? mBuf.size() : count;
    Bytes out(mBuf.begin(), mBuf.begin() + n);
    mBuf.erase(mBuf.begin(), mBuf.begin() + n);
    return out;
}

} // namespace simtest
