#pragma once

#include <QString>

// One entry of the communication log.
struct CQorLogEntry {
    QString Tag;
    QString Time;
    QString Text;
};
