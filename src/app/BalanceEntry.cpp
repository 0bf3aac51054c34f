#include "app/BalanceEntry.h"

#include "app/BalanceApplication.h"
#include "app/FQorBMain.h"
#include "device/CQorLogCtrl.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/Prompts.h"
#include "platform/SingleInstanceLock.h"

#include <QApplication>
#include <exception>
#include <memory>

int RunBalance(QApplication& app, SingleInstanceLock& lock, const QStringList& arguments,
               const std::function<void(TMainForm&)>& started)
{
    if (!lock.acquire()) {
        GetPrompts().message(10569);
        return 1;
    }
    auto& dispatcher = MainThreadDispatcher::instance();
    dispatcher.attachToEventLoop(&app);
    try {
        auto form = std::make_unique<TMainForm>(arguments);
        form->show();
        if (started)
            started(*form);
        QApplication::exec();
    } catch (const std::exception& error) {
        ShowException(&error);
    } catch (...) {
        ShowException(nullptr);
    }
    dispatcher.attachToEventLoop(nullptr);
    lock.release();
    return 0;
}
