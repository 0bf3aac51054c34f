#include "core/CQorVestibular.h"

// Every operation of the questionnaire record is inline; this unit keeps the one-module-per-class
// layout.
