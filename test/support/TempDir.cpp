#include "support/TempDir.h"

#include <gtest/gtest.h>

TempDir::TempDir(bool asSettingsFolder) : setHome_(asSettingsFolder)
{
    if (!dir_.isValid())
        ADD_FAILURE() << "cannot create a temporary folder";
    if (setHome_) {
        previousHome_ = qgetenv("BALANCE_HOME");
        qputenv("BALANCE_HOME", dir_.path().toUtf8());
    }
}

TempDir::~TempDir()
{
    if (setHome_) {
        if (previousHome_.isEmpty())
            qunsetenv("BALANCE_HOME");
        else
            qputenv("BALANCE_HOME", previousHome_);
    }
}
