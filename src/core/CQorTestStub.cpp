#include "core/CQorTestStub.h"

#include "core/CQorBProtocol.h"

template class CQorTestStub<CQorBProtocol>;
