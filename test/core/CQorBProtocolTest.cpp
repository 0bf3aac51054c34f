#include "core/CQorBPerformance.h"
#include "core/CQorBPerformanceType.h"
#include "core/CQorBProtocol.h"
#include "core/CQorTestType.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CQorBPerformance makeStep(int number, const QString& name, CQorBPerformanceType* type = nullptr)
{
    CQorBPerformance step;
    step.SetExecuteNumber(number);
    step.SetName(name);
    step.SetPerformanceType(type);
    return step;
}

std::vector<QString> walkNames(CQorBProtocol& protocol)
{
    std::vector<QString> names;
    for (CQorBPerformance* s = protocol.GetFirstPerformance(); s; s = protocol.GetNextPerformance())
        names.push_back(s->GetName());
    return names;
}

CQorBProtocol protocolWithSteps(bool hasBPerfs, CQorBPerformanceType* type)
{
    CQorBProtocol protocol;
    protocol.SetID(7);
    protocol.SetName("Romberg");
    protocol.SetAuthor("QOR");
    protocol.SetDescription("Eyes open, then closed");
    protocol.SetCreated(44123.5);
    protocol.SetSampleFrequency(200);
    protocol.SetMeasureTime(30);
    protocol.SetAverageFactor(4);
    protocol.SetHasBPerfs(hasBPerfs);
    protocol.SetLimitData(true);
    protocol.SetLimitDataBeginning(1000);
    protocol.SetLimitDataEnd(29000);
    protocol.AddPerformance(makeStep(0, "open", type));
    protocol.AddPerformance(makeStep(1, "closed", type));
    return protocol;
}

void expectSameFields(const CQorBProtocol& copy, const CQorBProtocol& source)
{
    EXPECT_EQ(copy.GetID(), source.GetID());
    EXPECT_EQ(copy.GetName(), source.GetName());
    EXPECT_EQ(copy.GetAuthor(), source.GetAuthor());
    EXPECT_EQ(copy.GetDescription(), source.GetDescription());
    EXPECT_EQ(copy.GetCreated(), source.GetCreated());
    EXPECT_EQ(copy.GetSampleFrequency(), source.GetSampleFrequency());
    EXPECT_EQ(copy.GetMeasureTime(), source.GetMeasureTime());
    EXPECT_EQ(copy.GetAverageFactor(), source.GetAverageFactor());
    EXPECT_EQ(copy.GetHasBPerfs(), source.GetHasBPerfs());
    EXPECT_EQ(copy.GetLimitData(), source.GetLimitData());
    EXPECT_EQ(copy.GetLimitDataBeginning(), source.GetLimitDataBeginning());
    EXPECT_EQ(copy.GetLimitDataEnd(), source.GetLimitDataEnd());
}

}  // namespace

TEST(ProtocolRecord, NewProtocolDefaults)
{
    CQorBProtocol protocol;
    EXPECT_EQ(protocol.GetID(), -1);
    EXPECT_TRUE(protocol.GetName().isEmpty());
    EXPECT_EQ(protocol.GetCreated(), 0.0);
    EXPECT_FALSE(protocol.GetHasBPerfs());
    EXPECT_EQ(protocol.GetSampleFrequency(), 0);
    EXPECT_EQ(protocol.GetMeasureTime(), 0);
    EXPECT_EQ(protocol.GetAverageFactor(), 1);
    EXPECT_FALSE(protocol.GetLimitData());
    EXPECT_EQ(protocol.GetLimitDataBeginning(), 0);
    EXPECT_EQ(protocol.GetLimitDataEnd(), 0);
    EXPECT_EQ(protocol.GetPerformanceCount(), 0u);
    EXPECT_EQ(protocol.GetFirstPerformance(), nullptr);
    EXPECT_EQ(protocol.GetNextPerformance(), nullptr);
}

