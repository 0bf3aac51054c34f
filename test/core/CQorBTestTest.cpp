#include "core/CQorBPerformance.h"
#include "core/CQorBProtocol.h"
#include "core/CQorBResult.h"
#include "core/CQorBTest.h"
#include "core/CQorBTestPerformance.h"
#include "core/CQorGroup.h"
#include "core/CQorPerson.h"
#include "core/CQorTestStub.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using TestStub = CQorTestStub<CQorBProtocol>;

CQorPerson makePerson(int id)
{
    CQorPerson person;
    person.SetID(id);
    return person;
}

void fillHeader(TestStub& stub, CQorPerson* person, CQorBProtocol* protocol)
{
    stub.SetID(31);
    stub.SetPerson(person);
    stub.SetName("Morning");
    stub.SetCreated(45001.25);
    stub.SetSupervisor("Dr. K");
    stub.SetInfo("notes");
    stub.SetProtocol(protocol);
    stub.SetSensorCount(4);
}

void expectSameHeader(const TestStub& a, const TestStub& b)
{
    EXPECT_EQ(a.GetID(), b.GetID());
    EXPECT_EQ(a.GetPersonID(), b.GetPersonID());
    EXPECT_EQ(a.GetTestName(), b.GetTestName());
    EXPECT_EQ(a.GetCreated(), b.GetCreated());
    EXPECT_EQ(a.GetSupervisor(), b.GetSupervisor());
    EXPECT_EQ(a.GetTestInfo(), b.GetTestInfo());
    EXPECT_EQ(a.GetProtocol(), b.GetProtocol());
    EXPECT_EQ(a.GetPerson(), b.GetPerson());
    EXPECT_EQ(a.GetSensorCount(), b.GetSensorCount());
}

std::vector<int> walkNumbers(CQorBTest& test)
{
    std::vector<int> numbers;
    for (CQorBTestPerformance* p = test.GetFirstPerformance(); p; p = test.GetNextPerformance())
        numbers.push_back(p->GetExecuteNumber());
    return numbers;
}

CQorBTestPerformance* addPerformance(CQorBTest& test, int number)
{
    CQorBTestPerformance empty;
    CQorBTestPerformance* stored = test.AddPerformance(empty);
    stored->SetExecuteNumber(number);
    return stored;
}

}  // namespace

TEST(TestRecord, TestForAPersonStartsEmpty)
{
    CQorPerson person = makePerson(12);
    CQorBTest test(&person);
    EXPECT_EQ(test.GetID(), -1);
    EXPECT_EQ(test.GetPersonID(), 12);
    EXPECT_EQ(test.GetPerson(), &person);
    EXPECT_EQ(test.GetCreated(), 0.0);
    EXPECT_TRUE(test.GetTestName().isEmpty());
    EXPECT_TRUE(test.GetSupervisor().isEmpty());
    EXPECT_TRUE(test.GetTestInfo().isEmpty());
    EXPECT_EQ(test.GetProtocol(), nullptr);
    EXPECT_EQ(test.GetSensorCount(), 0);
    EXPECT_EQ(test.GetPerformanceCount(), 0u);
    EXPECT_EQ(test.GetNextPerformance(), nullptr);
    EXPECT_EQ(test.GetFirstPerformance(), nullptr);
    EXPECT_EQ(test.GetNextPerformance(), nullptr);
}

TEST(TestRecord, TestForNoPersonKeepsPersonIDMinusOne)
{
    const CQorBTest test(static_cast<CQorPerson*>(nullptr));
    EXPECT_EQ(test.GetPersonID(), -1);
    EXPECT_EQ(test.GetPerson(), nullptr);
    EXPECT_EQ(CQorBTest().GetPersonID(), -1);
}

TEST(TestRecord, SetPersonCopiesTheIDAndNullLeavesIt)
{
    CQorPerson person = makePerson(8);
    TestStub stub;
    stub.SetPersonID(3);
    stub.SetPerson(nullptr);
    EXPECT_EQ(stub.GetPersonID(), 3);
    stub.SetPerson(&person);
    EXPECT_EQ(stub.GetPersonID(), 8);
    stub.SetPerson(nullptr);
    EXPECT_EQ(stub.GetPerson(), nullptr);
    EXPECT_EQ(stub.GetPersonID(), 8);
}

