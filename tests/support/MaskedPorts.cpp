/*
 * The constructor plants the dangling links and remembers the paths it made; the destructor
 * removes those that still point at the marker target.
 */
#include "support/MaskedPorts.h"

#include <sys/stat.h>
#include <unistd.h>

namespace support {

MaskedPorts::MaskedPorts(const std::string &portsDir)
{
    for (int n = 3; n <= 99; n++) {
        std::string path = portsDir + "/COM" + std::to_string(n);
        struct stat st;
        // lstat does not follow links, so an entry whose target is missing still counts as taken.
        if (lstat(path.c_str(), &st) != 0 && symlink("/nonexistent/orvfmd-no-port", path.c_str()) == 0)
            mMasks.push_back(path);
    }
}

MaskedPorts::~MaskedPorts()
{
    for (const std::string &path : mMasks) {
        char target[64];
        ssize_t n = readlink(path.c_str(), target, sizeof(target) - 1);
        // Only our own link: a port published meanwhile stays.
        if (n > 0 && std::string(target, (size_t)n) == "/nonexistent/orvfmd-no-port")
            unlink(path.c_str());
    }
}

} // namespace support
