#pragma once

#include <QMainWindow>
#include <QStringList>

// The program's main window.
class TMainForm final : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(const QStringList& arguments, QWidget* parent = nullptr);
    ~TMainForm() override;

    bool SetZeroMeasurementNeeded(bool needed);
    bool SetLastPersonId(int id);
    bool IsZeroMeasurementNeeded() const { return zeroMeasurementNeeded_; }
    int LastPersonId() const { return lastPersonId_; }

private:
    bool zeroMeasurementNeeded_ = true;
    int lastPersonId_ = -1;
};
