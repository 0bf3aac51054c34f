#include "database/CaQorDatabase.h"

CaQorDatabase::CaQorDatabase(QByteArray name) : name_(std::move(name)) {}

CaQorDatabase::~CaQorDatabase() = default;
