#include "app/BalanceApplication.h"
#include "app/BalanceEntry.h"
#include "app/QtPrompts.h"
#include "device/CQorLogCtrl.h"
#include "device/CQorPlatform.h"
#include "platform/AppFolders.h"
#include "platform/SingleInstanceLock.h"

#include <memory>

int main(int argc, char** argv)
{
    BalanceApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(BALANCE_VERSION));
    SetPrompts(std::make_unique<QtPrompts>());
    if (QCoreApplication::arguments().contains(QStringLiteral("--simulated-platform")))
        UseSimulatedPlatform();
    SingleInstanceLock lock(AppFolders::runtimeFolder());
    const int code = RunBalance(app, lock, QCoreApplication::arguments());
    DestroyLogCtrl();  // writes "communication.log"
    return code;
}
