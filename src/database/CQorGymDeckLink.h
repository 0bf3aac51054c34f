#pragma once

// The link of a local person to a user of the GymDeck web service: one row of QorGymDeckLinks.
class CQorGymDeckLink {
public:
    CQorGymDeckLink() = default;
    CQorGymDeckLink(const CQorGymDeckLink&) = default;
    CQorGymDeckLink& operator=(const CQorGymDeckLink&) = default;
    ~CQorGymDeckLink() = default;

    void SetID(const int& id) { id_ = id; }
    void SetLocalID(const int& localId) { localId_ = localId; }
    void SetGymDeckID(const int& gymDeckId) { gymDeckId_ = gymDeckId; }

    const int& GetID() const { return id_; }
    const int& GetLocalID() const { return localId_; }
    const int& GetGymDeckID() const { return gymDeckId_; }

private:
    int id_ = -1;         // the row id the engine gave; -1 until the row is read back
    int localId_ = -1;    // ID of the person in Persons
    int gymDeckId_ = -1;  // id of the user at the service
};
