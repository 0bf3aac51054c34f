#include "database/CQorNetworkCacheDataCtrl.h"

#include <QRegularExpression>

namespace {

bool IsCacheTable(const QString& name)
{
    return name == QLatin1String("NetworkCache") || name == QLatin1String("NetworkSendCache");
}

// Keys made for further requests stored under a key that is taken: "#" and six digits, so that
// they sort after the first one and in the order they were stored.
constexpr int kFirstExtraKeyNumber = 2;
constexpr int kLastExtraKeyNumber = 999999;

}  // namespace

CQorNetworkCacheDataCtrl::CQorNetworkCacheDataCtrl(const QString& tableName, CQorDatabase_SQLite* database)
    : CaQorDataCtrl(database), tableName_(tableName)
{
    if (IsCacheTable(tableName_))
        quotedTable_ = CQorDatabase_SQLite::QuoteIdentifier(tableName_);
    CreateTable();
}

void CQorNetworkCacheDataCtrl::CreateTable()
{
    CQorDatabase_SQLite* db = GetDatabase();
    if (!db || quotedTable_.isEmpty() || db->IsTableMissing(tableName_) != 1)
        return;
    db->Execute(Sql("CREATE TABLE IF NOT EXISTS %s (Key TEXT PRIMARY KEY, Value TEXT, Timestamp TEXT);").constData());
}

QByteArray CQorNetworkCacheDataCtrl::Sql(const char* format) const
{
    return QString::fromLatin1(format).replace(QLatin1String("%s"), quotedTable_).toUtf8();
}

bool CQorNetworkCacheDataCtrl::CarriesSecret(const NetworkCacheItem& item)
{
    static const QRegularExpression credentialMember(
        QStringLiteral("\"\\s*(password|passwd|pwd|secret|client_secret|token|access_token|refresh_token|id_token|"
                       "api_key|apikey|api-key|authorization|credentials?)\\s*\"\\s*:"),
        QRegularExpression::CaseInsensitiveOption);
    return QString::fromUtf8(item.GetValue()).contains(credentialMember);
}

bool CQorNetworkCacheDataCtrl::KeyExists(const QByteArray& key)
{
    if (quotedTable_.isEmpty())
        return false;
    QorStatement st = Prepare(Sql("SELECT COUNT(*) FROM %s WHERE Key = ?;").constData());
    if (!st.IsPrepared())
        return Fail(st);
    return st.BindBytes(1, key) && st.Next() && st.ColumnInt(0) > 0;
}

QByteArray CQorNetworkCacheDataCtrl::FreeKeyFor(const QByteArray& key)
{
    for (int number = kFirstExtraKeyNumber; number <= kLastExtraKeyNumber; ++number) {
        const QByteArray candidate = key + '#' + QByteArray::number(number).rightJustified(6, '0');
        if (!KeyExists(candidate))
            return candidate;
    }
    return {};
}

bool CQorNetworkCacheDataCtrl::InsertRow(const NetworkCacheItem& item, const QByteArray& key)
{
    return RunWrite(Sql("INSERT INTO %s (Key, Value, Timestamp) VALUES(?, ?, ?);").constData(), [&](QorStatement& st) {
        return st.BindBytes(1, key) && st.BindBytes(2, item.GetValue())
               && st.BindDouble(3, item.GetTimestamp());
    });
}

bool CQorNetworkCacheDataCtrl::Insert(NetworkCacheItem* item)
{
    if (!item || quotedTable_.isEmpty() || CarriesSecret(*item))
        return false;
    // The key test and the write go together, so another writer cannot slip a row in between.
    QorTransaction transaction(*GetDatabase());
    if (!transaction.IsActive())
        return false;
    if (KeyExists(item->GetKey())) {
        if (!item->GetFlag())
            return Update(item) && transaction.Commit();
        // A request that must not overwrite the one already waiting is kept under a key of its own.
        const QByteArray freeKey = FreeKeyFor(item->GetKey());
        if (freeKey.isEmpty())
            return false;
        if (!InsertRow(*item, freeKey))
            return false;
        if (!transaction.Commit())
            return false;
        item->SetKey(freeKey);
        return true;
    }
    return InsertRow(*item, item->GetKey()) && transaction.Commit();
}

bool CQorNetworkCacheDataCtrl::Delete(NetworkCacheItem* item)
{
    if (!item || quotedTable_.isEmpty())
        return false;
    return RunWrite(Sql("DELETE FROM %s WHERE Key = ?;").constData(),
                    [&](QorStatement& st) { return st.BindBytes(1, item->GetKey()); });
}

bool CQorNetworkCacheDataCtrl::Update(NetworkCacheItem* item)
{
    if (!item || quotedTable_.isEmpty() || CarriesSecret(*item))
        return false;
    return RunWrite(Sql("UPDATE %s SET Value = ? WHERE Key = ?;").constData(), [&](QorStatement& st) {
        return st.BindBytes(1, item->GetValue()) && st.BindBytes(2, item->GetKey());
    });
}

bool CQorNetworkCacheDataCtrl::LoadAll(CacheMap& cache)
{
    if (quotedTable_.isEmpty())
        return false;
    QorStatement st = Prepare(Sql("SELECT Key, Value, Timestamp FROM %s;").constData());
    if (!st.IsPrepared())
        return false;
    CacheMap rows;
    while (st.Next()) {
        NetworkCacheItem item;
        item.SetKey(st.ColumnBytes(0));
        item.SetValue(st.ColumnBytes(1));
        item.SetTimestamp(st.ColumnDouble(2));
        rows[item.GetKey()] = item;
    }
    if (st.Failed())
        return false;
    cache.swap(rows);
    return true;
}
