#include "tests/ComparisonPopulation.h"

#include "core/CQorBPerformanceType.h"
#include "core/CQorGroup.h"
#include "database/CQorNormativeManager.h"
#include "database/mappers/CQorBDataManager.h"

std::unique_ptr<ComparisonProtocol> ComparisonProtocol::Snapshot(const CQorBProtocol& protocol)
{
    auto copy = std::make_unique<ComparisonProtocol>();
    copy->Protocol = protocol;
    if (!protocol.GetHasBPerfs())
        return copy;
    for (const CQorBPerformance& step : protocol.GetPerformances()) {
        const CQorBPerformanceType* type = step.GetPerformanceType();
        copy->Steps.push_back({type, type ? type->GetName() : QString()});
    }
    return copy;
}

ComparisonGroup ComparisonGroup::Snapshot(const CQorGroup& group, const TestsOfPerson& testsOfPerson)
{
    ComparisonGroup snapshot;
    for (const CQorPerson& person : group.GetPersons())
        snapshot.AddPerson(person, testsOfPerson ? testsOfPerson(&person) : std::vector<CQorTestStub<CQorBProtocol>>{});
    return snapshot;
}

ComparisonGroup ComparisonGroup::Snapshot(const CQorGroup& group, const CQorBDataManager& manager)
{
    return Snapshot(group, [&manager](const CQorPerson* person) { return manager.SnapshotTestsOfPerson(person); });
}

ComparisonPerson& ComparisonGroup::AddPerson(const CQorPerson& person,
                                             const std::vector<CQorTestStub<CQorBProtocol>>& tests)
{
    ComparisonPerson& copy = persons_.emplace_back();
    copy.Person = person;
    copy.Tests.reserve(tests.size());
    for (const CQorTestStub<CQorBProtocol>& header : tests) {
        ComparisonTest& test = copy.Tests.emplace_back();
        test.Header = header;
        test.Protocol = ProtocolCopy(header.GetProtocol());
        test.Header.SetProtocol(test.Protocol ? &test.Protocol->Protocol : nullptr);
        test.Header.SetPerson(&copy.Person);
    }
    return copy;
}

ComparisonProtocol* ComparisonGroup::ProtocolCopy(const CQorBProtocol* protocol)
{
    if (!protocol)
        return nullptr;
    std::unique_ptr<ComparisonProtocol>& copy = protocols_[protocol];
    if (!copy)
        copy = ComparisonProtocol::Snapshot(*protocol);
    return copy.get();
}

ComparisonNormativeType ComparisonNormativeType::Snapshot(const CQorNormativeType* type,
                                                          CQorNormativeManager& manager)
{
    ComparisonNormativeType snapshot;
    for (CQorNormativeGroup* group = manager.FirstGroup(); group; group = manager.NextGroup()) {
        if (type && group->GetType() == type)
            snapshot.Groups.push_back(*group);
    }
    return snapshot;
}
