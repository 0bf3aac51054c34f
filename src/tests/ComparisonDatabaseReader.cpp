#include "tests/ComparisonDatabaseReader.h"

#include "database/CQorDatabase_SQLite.h"
#include "database/mappers/CQorBTestPerformanceDataCtrl.h"

#include <QFileInfo>

ComparisonDatabaseReader::ComparisonDatabaseReader(const QString& path, const std::optional<QByteArray>& key)
    : db_(std::make_unique<CQorDatabase_SQLite>(QByteArrayLiteral("comparison")))
{
    if (key)
        db_->SetKey(key->constData(), static_cast<int>(key->size()));
    // Opening a missing file would create an empty database in its place.
    if (path.isEmpty() || !QFileInfo::exists(path) || !db_->Open(path) || !db_->IsReadable())
        return;
    mapper_ = std::make_unique<CQorBTestPerformanceDataCtrl>(db_.get());
}

ComparisonDatabaseReader::~ComparisonDatabaseReader()
{
    mapper_.reset();
    db_->Close();
}

bool ComparisonDatabaseReader::LoadTestPerformancesXY(CQorBTest& test)
{
    return mapper_ && mapper_->LoadForTestWithoutSeries(&test);
}

bool ComparisonDatabaseReader::LoadPerformanceSamples(CQorBTestPerformance& performance)
{
    return mapper_ && mapper_->LoadSamples(&performance);
}

ComparisonReaderFactory ComparisonDatabaseReader::FactoryFor(const CQorDatabase_SQLite& database)
{
    const QString path = database.GetPath();
    const std::optional<QByteArray> key = database.CopyKey();
    return [path, key]() -> std::unique_ptr<IComparisonReader> {
        auto reader = std::make_unique<ComparisonDatabaseReader>(path, key);
        if (!reader->IsOpen())
            return nullptr;
        return reader;
    };
}
