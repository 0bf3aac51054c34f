#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppFolders {

QString settingsFolder()
{
    const QString home = qEnvironmentVariable("BALANCE_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir::cleanPath(documents + "/QOR Labs/Balance");
}

QString commonDocumentsFolder()
{
    const QStringList candidates = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isDir() && info.isWritable())
            return QDir::cleanPath(candidate + "/QOR Labs");
    }
    return QString();
}

QString programDataFolder()
{
    const QString configured = qEnvironmentVariable("BALANCE_DATA_DIR");
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    const QString programDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                            : QDir::currentPath();
    const QString beside = programDir + "/data";
    if (QFileInfo(beside).isDir())
        return QDir::cleanPath(beside);
    return QDir::cleanPath(programDir + "/../share/balance");
}

QString runtimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

}  // namespace AppFolders
