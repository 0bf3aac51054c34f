#include "core/CQorBResult.h"

// Every operation of the result is inline; this unit keeps the one-module-per-class layout.
