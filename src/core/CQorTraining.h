#pragma once

#include "core/QorTypes.h"

#include <QString>
#include <cstdint>
#include <vector>

class CQorPerson;

// One game played and saved (a row of table BalanceTrainings): who played, when, which game with
// which speed and settings, for how long, the score and the series the game recorded. The person
// link is not owned.
//
// Settings is a run of "key=value/" entries with nothing between them and no escaping; a record
// that no game has filled holds "0".
class CQorTraining {
public:
    explicit CQorTraining(CQorPerson* person = nullptr) : person_(person) {}
    // Copies every field; both records name the same person.
    CQorTraining(const CQorTraining&) = default;
    CQorTraining& operator=(const CQorTraining&) = default;
    ~CQorTraining() = default;

    // The score; the table keeps its integer part, cut toward zero.
    void SetResult(double value) { result_ = value; }
    void SetType(const QString& text) { type_ = text; }
    void SetSpeed(const QString& text) { speed_ = text; }
    void SetDuration(int seconds) { duration_ = seconds; }
    void SetSettings(const QString& text) { settings_ = text; }
    void SetData(std::vector<std::int32_t> values);
    bool SetID(int id);
    bool SetTrainingName(const QString& text);
    bool SetCreated(const TDateTime& value);
    bool SetSupervisor(const QString& text);
    bool SetTrainingInfo(const QString& text);
    bool SetPerson(CQorPerson* person);

    double GetResult() const { return result_; }
    const QString& GetType() const { return type_; }
    const QString& GetSpeed() const { return speed_; }
    int GetDuration() const { return duration_; }
    const QString& GetSettings() const { return settings_; }
    const std::vector<std::int32_t>& GetData() const { return data_; }
    // -1 while not stored.
    int GetID() const { return id_; }
    const QString& GetTrainingName() const { return trainingName_; }
    TDateTime GetCreated() const { return created_; }
    const QString& GetSupervisor() const { return supervisor_; }
    const QString& GetTrainingInfo() const { return trainingInfo_; }
    CQorPerson* GetPerson() const { return person_; }

    // The value stored for `key` in Settings: found as the first plain, case-sensitive occurrence
    // of the key anywhere in the text (inside a longer key or a value too), read from the "=" after
    // it (or from the key itself when no "=" follows) up to the next "/". Empty when the key is
    // empty or not found, or when no "/" closes the value. Characters outside the 8-bit code page
    // read as "?", as they would after a round trip through that code page.
    QString GetSettingValue(const QString& key) const;

private:
    double result_ = 0.0;
    QString type_;
    QString speed_;
    int duration_ = 0;
    QString settings_ = QStringLiteral("0");
    std::vector<std::int32_t> data_;
    int id_ = -1;
    QString trainingName_;
    TDateTime created_ = 0.0;
    QString supervisor_;
    QString trainingInfo_;
    CQorPerson* person_ = nullptr;
};
