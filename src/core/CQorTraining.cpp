#include "core/CQorTraining.h"

#include "platform/Windows1252.h"

#include <utility>

void CQorTraining::SetData(std::vector<std::int32_t> values)
{
    data_ = std::move(values);
}

bool CQorTraining::SetID(int id)
{
    id_ = id;
    return true;
}

bool CQorTraining::SetTrainingName(const QString& text)
{
    trainingName_ = text;
    return true;
}

bool CQorTraining::SetCreated(const TDateTime& value)
{
    created_ = value;
    return true;
}

bool CQorTraining::SetSupervisor(const QString& text)
{
    supervisor_ = text;
    return true;
}

bool CQorTraining::SetTrainingInfo(const QString& text)
{
    trainingInfo_ = text;
    return true;
}

bool CQorTraining::SetPerson(CQorPerson* person)
{
    person_ = person;
    return true;
}

QString CQorTraining::GetSettingValue(const QString& key) const
{
    if (key.isEmpty())
        return QString();
    const QString working = Windows1252::decode(Windows1252::encode(settings_));
    const qsizetype keyAt = working.indexOf(key, 0, Qt::CaseSensitive);
    if (keyAt < 0)
        return QString();
    QString rest = working.mid(keyAt);
    const qsizetype equalsAt = rest.indexOf(QLatin1Char('='));
    if (equalsAt >= 0)
        rest = rest.mid(equalsAt + 1);
    const qsizetype slashAt = rest.indexOf(QLatin1Char('/'));
    if (slashAt < 0)
        return QString();
    return rest.left(slashAt);
}
