// A pseudo-terminal published as COM n: the slave side is linked as "COMn"
// in a ports folder (the rs232 layer's mapping), the test holds the master
// side and plays the far end of the cable. Everything is removed again when
// the object goes.
#ifndef ORVFMD_PTYPORT_H
#define ORVFMD_PTYPORT_H

#include <stddef.h>
#include <string>

namespace support {

class PtyPort {
public:
    PtyPort() = default;
    ~PtyPort();
    PtyPort(const PtyPort &) = delete;
    PtyPort &operator=(const PtyPort &) = delete;

    // Makes the pair (raw mode) and the link portsFolder/COMn. False on failure.
    bool create(const std::string &portsFolder, int comNumber);

    // Far end: writes all bytes; reads until want bytes came or timeoutMs passed.
    bool write(const void *data, size_t size);
    bool write(const std::string &bytes) { return write(bytes.data(), bytes.size()); }
    std::string read(size_t want, int timeoutMs);

    // Hangs the far end up (the program's side then sees the device go).
    void closeMaster();

    // Holds everything the program's side writes on its side, as a far end
    // holding CTS off does (hold true), or lets it go again. False on failure.
    bool holdOutput(bool hold);

    const std::string &slaveName() const { return mSlaveName; }
    const std::string &linkPath() const { return mLinkPath; }
    int masterFd() const { return mMaster; }

private:
    int mMaster = -1;
    int mSlave = -1;
    std::string mSlaveName;
    std::string mLinkPath;
};

} // namespace support

#endif
