/*
 * Looks up a standard writable folder through Qt and hands it to the caller as terminated UTF-8;
 * both folder calls share one helper, which writes the output only once the whole path is known to
 * fit.
 */
#include "platform/folderkit/UserFolders.h"

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <cstring>

static int copyFolder(QStandardPaths::StandardLocation location, char *out, size_t size)
{
    if (out == nullptr || size == 0)
        return 1;
    QString folder = QStandardPaths::writableLocation(location);
    if (folder.isEmpty())
        return 1;
    // The size test keeps a bare root "/" from being cut to nothing.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    QByteArray bytes = QDir::toNativeSeparators(folder).toUtf8();
    // The extra byte is the terminator: a 10-byte path needs a size of at least 11.
    if ((size_t)bytes.size() + 1 > size)
        return 1;
    std::memcpy(out, bytes.constData(), (size_t)bytes.size());
    out[bytes.size()] = '\0';
    return 0;
}

int USERFOLDERS_GetLocalAppDataFolder(char *out, size_t size)
{
    return copyFolder(QStandardPaths::GenericDataLocation, out, size);
}

int USERFOLDERS_GetDocumentsFolder(char *out, size_t size)
{
    return copyFolder(QStandardPaths::DocumentsLocation, out, size);
}

char USERFOLDERS_Separator(void)
{
    return QDir::separator().toLatin1();
}
