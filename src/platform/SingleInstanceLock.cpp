#include "platform/SingleInstanceLock.h"

#include <QDir>

SingleInstanceLock::SingleInstanceLock(const QString& folder)
    : file_(QDir(folder).filePath(QString::fromLatin1(kName)))
{
    file_.setStaleLockTime(0);  // only a lock whose process is gone counts as stale
}

SingleInstanceLock::~SingleInstanceLock()
{
    release();
}

bool SingleInstanceLock::acquire()
{
    if (!held_)
        held_ = file_.tryLock(0);
    return held_;
}

void SingleInstanceLock::release()
{
    if (held_) {
        file_.unlock();
        held_ = false;
    }
}
