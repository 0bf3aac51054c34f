#pragma once

#include "database/CQorGymDeckLink.h"
#include "database/CaQorDataCtrl.h"

#include <map>
#include <memory>

// Mapper of table QorGymDeckLinks, the links of local persons to users of the web service. The
// engine gives each row its ID (ever larger, never reused); LocalID and GymDeckID are not unique.
class CQorGymDeckLinkDataCtrl : public CaQorDataCtrl<CQorGymDeckLink> {
public:
    // Links keyed by the user's id at the service.
    using LinkMap = std::map<int, CQorGymDeckLink>;

    // Creates the table when it is missing; installs its change counter in every case.
    explicit CQorGymDeckLinkDataCtrl(CQorDatabase_SQLite* database);

    // Stores LocalID and GymDeckID; the record keeps the ID it had (the stored ID reaches the
    // users through the change event and Find, or the next LoadAll).
    bool Insert(CQorGymDeckLink* link) override;
    // Removes the row of the link's ID; true also when there was none.
    bool Delete(CQorGymDeckLink* link) override;
    // Links are never changed in place: does nothing and returns false.
    bool Update(CQorGymDeckLink* link) override;

    // Empties the map, then stores every row under its GymDeckID (a later row replaces an earlier
    // one with the same GymDeckID). False when the table cannot be read (silently, the map stays
    // empty) or a row cannot be read (the rows read so far stay).
    bool LoadAll(LinkMap& links);
    // The row with that ID, or null when there is none or it cannot be read.
    std::unique_ptr<CQorGymDeckLink> Find(int id);

private:
    void CreateTable();
};
