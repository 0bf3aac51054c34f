#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary folder for one test, removed afterwards; also the settings folder ($BALANCE_HOME)
// while it lives when asked to.
class TempDir {
public:
    explicit TempDir(bool asSettingsFolder = false);
    ~TempDir();

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    bool setHome_;
    QByteArray previousHome_;
};
