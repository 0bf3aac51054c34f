#pragma once

#include <QStringList>
#include <functional>

class QApplication;
class SingleInstanceLock;
class TMainForm;

// The program's run: one instance per user, the main window, the event loop, escaped exceptions
// shown to the user. Returns the exit code: 1 when another instance runs, else 0.
// `started` (tests) is called once the main window is shown.
int RunBalance(QApplication& app, SingleInstanceLock& lock, const QStringList& arguments,
               const std::function<void(TMainForm&)>& started = {});