TEST(TestRecord, TestFromAHeaderTakesTheHeaderButNoPerformances)
{
    CQorPerson person = makePerson(5);
    CQorBProtocol protocol;
    CQorBTest source(&person);
    fillHeader(source, &person, &protocol);
    addPerformance(source, 0);
    addPerformance(source, 1);

    CQorBTest opened(static_cast<const TestStub&>(source));
    expectSameHeader(opened, source);
    EXPECT_EQ(opened.GetPerformanceCount(), 0u);
    EXPECT_EQ(opened.GetFirstPerformance(), nullptr);

    const TestStub listed(source);  // the data manager's list entries are plain header copies
    expectSameHeader(listed, source);
}

TEST(TestRecord, AddPerformancePointsBothCopiesAtTheTest)
{
    CQorBTest test;
    CQorBTestPerformance mine;
    mine.GetDataX() = {1.0, 2.0};
    mine.GetDataY() = {3.0, 4.0};
    CQorBTestPerformance* stored = test.AddPerformance(mine);
    EXPECT_NE(stored, &mine);
    EXPECT_EQ(mine.GetTest(), &test);
    EXPECT_EQ(stored->GetTest(), &test);
    EXPECT_EQ(stored, &test.GetPerformance(test.GetPerformanceCount() - 1));
    stored->GetDataX()[0] = 9.0;
    EXPECT_EQ(mine.GetDataX()[0], 1.0);
}

