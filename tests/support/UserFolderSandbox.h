// Points the local application data folder (XDG_DATA_HOME) at a fresh
// temporary folder for one test and puts the previous value back afterwards.
#ifndef ORVFMD_USERFOLDERSANDBOX_H
#define ORVFMD_USERFOLDERSANDBOX_H

#include <string>
#include <vector>
#include <stdint.h>

namespace support {

class UserFolderSandbox {
public:
    UserFolderSandbox();
    ~UserFolderSandbox();
    UserFolderSandbox(const UserFolderSandbox &) = delete;
    UserFolderSandbox &operator=(const UserFolderSandbox &) = delete;

    // The temporary data home and the per-user folder inside it.
    const std::string &dataHome() const { return mDataHome; }
    std::string perUserFolder() const { return mDataHome + "/Orvane Q3-FMD"; }
    std::string file(const std::string &name) const { return perUserFolder() + "/" + name; }
    // Re-points XDG_DATA_HOME (for example at a path that is too long).
    void setDataHome(const std::string &path);

private:
    std::string mRoot;
    std::string mDataHome;
    std::string mPrevious;
    bool mHadPrevious;
};

std::vector<uint8_t> readFile(const std::string &path);
std::string readText(const std::string &path);
void writeFile(const std::string &path, const std::vector<uint8_t> &bytes);
bool fileExists(const std::string &path);

} // namespace support

#endif
