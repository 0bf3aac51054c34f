#pragma once

#include "core/QorTypes.h"

#include <cstdint>
#include <vector>

class CQorPerson;

// The answers of the Dizziness Handicap Inventory (the 25-item questionnaire) of one person (a row
// of table PersonDizziness): one answer per item in item order, 1 yes, 2 no, 3 sometimes,
// 0 not answered. ID is -1 while not stored. The person link is not owned.
class CQorDizziness {
public:
    static constexpr int ItemCount = 25;

    // A blank inventory: ItemCount answers of 0, no person.
    CQorDizziness();
    // A new record for `person`: no answers yet.
    explicit CQorDizziness(CQorPerson* person) : person_(person) {}
    CQorDizziness(const CQorDizziness&) = default;
    CQorDizziness& operator=(const CQorDizziness&) = default;
    ~CQorDizziness() = default;

    // Field by field, the person link included.
    bool operator==(const CQorDizziness&) const = default;

    void SetID(int id) { id_ = id; }
    void SetCreated(const TDateTime& value) { created_ = value; }
    // Replaces the answers with `answers`.
    void SetData(std::vector<std::int32_t> answers);
    void SetPerson(CQorPerson* person) { person_ = person; }

    int GetID() const { return id_; }
    TDateTime GetCreated() const { return created_; }
    const std::vector<std::int32_t>& GetData() const { return data_; }
    CQorPerson* GetPerson() const { return person_; }

private:
    int id_ = -1;
    TDateTime created_ = 0.0;
    std::vector<std::int32_t> data_;
    CQorPerson* person_ = nullptr;
};
