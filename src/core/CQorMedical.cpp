#include "core/CQorMedical.h"

// Every operation of the questionnaire record is inline; this unit keeps the one-module-per-class
// layout.
