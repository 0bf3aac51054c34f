#pragma once

#include "core/CQorNormativePerformance.h"
#include "core/QorTypes.h"

#include <QString>
#include <cstddef>
#include <vector>

class CQorNormativeGroup;
class CQorPerson;

// One reference person of a normative group, owning the stored analysis values of the
// performances of that person's tests. The group link is not owned; copies keep it.
//
// The performances are held in a growable array: adding one may move all of them, so a
// performance pointer (and the walk) stays valid only until the next AddPerformance. A person has
// one walking cursor; walks over the same person must not nest.
class CQorNormativePerson {
public:
    explicit CQorNormativePerson(CQorNormativeGroup* group = nullptr) : group_(group) {}
    // For a person of the register: takes Sex, DateOfBirth, Height, Weight and AdditionalInfo,
    // nothing else (no ID, no Created).
    CQorNormativePerson(const CQorPerson& person, CQorNormativeGroup* group);
    // Copies the fields and every performance in order; the copied performances still name the
    // source person as their owner. The copy's cursor starts reset.
    CQorNormativePerson(const CQorNormativePerson& other);
    CQorNormativePerson& operator=(const CQorNormativePerson& other);
    ~CQorNormativePerson() = default;

    bool SetGroup(CQorNormativeGroup* group);
    bool SetID(int id);
    bool SetSex(const QString& text);
    bool SetDateOfBirth(const TDateTime& value);
    bool SetHeight(int centimetres);
    bool SetWeight(int grams);
    bool SetAdditionalInfo(const QString& text);
    bool SetCreated(const TDateTime& value);

    CQorNormativeGroup* GetGroup() const { return group_; }
    // -1 while not stored.
    int GetID() const { return id_; }
    const QString& GetSex() const { return sex_; }
    TDateTime GetDateOfBirth() const { return dateOfBirth_; }
    int GetHeight() const { return height_; }
    int GetWeight() const { return weight_; }
    const QString& GetAdditionalInfo() const { return additionalInfo_; }
    TDateTime GetCreated() const { return created_; }

    // Appends a copy of `performance` and returns the stored copy.
    CQorNormativePerformance* AddPerformance(const CQorNormativePerformance& performance);
    CQorNormativePerformance* GetFirstPerformance();
    CQorNormativePerformance* GetNextPerformance();
    std::size_t GetPerformanceCount() const { return performances_.size(); }
    const std::vector<CQorNormativePerformance>& GetPerformances() const { return performances_; }

private:
    static constexpr std::size_t NoWalk = static_cast<std::size_t>(-1);

    CQorNormativeGroup* group_ = nullptr;
    int id_ = -1;
    QString sex_;
    TDateTime dateOfBirth_ = 0.0;
    int height_ = 0;    // centimetres
    int weight_ = 0;    // grams
    QString additionalInfo_;
    TDateTime created_ = 0.0;
    std::vector<CQorNormativePerformance> performances_;
    // Index of the next performance of the walk; past the end before a walk and after its last.
    std::size_t cursor_ = NoWalk;
};
