#pragma once

#include "core/CQorBProtocol.h"
#include "core/CQorNormativeGroup.h"
#include "core/CQorPerson.h"
#include "core/CQorTestStub.h"

#include <QString>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

class CQorBPerformanceType;
class CQorBDataManager;
class CQorGroup;
class CQorNormativeManager;
class CQorNormativeType;

// The comparison population of one chosen group or normative type, copied on the main thread before
// the comparison thread starts. The thread reads only these copies and the database through its own
// connection, so nothing it does depends on the caches, cursors or transactions of the main thread,
// which may go on changing them.

// A protocol as the comparison sees it: a copy of its values, and the performance type of each step
// (the type's address serves only to tell types apart; its name is copied).
struct ComparisonProtocol {
    struct Step {
        const CQorBPerformanceType* Type = nullptr;
        QString TypeName;
    };
    CQorBProtocol Protocol;
    // Empty for a protocol without steps.
    std::vector<Step> Steps;

    static std::unique_ptr<ComparisonProtocol> Snapshot(const CQorBProtocol& protocol);
};

// A stored test header whose person and protocol links name the copies of the snapshot.
struct ComparisonTest {
    CQorTestStub<CQorBProtocol> Header;
    // The comparison reads this copy only; each of its threads pairs a test's performances with
    // the steps on a protocol copy of its own.
    ComparisonProtocol* Protocol = nullptr;
};

struct ComparisonPerson {
    CQorPerson Person;
    std::vector<ComparisonTest> Tests;
};

class ComparisonGroup {
public:
    // The stored test headers of a person, as the data manager lists them.
    using TestsOfPerson = std::function<std::vector<CQorTestStub<CQorBProtocol>>(const CQorPerson*)>;

    ComparisonGroup() = default;
    ComparisonGroup(ComparisonGroup&&) = default;
    ComparisonGroup& operator=(ComparisonGroup&&) = default;

    // Copies the group's persons with their tests and the tests' protocols.
    static ComparisonGroup Snapshot(const CQorGroup& group, const TestsOfPerson& testsOfPerson);
    // The same with the test headers that `manager` keeps of the persons of its cached `group`.
    static ComparisonGroup Snapshot(const CQorGroup& group, const CQorBDataManager& manager);

    // Adds a copy of `person` with copies of `tests`; the tests' protocols are copied once per group.
    ComparisonPerson& AddPerson(const CQorPerson& person, const std::vector<CQorTestStub<CQorBProtocol>>& tests);

    const std::list<ComparisonPerson>& GetPersons() const { return persons_; }

private:
    ComparisonProtocol* ProtocolCopy(const CQorBProtocol* protocol);

    // Lists and maps of nodes: the headers point at persons and protocols that never move.
    std::list<ComparisonPerson> persons_;
    std::map<const CQorBProtocol*, std::unique_ptr<ComparisonProtocol>> protocols_;
};

// The normative groups of one normative type, copied with their persons and performances.
struct ComparisonNormativeType {
    std::list<CQorNormativeGroup> Groups;

    // Walks the manager's groups (on the main thread) and copies those of `type`.
    static ComparisonNormativeType Snapshot(const CQorNormativeType* type, CQorNormativeManager& manager);
};
