#pragma once

#include "MapperTestSupport.h"

#include "core/CQorPerson.h"

#include <memory>
#include <optional>

// A questionnaire mapper on the test database, with a person whose ID is `kPersonID` and another
// one (the next ID) whose rows must never mix with the first one's.
template <typename Mapper, typename Record, int kPersonID>
class QuestionnaireTest : public MapperTest {
protected:
    void SetUp() override
    {
        MapperTest::SetUp();
        person_.SetID(kPersonID);
        other_.SetID(kPersonID + 1);
        mapper_ = std::make_unique<Mapper>(db_.get());
    }

    // The questionnaire the mapper loads for person_, none when it loads none.
    std::optional<Record> LoadedRecord()
    {
        std::map<CQorPerson*, Record> cache;
        EXPECT_TRUE(mapper_->LoadForPerson(&person_, cache));
        if (!cache.count(&person_))
            return std::nullopt;
        return cache.at(&person_);
    }

    // The loaded questionnaire, or an empty one when none loads.
    Record Loaded() { return LoadedRecord().value_or(Record()); }

    CQorPerson person_;
    CQorPerson other_;
    std::unique_ptr<Mapper> mapper_;
};
