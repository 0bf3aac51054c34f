#pragma once

#include <QString>

// One classification of normative groups; the comparison is made against the groups of the types
// the user chooses.
class CQorNormativeType {
public:
    CQorNormativeType() = default;
    CQorNormativeType(const CQorNormativeType&) = default;
    CQorNormativeType& operator=(const CQorNormativeType&) = default;
    ~CQorNormativeType() = default;

    bool SetID(int id);
    bool SetName(const QString& text);
    bool SetInformation(const QString& text);

    // -1 while not stored.
    int GetID() const { return id_; }
    const QString& GetName() const { return name_; }
    const QString& GetInformation() const { return information_; }

private:
    int id_ = -1;
    QString name_;
    QString information_;
};
