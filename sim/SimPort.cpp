/*
 * Creates a pseudo-terminal, publishes its client side under a COM link and hands out the master
 * descriptor. SIMPORT_Open fills the file's three globals only once every step has succeeded, so a
 * failed call leaves them as they were. SIMPORT_Close and the accessors work from these globals,
 * and the paths are meaningful only after a successful open.
 */
#include "sim/SimPort.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <pty.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

int gMaster = -1;
std::string gPty;
std::string gLink;

bool MakeDirs(const std::string &path, std::string *error)
{
    std::string partial;
    // Searching from pos + 1 steps over a leading slash: "/a/b" creates "/a", then "/a/b". EEXIST
    // also covers a plain file of that name, which the stat after the loop catches.
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty())
            continue;
        if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            *error = "cannot create " + partial + ": " + strerror(errno);
            return false;
        }
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = path + " is not a folder";
        return false;
    }
    return true;
}

} // namespace

bool SIMPORT_Open(const std::string &folder, int com, std::string *error)
{
    if (!MakeDirs(folder, error))
        return false;
    // An absolute folder, so that the link is found again at exit.
    char absolute[PATH_MAX];
    std::string portsDir = realpath(folder.c_str(), absolute) ? absolute : folder;
    int master = -1, slave = -1;
    char name[PATH_MAX] = {0};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        *error = std::string("openpty: ") + strerror(errno);
        return false;
    }
    // Raw 8N1 on the client's side, so that nothing is echoed or translated
    // before the client sets its own mode.
    struct termios t;
    if (tcgetattr(slave, &t) == 0) {
        cfmakeraw(&t);
        cfsetispeed(&t, B115200);
        cfsetospeed(&t, B115200);
        tcsetattr(slave, TCSANOW, &t);
    }
    // The terminal keeps these settings while the master is open. Holding the slave open would
    // look like a connected client and hide the hang-up.
    close(slave);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(master, F_SETFD, FD_CLOEXEC);

    std::string link = portsDir + "/COM" + std::to_string(com);
    struct stat st;
    if (lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        *error = link + " exists and is not a link";
        close(master);
        return false;
    }
    // Replace a stale link in one step.
    std::string temp = portsDir + "/.COM" + std::to_string(com) + "." + std::to_string(getpid());
    unlink(temp.c_str());
    // The rename swaps the link atomically, so a client never finds the name missing. The message
    // is built before the cleanup calls can change errno.
    if (symlink(name, temp.c_str()) != 0 || rename(temp.c_str(), link.c_str()) != 0) {
        *error = "cannot publish " + link + ": " + strerror(errno);
        unlink(temp.c_str());
        close(master);
        return false;
    }
    gMaster = master;
    gPty = name;
    gLink = link;
    return true;
}

void SIMPORT_Close()
{
    if (!gLink.empty()) {
        char target[PATH_MAX] = {0};
        // readlink adds no terminator, so its returned length delimits the target.
        ssize_t n = readlink(gLink.c_str(), target, sizeof target - 1);
        if (n > 0 && gPty == std::string(target, (size_t)n))
            unlink(gLink.c_str());
        gLink.clear();
    }
    if (gMaster >= 0) {
        close(gMaster);
        gMaster = -1;
    }
}

void SIMPORT_DiscardUnread()
{
    int fd = open(gPty.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    // Flushing input on the client side drops what the master wrote and nobody read.
    tcflush(fd, TCIFLUSH);
    close(fd);
}

int SIMPORT_Fd()
{
    return gMaster;
}

const std::string &SIMPORT_PtyPath()
{
    return gPty;
}

const std::string &SIMPORT_LinkPath()
{
    return gLink;
}
