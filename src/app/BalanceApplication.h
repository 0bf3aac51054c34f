#pragma once

#include <QApplication>

// The application object: shows an exception that escapes an event handler instead of ending
// the program.
class BalanceApplication final : public QApplication {
public:
    BalanceApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows an escaped exception the way the application object does.
void ShowException(const std::exception* error);
