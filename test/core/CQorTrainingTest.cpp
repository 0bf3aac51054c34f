#include "core/CQorPerson.h"
#include "core/CQorTraining.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TrainingRecord, NewTrainingDefaults)
{
    CQorPerson person;
    const CQorTraining training(&person);
    EXPECT_EQ(training.GetPerson(), &person);
    EXPECT_EQ(training.GetID(), -1);
    EXPECT_EQ(training.GetSettings(), "0");
    EXPECT_EQ(training.GetCreated(), 0.0);
    EXPECT_EQ(training.GetResult(), 0.0);
    EXPECT_EQ(training.GetDuration(), 0);
    EXPECT_TRUE(training.GetData().empty());
    for (const QString& text : {training.GetType(), training.GetSpeed(), training.GetTrainingName(),
                                training.GetSupervisor(), training.GetTrainingInfo()})
        EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(CQorTraining().GetPerson(), nullptr);
}

struct SettingCase {
    const char* name;
    QString settings;
    QString key;
    QString expected;
};

class TrainingSettingValue : public ::testing::TestWithParam<SettingCase> {};

TEST_P(TrainingSettingValue, ReadsTheFirstOccurrenceOfTheKey)
{
    const SettingCase& c = GetParam();
    CQorTraining training;
    training.SetSettings(c.settings);
    EXPECT_EQ(training.GetSettingValue(c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrainingSettingValue,
    ::testing::Values(SettingCase{"Plain", "Target Size=3/Speed=2/", "Target Size", "3"},
                      SettingCase{"Second", "Target Size=3/Speed=2/", "Speed", "2"},
                      SettingCase{"InsideLongerKey", "Target Size=3/Speed=2/", "Size", "3"},
                      SettingCase{"Missing", "Target Size=3/Speed=2/", "Missing", ""},
                      SettingCase{"FirstOccurrenceWins", "A=1/A=2/", "A", "1"},
                      SettingCase{"NoClosingSlash", "K=5", "K", ""},
                      SettingCase{"EmptyValue", "K=/", "K", ""},
                      SettingCase{"NoEqualsSign", "Target/", "Target", "Target"},
                      SettingCase{"InsideAValueReadsOnToTheNextEquals", "Name=Speedy/Max=4/", "Speed", "4"},
                      SettingCase{"CaseSensitive", "speed=1/", "Speed", ""},
                      SettingCase{"EmptyKeyIsNeverFound", "A=1/", "", ""},
                      SettingCase{"NewTraining", "0", "Target Size", ""},
                      SettingCase{"MultiTarget", "Target1X=10/Target1Y=-5/", "Target1Y", "-5"},
                      SettingCase{"Latin1Kept", QString::fromUtf8("Nimi=Äänekoski/"), "Nimi",
                                  QString::fromUtf8("Äänekoski")},
                      SettingCase{"OutsideCodePageReadsAsQuestionMark", QString::fromUtf8("Name=漢/"), "Name", "?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrainingRecord, CopyHasItsOwnDataAndTheSamePerson)
{
    CQorPerson person;
    CQorTraining source(&person);
    source.SetID(4);
    source.SetResult(87.5);
    source.SetType("Chase");
    source.SetSpeed("Fast");
    source.SetDuration(60);
    source.SetSettings("Target Size=3/");
    source.SetData({1, -2, 3});
    source.SetTrainingName("T");
    source.SetCreated(45000.75);
    source.SetSupervisor("S");
    source.SetTrainingInfo("I");

    CQorTraining copy(source);
    EXPECT_EQ(copy.GetPerson(), &person);
    EXPECT_EQ(copy.GetID(), 4);
    EXPECT_EQ(copy.GetResult(), 87.5);
    EXPECT_EQ(copy.GetType(), "Chase");
    EXPECT_EQ(copy.GetSpeed(), "Fast");
    EXPECT_EQ(copy.GetDuration(), 60);
    EXPECT_EQ(copy.GetSettings(), "Target Size=3/");
    EXPECT_EQ(copy.GetData(), (std::vector<std::int32_t>{1, -2, 3}));
    EXPECT_EQ(copy.GetTrainingName(), "T");
    EXPECT_EQ(copy.GetCreated(), 45000.75);
    EXPECT_EQ(copy.GetSupervisor(), "S");
    EXPECT_EQ(copy.GetTrainingInfo(), "I");

    copy.SetData({9});
    EXPECT_EQ(source.GetData(), (std::vector<std::int32_t>{1, -2, 3}));
}

TEST(TrainingRecord, SetDataWithItsOwnDataChangesNothing)
{
    CQorTraining training;
    training.SetData({4, 5, 6});
    training.SetData(training.GetData());
    EXPECT_EQ(training.GetData(), (std::vector<std::int32_t>{4, 5, 6}));
}

TEST(TrainingRecord, NullSettingsTextGivesEmptyText)
{
    CQorTraining training;
    training.SetSettings(QString());
    EXPECT_TRUE(training.GetSettings().isEmpty());
    EXPECT_TRUE(training.GetSettingValue("0").isEmpty());
}
