// Shared by the targets that read the program's files: a private per-user
// folder for the run (in /dev/shm when there is one, so the saves' syncs cost
// nothing), whose log file is /dev/null so that millions of inputs leave no
// trace, removed again when the run ends.
#ifndef ORVFMD_FUZZFILES_H
#define ORVFMD_FUZZFILES_H

#include "operation/AppSettings.h"
#include "operation/FolderKit.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fuzzfiles {

inline void Fail(const char *what)
{
    fprintf(stderr, "file reader: %s\n", what);
    abort();
}

inline std::string &Root()
{
    static std::string root;
    return root;
}

inline void RemoveRoot()
{
    std::error_code ec;
    if (!Root().empty())
        std::filesystem::remove_all(Root(), ec);
}

// The per-user folder, made on the first call.
inline const std::string &Folder()
{
    static std::string folder;
    if (!folder.empty())
        return folder;
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/orvfmd-fuzz-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        Fail("no temporary folder");
    Root() = name.data();
    atexit(RemoveRoot);
    setenv("XDG_DATA_HOME", Root().c_str(), 1);
    FOLDERKIT_Init();
    APPSETTINGS_Init();
    folder = APPSETTINGS_GetLocalAppDataPath();
    if (folder.empty())
        Fail("no per-user folder");
    std::string log = folder + "/logfile.txt";
    unlink(log.c_str());
    if (symlink("/dev/null", log.c_str()) != 0)
        Fail("cannot silence the log");
    return folder;
}

inline std::string File(const char *name)
{
    return Folder() + "/" + name;
}

inline void Write(const std::string &path, const uint8_t *data, size_t size)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f || (size && fwrite(data, 1, size, f) != size) || fclose(f) != 0)
        Fail("cannot write the input file");
}

inline std::vector<uint8_t> Read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fixed-width text field of a record read from a file must end inside
// its width and be zero after its end.
inline bool CleanField(const char *field, size_t width)
{
    size_t n = strnlen(field, width);
    if (n >= width)
        return false;
    for (size_t i = n; i < width; i++)
        if (field[i])
            return false;
    return true;
}

} // namespace fuzzfiles

#endif
