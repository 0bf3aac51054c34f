#pragma once

#include "database/CaQorDataCtrl.h"

// The base of the four normative table mappers, one instantiation per record class. The normative
// tables follow every convention of the other mappers (statements, binding, text reading, checked
// writes, the table-creating constructor step), so the base takes them over unchanged; it exists
// so that the normative mappers form their own family, created and used by the normative data
// manager alone.
template <typename Record>
class CaNormDataCtrl : public CaQorDataCtrl<Record> {
public:
    using CaQorDataCtrl<Record>::CaQorDataCtrl;

protected:
    // Ends a load: true when every row was read, false (silently) when a step failed part-way;
    // the records read so far are kept.
    static bool ReadToEnd(const QorStatement& st) { return !st.Failed(); }
};
