#include "support/UserFolderSandbox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace support {

UserFolderSandbox::UserFolderSandbox()
{
    const char *previous = std::getenv("XDG_DATA_HOME");
    mHadPrevious = previous != nullptr;
    if (previous)
        mPrevious = previous;
    std::string pattern = (fs::temp_directory_path() / "orvfmd-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    mRoot = buffer.data();
    mDataHome = mRoot + "/share";
    setenv("XDG_DATA_HOME", mDataHome.c_str(), 1);
}

UserFolderSandbox::~UserFolderSandbox()
{
    if (mHadPrevious)
        setenv("XDG_DATA_HOME", mPrevious.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    fs::remove_all(mRoot, ec);
}

void UserFolderSandbox::setDataHome(const std::string &path)
{
    mDataHome = path;
    setenv("XDG_DATA_HOME", path.c_str(), 1);
}

std::vector<uint8_t> readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string readText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), (std::streamsize)bytes.size());
}

bool fileExists(const std::string &path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

} // namespace support
