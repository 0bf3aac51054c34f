#include "app/BalanceApplication.h"

#include "platform/Prompts.h"

#include <exception>

BalanceApplication::BalanceApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool BalanceApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(&error);
    } catch (...) {
        ShowException(nullptr);
    }
    return false;
}

void ShowException(const std::exception* error)
{
    GetPrompts().error(error ? QString::fromLocal8Bit(error->what()) : QString());
}