TEST(TestRecord, PerformancesStayInTheOrderOfAdding)
{
    CQorBTest test;
    for (int number : {2, 0, 1})
        addPerformance(test, number);
    EXPECT_EQ(walkNumbers(test), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(test.GetNextPerformance(), nullptr);
    EXPECT_EQ(test.GetNextPerformance(), nullptr);
}

TEST(TestRecord, PerformanceByPositionOutsideTheListThrows)
{
    CQorBTest test;
    addPerformance(test, 0);
    EXPECT_NO_THROW(test.GetPerformance(0));
    EXPECT_THROW(test.GetPerformance(1), std::out_of_range);
}

TEST(TestPerformanceRecord, DefaultsAreDefined)
{
    const CQorBTestPerformance performance;
    EXPECT_EQ(performance.GetTest(), nullptr);
    EXPECT_EQ(performance.GetResult(), nullptr);
    EXPECT_EQ(performance.GetExecuteNumber(), 0);
    EXPECT_TRUE(performance.GetName().isEmpty());
    EXPECT_TRUE(performance.GetInfo().isEmpty());
    EXPECT_TRUE(performance.GetDataX().empty());
    EXPECT_TRUE(performance.GetDataY().empty());
    EXPECT_TRUE(performance.GetForceData().empty());
    EXPECT_EQ(performance.GetRightDistribution(), 0.0f);
    EXPECT_EQ(performance.GetLeftDistribution(), 0.0f);
    EXPECT_EQ(performance.GetProtocolPerformance(), nullptr);
    EXPECT_EQ(performance.GetStatus(), CQorBTestPerformance::StatusPassed);
    EXPECT_EQ(performance.GetStartTime(), 0.0);
}

struct ResizeCase {
    const char* name;
    std::vector<double> before;
    std::size_t count;
    std::vector<double> after;
};

class TestPerformanceResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(TestPerformanceResize, BothSeriesTakeTheCountAndForceDataStays)
{
    const ResizeCase& c = GetParam();
    CQorBTestPerformance performance;
    performance.GetDataX() = c.before;
    performance.GetDataY() = c.before;
    performance.GetForceData() = {7.0, 8.0};
    EXPECT_TRUE(performance.ResizeData(c.count));
    EXPECT_EQ(performance.GetDataX(), c.after);
    EXPECT_EQ(performance.GetDataY(), c.after);
    EXPECT_EQ(performance.GetForceData(), (std::vector<double>{7.0, 8.0}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TestPerformanceResize,
                         ::testing::Values(ResizeCase{"GrowFromEmpty", {}, 3, {0.0, 0.0, 0.0}},
                                           ResizeCase{"Shrink", {1.5, 2.5, 3.5}, 1, {1.5}},
                                           ResizeCase{"GrowKeepsValues", {1.5}, 2, {1.5, 0.0}},
                                           ResizeCase{"ToZero", {1.0, 2.0}, 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TestPerformanceRecord, CopySeriesAreIndependentAndTheResultIsShared)
{
    CQorBTest test;
    CQorBProtocol protocol;
    CQorBPerformance step(&protocol);
    CQorBTestPerformance source;
    source.SetTest(&test);
    source.SetName("EYES OPEN");
    source.SetInfo("done...:)");
    source.SetProtocolPerformance(&step);
    source.SetStatus(CQorBTestPerformance::StatusSkipped);
    source.SetStartTime(45000.5);
    source.SetLeftDistribution(48.5f);
    source.SetRightDistribution(51.5f);
    source.GetDataX() = {1.0, 2.0};
    source.GetDataY() = {3.0, 4.0};
    source.GetForceData() = {5.0, 6.0, 7.0};
    source.SetResult(std::make_shared<CQorBResult>());

    CQorBTestPerformance copy(source);
    EXPECT_EQ(copy.GetTest(), &test);
    EXPECT_EQ(copy.GetResult(), source.GetResult());
    EXPECT_EQ(copy.GetProtocolPerformance(), &step);
    EXPECT_EQ(copy.GetName(), "EYES OPEN");
    EXPECT_EQ(copy.GetInfo(), "done...:)");
    EXPECT_EQ(copy.GetStatus(), 2);
    EXPECT_EQ(copy.GetStartTime(), 45000.5);
    EXPECT_EQ(copy.GetLeftDistribution(), 48.5f);
    EXPECT_EQ(copy.GetRightDistribution(), 51.5f);
    EXPECT_EQ(copy.GetForceData(), source.GetForceData());

    copy.GetDataX()[0] = 100.0;
    copy.GetForceData().push_back(8.0);
    EXPECT_EQ(source.GetDataX()[0], 1.0);
    EXPECT_EQ(source.GetForceData().size(), 3u);

    CQorBTestPerformance assigned;
    assigned = source;
    EXPECT_EQ(assigned.GetResult(), source.GetResult());
    EXPECT_EQ(assigned.GetDataY(), source.GetDataY());
}

TEST(TestPerformanceRecord, AResultOutlivesItsPerformanceAndTestWhileHeldElsewhere)
{
    auto result = std::make_shared<CQorBResult>();
    result->SetC95Area(12.5);
    {
        CQorBTest test;
        CQorBTestPerformance performance;
        test.AddPerformance(performance)->SetResult(result);
        EXPECT_EQ(result.use_count(), 2);
    }
    EXPECT_EQ(result.use_count(), 1);  // released by the test, not freed, nothing leaked
    EXPECT_EQ(result->GetC95Area(), 12.5);
}

TEST(TestRecord, CopyIsDeepWithPerformancesAndResults)
{
    CQorPerson person = makePerson(2);
    CQorBProtocol protocol;
    CQorBPerformance* step = protocol.AddPerformance(CQorBPerformance());
    CQorBTest source(&person);
    fillHeader(source, &person, &protocol);
    for (int number : {0, 1}) {
        CQorBTestPerformance* p = addPerformance(source, number);
        p->ResizeData(2);
        p->GetDataX()[1] = number + 0.5;
        p->SetProtocolPerformance(step);
        auto result = std::make_shared<CQorBResult>();
        result->SetTest(&source);
        result->SetExecuteNumber(number);
        result->SetPerformanceType("EYES OPEN");
        result->SetTraceLength(100.0 + number);
        p->SetResult(result);
    }
    source.GetFirstPerformance();

    CQorBTest copy(source);
    expectSameHeader(copy, source);
    EXPECT_EQ(copy.GetNextPerformance(), nullptr);  // no walk in progress
    ASSERT_EQ(copy.GetPerformanceCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        CQorBTestPerformance& mine = copy.GetPerformance(i);
        const CQorBTestPerformance& theirs = source.GetPerformance(i);
        EXPECT_EQ(mine.GetTest(), &copy);
        EXPECT_EQ(mine.GetProtocolPerformance(), step);
        EXPECT_EQ(mine.GetDataX(), theirs.GetDataX());
        ASSERT_NE(mine.GetResult(), nullptr);
        EXPECT_NE(mine.GetResult(), theirs.GetResult());
        EXPECT_EQ(mine.GetResult()->GetTest(), &copy);
        EXPECT_EQ(mine.GetResult()->GetExecuteNumber(), theirs.GetResult()->GetExecuteNumber());
        EXPECT_EQ(mine.GetResult()->GetPerformanceType(), "EYES OPEN");
        EXPECT_EQ(mine.GetResult()->GetTraceLength(), theirs.GetResult()->GetTraceLength());
    }
    copy.GetPerformance(0).GetDataX()[1] = -1.0;
    copy.GetPerformance(0).GetResult()->SetTraceLength(-1.0);
    EXPECT_EQ(source.GetPerformance(0).GetDataX()[1], 0.5);
    EXPECT_EQ(source.GetPerformance(0).GetResult()->GetTraceLength(), 100.0);

    CQorBTest assigned;
    addPerformance(assigned, 9);
    assigned = source;
    EXPECT_EQ(walkNumbers(assigned), (std::vector<int>{0, 1}));
    EXPECT_EQ(assigned.GetPerformance(1).GetTest(), &assigned);
    EXPECT_EQ(assigned.GetPerformance(1).GetResult()->GetTest(), &assigned);
}

TEST(TestRecord, TextSettersGivenNullStoreEmptyText)
{
    CQorBTest test;
    test.SetName("a");
    test.SetSupervisor("b");
    test.SetInfo("c");
    test.SetName(QString());
    test.SetSupervisor(QString());
    test.SetInfo(QString());
    EXPECT_TRUE(test.GetTestName().isEmpty());
    EXPECT_TRUE(test.GetSupervisor().isEmpty());
    EXPECT_TRUE(test.GetTestInfo().isEmpty());
}

namespace {

// The 24 numbers of a result from C95Area to RightwardLoS, read through the getters.
std::vector<double> resultNumbers(const CQorBResult& r)
{
    return {r.GetC95Area(), r.GetC95Angle(), r.GetSTDVelocity(), r.GetC95Maj(), r.GetC95Min(),
            r.GetTraceLength(), r.GetCArea(), r.GetCLength(), double(r.GetRQ()), double(r.GetMeasureTime()),
            r.GetLeftDistribution(), r.GetRightDistribution(), r.GetXMin(), r.GetXMax(), r.GetXMean(),
            r.GetXStd(), r.GetYMin(), r.GetYMax(), r.GetYMean(), r.GetYStd(), r.GetForwardLoS(),
            r.GetRearwardLoS(), r.GetLeftwardLoS(), r.GetRightwardLoS()};
}

CQorBResult filledResult()
{
    CQorBResult r;
    r.SetC95Area(1);
    r.SetC95Angle(2);
    r.SetSTDVelocity(3);
    r.SetC95Maj(4);
    r.SetC95Min(5);
    r.SetTraceLength(6);
    r.SetCArea(7);
    r.SetCLength(8);
    r.SetRQ(9);
    r.SetMeasureTime(10);
    r.SetLeftDistribution(11);
    r.SetRightDistribution(12);
    r.SetXMin(13);
    r.SetXMax(14);
    r.SetXMean(15);
    r.SetXStd(16);
    r.SetYMin(17);
    r.SetYMax(18);
    r.SetYMean(19);
    r.SetYStd(20);
    r.SetForwardLoS(21);
    r.SetRearwardLoS(22);
    r.SetLeftwardLoS(23);
    r.SetRightwardLoS(24);
    return r;
}

}  // namespace

TEST(ResultRecord, DefaultHasEmptyTypeAndZeroInEveryNumber)
{
    const CQorBResult result;
    EXPECT_TRUE(result.GetPerformanceType().isEmpty());
    EXPECT_EQ(resultNumbers(result), std::vector<double>(24, 0.0));
    EXPECT_EQ(result.GetTest(), nullptr);
    EXPECT_EQ(result.GetExecuteNumber(), 0);
}

TEST(ResultRecord, EachSetterReachesItsOwnField)
{
    // Distinct values per field catch a setter that writes the wrong member.
    std::vector<double> expected;
    for (int i = 1; i <= 24; ++i)
        expected.push_back(i);
    EXPECT_EQ(resultNumbers(filledResult()), expected);
}

TEST(ResultRecord, CopyHasEveryFieldAndItsOwnText)
{
    CQorBTest test;
    CQorBResult source = filledResult();
    source.SetTest(&test);
    source.SetExecuteNumber(3);
    source.SetPerformanceType("EYES CLOSED");

    CQorBResult copy(source);
    EXPECT_EQ(copy.GetTest(), &test);
    EXPECT_EQ(copy.GetExecuteNumber(), 3);
    EXPECT_EQ(copy.GetPerformanceType(), "EYES CLOSED");
    EXPECT_EQ(resultNumbers(copy), resultNumbers(source));
    copy.SetPerformanceType("other");
    EXPECT_EQ(source.GetPerformanceType(), "EYES CLOSED");
}