TEST(ProtocolRecord, NewStepAndTypeDefaults)
{
    const CQorBPerformanceType type;
    EXPECT_EQ(type.GetID(), 0);  // unlike the other records, whose new ID is -1
    EXPECT_TRUE(type.GetName().isEmpty());
    EXPECT_TRUE(type.GetInstructions().isEmpty());

    CQorBProtocol protocol;
    const CQorBPerformance step(&protocol);
    EXPECT_EQ(step.GetProtocol(), &protocol);
    EXPECT_EQ(step.GetPerformanceType(), nullptr);
    EXPECT_EQ(step.GetExecuteNumber(), 0);
    EXPECT_TRUE(step.GetName().isEmpty());
    EXPECT_EQ(CQorBPerformance().GetProtocol(), nullptr);
}

struct FrequencyCase {
    int offered;
    bool accepted;
    int stored;  // starting from 100
};

class ProtocolSampleFrequency : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(ProtocolSampleFrequency, AcceptsFiftyToFourHundredOnly)
{
    const FrequencyCase& c = GetParam();
    CQorBProtocol protocol;
    ASSERT_TRUE(protocol.SetSampleFrequency(100));
    EXPECT_EQ(protocol.SetSampleFrequency(c.offered), c.accepted);
    EXPECT_EQ(protocol.GetSampleFrequency(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProtocolSampleFrequency,
                         ::testing::Values(FrequencyCase{49, false, 100}, FrequencyCase{50, true, 50},
                                           FrequencyCase{400, true, 400}, FrequencyCase{401, false, 100},
                                           FrequencyCase{40, false, 100}, FrequencyCase{-200, false, 100},
                                           // A wider integer counts by its low 16 bits.
                                           FrequencyCase{65536 + 200, true, 200},
                                           FrequencyCase{65536 - 200, false, 100}));

struct OrderCase {
    const char* name;
    std::vector<int> added;
    std::vector<QString> walked;
};

class ProtocolStepOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ProtocolStepOrder, StepsAreKeptInExecutionOrderStably)
{
    const OrderCase& c = GetParam();
    CQorBProtocol protocol;
    std::vector<CQorBPerformance*> stored;
    int serial = 0;
    for (int number : c.added)
        stored.push_back(protocol.AddPerformance(makeStep(number, QString("%1.%2").arg(number).arg(serial++))));
    EXPECT_EQ(walkNames(protocol), c.walked);
    // Every returned pointer still designates its step, linked to the protocol.
    serial = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i]->GetName(), QString("%1.%2").arg(c.added[i]).arg(serial++));
        EXPECT_EQ(stored[i]->GetProtocol(), &protocol);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolStepOrder,
    ::testing::Values(OrderCase{"Shuffled", {2, 0, 1}, {"0.1", "1.2", "2.0"}},
                      OrderCase{"EqualNumbersKeepOrderOfAdding", {1, 0, 1, 1}, {"0.1", "1.0", "1.2", "1.3"}},
                      OrderCase{"Negative", {0, -1}, {"-1.1", "0.0"}},
                      OrderCase{"Descending", {3, 2, 1, 0}, {"0.3", "1.2", "2.1", "3.0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProtocolRecord, AddPerformanceStoresACopyLinkedToTheProtocol)
{
    CQorBProtocol protocol;
    CQorBProtocol other;
    CQorBPerformance step(&other);
    step.SetName("lean");
    CQorBPerformance* stored = protocol.AddPerformance(step);
    EXPECT_NE(stored, &step);
    EXPECT_EQ(stored->GetProtocol(), &protocol);
    EXPECT_EQ(step.GetProtocol(), &other);
    EXPECT_FALSE(protocol.GetHasBPerfs());  // adding does not touch the flag
}

TEST(ProtocolRecord, WalkAfterTheEndKeepsReturningNull)
{
    CQorBProtocol protocol;
    protocol.AddPerformance(makeStep(0, "a"));
    EXPECT_NE(protocol.GetFirstPerformance(), nullptr);
    EXPECT_EQ(protocol.GetNextPerformance(), nullptr);
    EXPECT_EQ(protocol.GetNextPerformance(), nullptr);
}

TEST(ProtocolRecord, AddingDuringAWalkGoesOnFromTheCursorStep)
{
    CQorBProtocol protocol;
    protocol.AddPerformance(makeStep(0, "a"));
    protocol.AddPerformance(makeStep(2, "c"));
    EXPECT_EQ(protocol.GetFirstPerformance()->GetName(), "a");  // cursor names "c"
    protocol.AddPerformance(makeStep(3, "d"));                    // sorts after the cursor
    protocol.AddPerformance(makeStep(1, "b"));                    // sorts before it: skipped
    std::vector<QString> rest;
    for (CQorBPerformance* s = protocol.GetNextPerformance(); s; s = protocol.GetNextPerformance())
        rest.push_back(s->GetName());
    EXPECT_EQ(rest, (std::vector<QString>{"c", "d"}));
}

TEST(ProtocolRecord, CopyWithoutHasBPerfsTakesNoSteps)
{
    CQorBPerformanceType type;
    CQorBProtocol source = protocolWithSteps(false, &type);
    const CQorBProtocol copy(source);
    expectSameFields(copy, source);
    EXPECT_EQ(copy.GetPerformanceCount(), 0u);
}

TEST(ProtocolRecord, CopyWithHasBPerfsTakesStepsLinkedToTheCopy)
{
    CQorBPerformanceType type;
    CQorBProtocol source = protocolWithSteps(true, &type);
    CQorBProtocol copy(source);
    expectSameFields(copy, source);
    EXPECT_EQ(walkNames(copy), (std::vector<QString>{"open", "closed"}));
    for (CQorBPerformance* s = copy.GetFirstPerformance(); s; s = copy.GetNextPerformance()) {
        EXPECT_EQ(s->GetProtocol(), &copy);
        EXPECT_EQ(s->GetPerformanceType(), &type);
    }
    // The copy owns its own steps.
    copy.GetFirstPerformance()->SetName("changed");
    EXPECT_EQ(source.GetFirstPerformance()->GetName(), "open");
}

TEST(ProtocolRecord, AssignmentCopiesStepsWhateverHasBPerfsSays)
{
    CQorBPerformanceType type;
    CQorBProtocol source = protocolWithSteps(false, &type);
    CQorBProtocol target;
    target.AddPerformance(makeStep(5, "old"));
    target.GetFirstPerformance();

    target = source;
    expectSameFields(target, source);
    EXPECT_EQ(target.GetNextPerformance(), nullptr);  // a walk starts again with GetFirstPerformance
    EXPECT_EQ(walkNames(target), (std::vector<QString>{"open", "closed"}));
    for (CQorBPerformance* s = target.GetFirstPerformance(); s; s = target.GetNextPerformance())
        EXPECT_EQ(s->GetProtocol(), &target);

    target = target;  // self-assignment keeps everything
    EXPECT_EQ(target.GetPerformanceCount(), 2u);
}

TEST(ProtocolRecord, ClearPerformancesEmptiesTheList)
{
    CQorBProtocol protocol;
    protocol.AddPerformance(makeStep(0, "a"));
    protocol.AddPerformance(makeStep(1, "b"));
    protocol.GetFirstPerformance();
    protocol.ClearPerformances();
    EXPECT_EQ(protocol.GetNextPerformance(), nullptr);
    EXPECT_EQ(protocol.GetFirstPerformance(), nullptr);
    protocol.AddPerformance(makeStep(0, "c"));
    EXPECT_EQ(walkNames(protocol), (std::vector<QString>{"c"}));
}

TEST(ProtocolRecord, TextSettersStoreTheirTextAndNullGivesEmpty)
{
    CQorBProtocol protocol;
    protocol.SetDescription("d");
    protocol.SetDescription(QString());
    EXPECT_TRUE(protocol.GetDescription().isEmpty());

    CQorBPerformanceType type;
    type.SetID(4);
    type.SetName("EYES OPEN");
    type.SetInstructions("Look ahead");
    const CQorBPerformanceType copy(type);
    EXPECT_EQ(copy.GetID(), 4);
    EXPECT_EQ(copy.GetName(), "EYES OPEN");
    EXPECT_EQ(copy.GetInstructions(), "Look ahead");

    CQorBPerformance step;
    step.SetInstructions("x");
    step.SetInstructions(QString());
    EXPECT_TRUE(step.GetInstructions().isEmpty());
}
