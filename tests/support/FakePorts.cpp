/*
 * Creates pseudo-terminals and publishes each slave under a COMn symlink, so a client can open it
 * like a serial port. Both kinds of port go through addPort, which records the master descriptor
 * for the destructor; a garbage port also gets a thread that writes to that master. The threads
 * share one stop flag, and they must end before the masters are closed.
 */
#include "support/FakePorts.h"

#include "support/SimProcess.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pty.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace support {

namespace {

// Garbage that never holds 0x02 or 0x00, so it never starts a STATUS frame
// or the mismatch pattern wherever a reader begins.
void GarbageLoop(int master, int intervalMs, int chunkBytes, std::atomic<bool> *stop)
{
    uint32_t seed = 0xC0FFEEu;
    std::vector<uint8_t> chunk((size_t)chunkBytes);
    while (!stop->load()) {
        struct pollfd p = {master, POLLIN, 0};
        poll(&p, 1, 0);
        // Hang-up means no client holds the slave end, so nothing is written that a later client
        // would find queued.
        bool clientOpen = !(p.revents & POLLHUP);
        if (clientOpen) {
            uint8_t drain[256];
            while (read(master, drain, sizeof drain) > 0) {
            }
            for (uint8_t &b : chunk) {
                seed = seed * 1664525u + 1013904223u;
                // The result stays within 0x10 to 0xEF: a top byte of 0xE5 wraps to 5 and gives
                // 0x15.
                b = (uint8_t)(0x10 + (seed >> 24) % 0xE0);
            }
            ssize_t n = write(master, chunk.data(), chunk.size());
            (void)n;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    }
}

} // namespace

FakePorts::FakePorts(const std::string &portsDir) : mPortsDir(portsDir.empty() ? defaultPortsDir() : portsDir) {}

FakePorts::~FakePorts()
{
    mStop = true;
    for (std::thread &t : mThreads)
        t.join();
    for (Port &p : mPorts) {
        char target[PATH_MAX] = {0};
        // readlink adds no terminator, so the returned length bounds the comparison. A link that
        // now points to another terminal is left alone.
        ssize_t n = readlink(p.link.c_str(), target, sizeof target - 1);
        if (n > 0 && p.pty == std::string(target, (size_t)n))
            unlink(p.link.c_str());
        close(p.master);
    }
}

bool FakePorts::addPort(int com, Port *port)
{
    if (!makeDirs(mPortsDir)) {
        mError = "cannot create " + mPortsDir;
        return false;
    }
    int master = -1, slave = -1;
    char name[PATH_MAX] = {0};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        mError = std::string("openpty: ") + strerror(errno);
        return false;
    }
    struct termios t;
    if (tcgetattr(slave, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
    }
    close(slave);
    // Non-blocking mode lets the drain loop in GarbageLoop end once input runs out; a blocking
    // read would stall the thread and the destructor's join.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    std::string link = mPortsDir + "/COM" + std::to_string(com);
    // symlink fails if the name exists, so a leftover link is removed first.
    unlink(link.c_str());
    if (symlink(name, link.c_str()) != 0) {
        mError = "cannot publish " + link + ": " + strerror(errno);
        close(master);
        return false;
    }
    port->master = master;
    port->link = link;
    port->pty = name;
    mPorts.push_back(*port);
    return true;
}

bool FakePorts::addQuiet(int com)
{
    Port port;
    return addPort(com, &port);
}

bool FakePorts::addGarbage(int com, int intervalMs, int chunkBytes)
{
    Port port;
    if (!addPort(com, &port))
        return false;
    mThreads.emplace_back(GarbageLoop, port.master, intervalMs, chunkBytes, &mStop);
    return true;
}

} // namespace support
