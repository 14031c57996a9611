/*
 * Swaps the XDG_DATA_HOME environment variable for a fresh mkdtemp folder while the object lives,
 * and gives tests small whole-file helpers. The variable belongs to the whole process, so
 * sandboxes that overlap must end in reverse order for the first value to come back.
 */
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
    // Kept apart from the text, because an unset variable and an empty one are restored
    // differently.
    mHadPrevious = previous != nullptr;
    if (previous)
        mPrevious = previous;
    std::string pattern = (fs::temp_directory_path() / "orvfmd-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy.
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
    // With an error code, a failed removal is not thrown out of the destructor. mRoot goes even if
    // setDataHome has pointed the variable elsewhere.
    std::error_code ec;
    fs::remove_all(mRoot, ec);
}

void UserFolderSandbox::setDataHome(const std::string &path)
{
    mDataHome = path;
    setenv("XDG_DATA_HOME", path.c_str(), 1);
}

// In one read of the whole file: byte-wise iterators take seconds over a
// survey of thousands of tests in a debug build.
std::vector<uint8_t> readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    // Opened at the end, so the position is the size. A missing file and an empty one both give an
    // empty vector.
    std::streamoff size = in.tellg();
    if (size <= 0)
        return {};
    std::vector<uint8_t> bytes((size_t)size);
    in.seekg(0);
    in.read((char *)bytes.data(), size);
    bytes.resize((size_t)in.gcount());
    return bytes;
}

std::string readText(const std::string &path)
{
    std::vector<uint8_t> bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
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
