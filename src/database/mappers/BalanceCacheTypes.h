#pragma once

#include "core/CQorBPerformanceType.h"
#include "core/CQorBProtocol.h"
#include "core/CQorPerson.h"
#include "core/CQorTestStub.h"

#include <list>
#include <map>

// The in-memory caches that the balance table mappers fill. Map entries never move, so records
// may point at cached entries (steps at their types, test headers at their protocols).
using TypeCache = std::map<int, CQorBPerformanceType>;
using ProtocolCache = std::map<int, CQorBProtocol>;
using TestStub = CQorTestStub<CQorBProtocol>;
using TestStubList = std::list<TestStub>;
// Keyed by the address of the person record in the group cache.
using TestCache = std::map<CQorPerson*, TestStubList>;
