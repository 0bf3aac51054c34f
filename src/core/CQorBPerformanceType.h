#pragma once

#include <QString>

// A reusable kind of performance (name and default instructions) that protocol steps refer to.
// Unlike the other records, a new one has ID 0.
class CQorBPerformanceType {
public:
    CQorBPerformanceType() = default;
    CQorBPerformanceType(const CQorBPerformanceType&) = default;
    CQorBPerformanceType& operator=(const CQorBPerformanceType&) = default;
    ~CQorBPerformanceType() = default;

    bool SetID(int id);
    bool SetName(const QString& text);
    bool SetInstructions(const QString& text);

    int GetID() const { return id_; }
    const QString& GetName() const { return name_; }
    const QString& GetInstructions() const { return instructions_; }

private:
    int id_ = 0;
    QString name_;
    QString instructions_;
};
