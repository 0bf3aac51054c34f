#pragma once

#include "core/QorTypes.h"

#include <QString>

class CQorGroup;

// One person of the register (a row of table Persons). A plain value record: it knows nothing of
// the database. The group link is never owned; `GroupID` follows it only through SetGroup, so a
// person read alone from its table carries a `GroupID` without a link.
class CQorPerson {
public:
    CQorPerson() = default;
    // The defaults, then SetGroup(group).
    explicit CQorPerson(CQorGroup* group);
    // Copies every field of `other`; the defaults when `other` is null.
    explicit CQorPerson(const CQorPerson* other);
    CQorPerson(const CQorPerson&) = default;
    CQorPerson& operator=(const CQorPerson&) = default;
    ~CQorPerson() = default;

    // Sets the link and `GroupID` to the group's ID, or -1 for no group.
    bool SetGroup(CQorGroup* group);
    void SetGroupID(int groupID) { groupID_ = groupID; }
    bool SetID(int id);
    bool SetLastName(const QString& text);
    bool SetFirstName(const QString& text);
    bool SetStreetAddress(const QString& text);
    bool SetPostCode(const QString& text);
    bool SetTown(const QString& text);
    bool SetCountry(const QString& text);
    bool SetPhone(const QString& text);
    bool SetEMail(const QString& text);
    bool SetSex(const QString& text);
    bool SetDateOfBirth(const TDateTime& value);
    bool SetHeight(int centimetres);
    bool SetWeight(int grams);
    bool SetAdditionalInfo(const QString& text);
    bool SetCreated(const TDateTime& value);
    bool SetImportID(const QString& text);
    bool SetCustomID(const QString& text);

    CQorGroup* GetGroup() const { return group_; }
    int GetID() const { return id_; }
    int GetGroupID() const { return groupID_; }
    const QString& GetLastName() const { return lastName_; }
    const QString& GetFirstName() const { return firstName_; }
    const QString& GetStreetAddress() const { return streetAddress_; }
    const QString& GetPostCode() const { return postCode_; }
    const QString& GetTown() const { return town_; }
    const QString& GetCountry() const { return country_; }
    const QString& GetPhone() const { return phone_; }
    const QString& GetEMail() const { return email_; }
    // One letter: "F" or "M".
    const QString& GetSex() const { return sex_; }
    TDateTime GetDateOfBirth() const { return dateOfBirth_; }
    int GetHeight() const { return height_; }
    int GetWeight() const { return weight_; }
    const QString& GetAdditionalInfo() const { return additionalInfo_; }
    TDateTime GetCreated() const { return created_; }
    const QString& GetImportID() const { return importID_; }
    const QString& GetCustomID() const { return customID_; }

    // Refreshes this person from a row read again: takes the names, address, contact, Sex, dates,
    // height, weight, additional info and CustomID; keeps the group link, ID, GroupID and ImportID.
    bool CopyData(const CQorPerson& other);

private:
    CQorGroup* group_ = nullptr;
    int id_ = -1;
    int groupID_ = -1;
    QString lastName_;
    QString firstName_;
    QString streetAddress_;
    QString postCode_;
    QString town_;
    QString country_;
    QString phone_;
    QString email_;
    QString sex_;
    TDateTime dateOfBirth_ = 0.0;
    int height_ = 0;    // centimetres
    int weight_ = 0;    // grams
    QString additionalInfo_;
    TDateTime created_ = 0.0;
    QString importID_;
    QString customID_;
};
