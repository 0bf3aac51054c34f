#include "app/FQorBMain.h"

#include "device/CQorLogCtrl.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QStatusBar>

TMainForm::TMainForm(const QStringList& arguments, QWidget* parent) : QMainWindow(parent)
{
    QApplication::setApplicationDisplayName(LoadStr(10028));
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("-console")) {
            GetLogCtrl().OpenConsole();
            break;
        }
    }
    GetLogCtrl().AddEntry(QStringLiteral("INFO"), QStringLiteral("Program Started\n"), true);

    setWindowTitle(LoadStr(10028));
    setMinimumSize(800, 400);
    resize(1396, 530);
    statusBar();
}

TMainForm::~TMainForm() = default;

bool TMainForm::SetZeroMeasurementNeeded(bool needed)
{
    zeroMeasurementNeeded_ = needed;
    return true;
}

bool TMainForm::SetLastPersonId(int id)
{
    lastPersonId_ = id;
    return true;
}
