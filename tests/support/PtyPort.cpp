/*
 * Creates a pseudo-terminal pair, publishes the slave under a COM link and moves bytes through the
 * non-blocking master. create comes first, since the other calls work on the descriptors it opens;
 * both stay at -1 until then.
 */
#include "PtyPort.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace support {

PtyPort::~PtyPort()
{
    // mLinkPath is non-empty only while create's link stands.
    if (!mLinkPath.empty())
        unlink(mLinkPath.c_str());
    closeMaster();
    if (mSlave >= 0)
        close(mSlave);
}

bool PtyPort::create(const std::string &portsFolder, int comNumber)
{
    char name[256];
    struct termios raw;
    memset(&raw, 0, sizeof raw);
    cfmakeraw(&raw);
    if (openpty(&mMaster, &mSlave, name, &raw, nullptr) != 0)
        return false;
    mSlaveName = name;
    // The slave stays open here, so the terminal lives while the program
    // under test opens and closes its side.
    fcntl(mMaster, F_SETFL, fcntl(mMaster, F_GETFL) | O_NONBLOCK);
    mLinkPath = portsFolder + "/COM" + std::to_string(comNumber);
    // symlink fails on an existing name, so a leftover entry is removed first.
    unlink(mLinkPath.c_str());
    if (symlink(mSlaveName.c_str(), mLinkPath.c_str()) != 0) {
        // Cleared so the destructor does not unlink a path this object never linked.
        mLinkPath.clear();
        return false;
    }
    return true;
}

bool PtyPort::write(const void *data, size_t size)
{
    const char *p = (const char *)data;
    // Every pass counts as a try, partial writes included; a full terminal costs 1 ms a pass, so a
    // blocked write gives up after about a second.
    for (int tries = 0; size > 0 && tries < 1000; tries++) {
        ssize_t n = ::write(mMaster, p, size);
        if (n > 0) {
            p += n;
            size -= (size_t)n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else {
            poll(nullptr, 0, 1);
        }
    }
    return size == 0;
}

std::string PtyPort::read(size_t want, int timeoutMs)
{
    std::string got;
    struct timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (got.size() < want && mMaster >= 0) {
        char buffer[4096];
        size_t chunk = want - got.size() < sizeof buffer ? want - got.size() : sizeof buffer;
        ssize_t n = ::read(mMaster, buffer, chunk);
        if (n > 0) {
            got.append(buffer, (size_t)n);
            continue;
        }
        // The clock is read only after an empty read, so bytes already waiting are collected even
        // with a timeout of 0.
        clock_gettime(CLOCK_MONOTONIC, &now);
        long elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (elapsed >= timeoutMs)
            break;
        // Waits in slices of at most 5 ms, so the timeout is checked again soon.
        struct pollfd p = {mMaster, POLLIN, 0};
        poll(&p, 1, 5);
    }
    return got;
}

bool PtyPort::holdOutput(bool hold)
{
    // A stopped terminal takes no bytes from any writer until restarted.
    return mSlave >= 0 && tcflow(mSlave, hold ? TCOOFF : TCOON) == 0;
}

void PtyPort::closeMaster()
{
    if (mMaster >= 0)
        close(mMaster);
    // Back to -1, so a second call, or the destructor after it, does not close the descriptor
    // twice.
    mMaster = -1;
}

} // namespace support
