// The test's own end of the simulator's line: opens the published port in raw
// mode, splits what arrives into frames byte by byte, and sends commands built
// byte by byte here (a codec of its own, independent of the simulator's and
// of the program's).
#ifndef ORVFMD_TESTS_SIM_UNITLINE_H
#define ORVFMD_TESTS_SIM_UNITLINE_H

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

namespace simtest {

typedef std::vector<uint8_t> Bytes;

uint16_t Crc16(const uint8_t *data, size_t n); // bit by bit CRC-16/MODBUS
uint16_t U16(const Bytes &f, size_t offset);
uint32_t U32(const Bytes &f, size_t offset);
int16_t S16(const Bytes &f, size_t offset);
int32_t S32(const Bytes &f, size_t offset);
uint16_t Code(const Bytes &f);
bool CrcOk(const Bytes &f);

// A frame of the given code and total length with its header; Seal adds the CRC.
Bytes Begin(uint16_t code, uint16_t length);
void Put16(Bytes &f, size_t offset, uint16_t v);
void Put32(Bytes &f, size_t offset, uint32_t v);
void Seal(Bytes &f);

// Commands as the program sends them.
struct ModeFMD {
    uint8_t start = 1;
    uint8_t mode = 0;
    int32_t diameter = 500;
    int16_t gainA = 10;
    int16_t levelIndex = 2;
    uint8_t transmitMode = 1;
    int32_t settingA = 7;
    int32_t gainB = 16;
};
Bytes SetModeFMD(const ModeFMD &c);
Bytes SetModeSysTest(uint8_t mode, uint8_t start, int32_t potPlus20 = 345, int16_t gain = 30);
Bytes SetParams(const int16_t words[12]);
Bytes GetParams();

class UnitLine {
public:
    UnitLine() = default;
    ~UnitLine();
    bool open(const std::string &path);
    void close();
    void send(const Bytes &frame);

    // The next frame (start 02 55 55, valid length) within the time-out; bytes
    // before it are skipped and counted in skipped(). Its CRC is not checked.
    bool next(Bytes *frame, int timeoutMs);
    // Frames until pred returns true for one (that one included), or the
    // time-out; false on time-out.
    bool until(const std::function<bool(const Bytes &)> &pred, int timeoutMs, std::vector<Bytes> *seen = nullptr);
    // Raw bytes for a while (for bursts that are not frames).
    Bytes raw(size_t count, int timeoutMs);
    size_t skipped() const { return mSkipped; }

private:
    bool fill(int timeoutMs);
    int mFd = -1;
    Bytes mBuf;
    size_t mSkipped = 0;
};

} // namespace simtest

#endif
