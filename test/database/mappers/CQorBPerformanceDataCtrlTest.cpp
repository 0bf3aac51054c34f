#include "MapperTestSupport.h"

#include "database/mappers/CQorBPerformanceDataCtrl.h"

#include <vector>

namespace {

class CQorBPerformanceDataCtrlTest : public MapperTest {
protected:
    void SetUp() override
    {
        MapperTest::SetUp();
        steps_ = std::make_unique<CQorBPerformanceDataCtrl>(db_.get());
        protocol_.SetID(4);
        types_[1].SetID(1);
        types_[1].SetName(QStringLiteral("Eyes Open"));
        types_[2].SetID(2);
        types_[2].SetName(QStringLiteral("Eyes Closed"));
    }
    void TearDown() override
    {
        steps_.reset();
        MapperTest::TearDown();
    }

    CQorBPerformance Step(int number, int type, const char* name)
    {
        CQorBPerformance step(&protocol_);
        step.SetExecuteNumber(number);
        step.SetPerformanceType(&types_[type]);
        step.SetName(QString::fromUtf8(name));
        step.SetInstructions(QStringLiteral("Stay still."));
        return step;
    }

    std::vector<int> LoadedNumbers(CQorBProtocol& protocol)
    {
        std::vector<int> numbers;
        for (const CQorBPerformance& step : protocol.GetPerformances())
            numbers.push_back(step.GetExecuteNumber());
        return numbers;
    }

    std::unique_ptr<CQorBPerformanceDataCtrl> steps_;
    CQorBProtocol protocol_;
    TypeCache types_;
};

TEST_F(CQorBPerformanceDataCtrlTest, StepsLoadInExecuteOrderLinkedToProtocolAndType)
{
    for (auto [number, type] : {std::pair{3, 2}, {1, 1}, {2, 2}}) {
        CQorBPerformance step = Step(number, type, "Step");
        ASSERT_TRUE(steps_->Insert(&step));
    }
    CQorBProtocol loaded;
    loaded.SetID(4);
    ASSERT_TRUE(steps_->LoadForProtocol(&loaded, types_));
    EXPECT_EQ(LoadedNumbers(loaded), (std::vector<int>{1, 2, 3}));
    for (const CQorBPerformance& step : loaded.GetPerformances()) {
        EXPECT_EQ(step.GetProtocol(), &loaded);
        EXPECT_EQ(step.GetInstructions(), QStringLiteral("Stay still."));
    }
    EXPECT_EQ(loaded.GetPerformances().front().GetPerformanceType(), &types_[1]);
    EXPECT_EQ(loaded.GetPerformances().back().GetPerformanceType(), &types_[2]);
}

TEST_F(CQorBPerformanceDataCtrlTest, AProtocolWithoutRowsLoadsNoSteps)
{
    CQorBProtocol loaded;
    loaded.SetID(9);
    EXPECT_TRUE(steps_->LoadForProtocol(&loaded, types_));
    EXPECT_EQ(loaded.GetPerformanceCount(), 0u);
}

TEST_F(CQorBPerformanceDataCtrlTest, AnUnknownTypeGetsAnEmptyCacheEntry)
{
    ASSERT_TRUE(Exec("INSERT INTO BalanceProtocolPerformances VALUES (4, 77, 0, 'Lean', '')"));
    CQorBProtocol loaded;
    loaded.SetID(4);
    ASSERT_TRUE(steps_->LoadForProtocol(&loaded, types_));
    ASSERT_EQ(types_.count(77), 1u);
    EXPECT_EQ(types_.at(77).GetID(), 0);
    EXPECT_TRUE(types_.at(77).GetName().isEmpty());
    EXPECT_EQ(loaded.GetPerformances().front().GetPerformanceType(), &types_.at(77));
}

TEST_F(CQorBPerformanceDataCtrlTest, UpdateAndDeleteAffectEveryRowOfTheirPosition)
{
    CQorBPerformance first = Step(0, 1, "first");
    CQorBPerformance twin = Step(0, 1, "twin");
    CQorBPerformance other = Step(1, 1, "other");
    ASSERT_TRUE(steps_->Insert(&first) && steps_->Insert(&twin) && steps_->Insert(&other));

    CQorBProtocol loaded;
    loaded.SetID(4);
    ASSERT_TRUE(steps_->LoadForProtocol(&loaded, types_));
    ASSERT_EQ(loaded.GetPerformanceCount(), 3u);
    EXPECT_EQ(loaded.GetPerformances().front().GetName(), QStringLiteral("first"));

    CQorBPerformance renamed = Step(0, 2, "renamed");
    ASSERT_TRUE(steps_->Update(&renamed));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceProtocolPerformances WHERE Name = 'renamed' "
                                      "AND PerformanceTypeID = 2")),
              2);
    CQorBPerformance nowhere = Step(5, 1, "nowhere");
    EXPECT_TRUE(steps_->Update(&nowhere));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceProtocolPerformances")), 3);

    ASSERT_TRUE(steps_->Delete(&renamed));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceProtocolPerformances")), 1);
}

TEST_F(CQorBPerformanceDataCtrlTest, LoadingTwiceDoublesTheSteps)
{
    CQorBPerformance step = Step(0, 1, "only");
    ASSERT_TRUE(steps_->Insert(&step));
    CQorBProtocol loaded;
    loaded.SetID(4);
    ASSERT_TRUE(steps_->LoadForProtocol(&loaded, types_));
    ASSERT_TRUE(steps_->LoadForProtocol(&loaded, types_));
    EXPECT_EQ(loaded.GetPerformanceCount(), 2u);
}

TEST_F(CQorBPerformanceDataCtrlTest, AStepWithoutProtocolOrTypeIsRefused)
{
    CQorBPerformance noType(&protocol_);
    CQorBPerformance noProtocol = Step(0, 1, "x");
    noProtocol.SetProtocol(nullptr);
    EXPECT_FALSE(steps_->Insert(&noType));
    EXPECT_FALSE(steps_->Update(&noType));
    EXPECT_FALSE(steps_->Insert(&noProtocol));
    EXPECT_FALSE(steps_->Delete(&noProtocol));
    EXPECT_FALSE(steps_->LoadForProtocol(nullptr, types_));
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM BalanceProtocolPerformances")), 0);
}

}  // namespace
