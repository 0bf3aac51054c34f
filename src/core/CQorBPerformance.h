#pragma once

#include <QString>

class CQorBProtocol;
class CQorBPerformanceType;

// One step of a protocol. Both links are plain pointers that the step does not own: the protocol
// holds the step, and the performance type lives in the data manager's type cache.
class CQorBPerformance {
public:
    CQorBPerformance() = default;
    explicit CQorBPerformance(CQorBProtocol* protocol) : protocol_(protocol) {}
    // Copies every field; the copy names the same protocol and the same type.
    CQorBPerformance(const CQorBPerformance&) = default;
    CQorBPerformance& operator=(const CQorBPerformance&) = default;
    ~CQorBPerformance() = default;

    bool SetProtocol(CQorBProtocol* protocol);
    bool SetPerformanceType(CQorBPerformanceType* type);
    // A stored step is not reordered until the protocol's next AddPerformance.
    bool SetExecuteNumber(int number);
    bool SetName(const QString& text);
    bool SetInstructions(const QString& text);

    CQorBProtocol* GetProtocol() const { return protocol_; }
    CQorBPerformanceType* GetPerformanceType() const { return performanceType_; }
    int GetExecuteNumber() const { return executeNumber_; }
    const QString& GetName() const { return name_; }
    const QString& GetInstructions() const { return instructions_; }

private:
    CQorBProtocol* protocol_ = nullptr;
    CQorBPerformanceType* performanceType_ = nullptr;
    int executeNumber_ = 0;
    QString name_;
    QString instructions_;
};
