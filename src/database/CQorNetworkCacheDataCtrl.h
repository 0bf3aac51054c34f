#pragma once

#include "database/CaQorDataCtrl.h"
#include "database/NetworkCacheItem.h"

#include <QByteArray>
#include <QString>
#include <map>

// Mapper of one of the web link's two cache tables, NetworkCache (replies received from the
// service) or NetworkSendCache (requests waiting to be sent): key, value and time stamp per row,
// the key unique. The time stamp is a day-count double kept in a TEXT column; it reads back as
// the same double to 15 significant digits.
//
// Nothing secret enters these tables: an item whose value carries credentials (a JSON member such
// as "password" or "token") is refused.
class CQorNetworkCacheDataCtrl : public CaQorDataCtrl<NetworkCacheItem> {
public:
    // Ordered by key, byte by byte.
    using CacheMap = std::map<QByteArray, NetworkCacheItem>;

    // `tableName` is "NetworkCache" or "NetworkSendCache"; the table is created when missing.
    // Any other name leaves a mapper whose every operation fails.
    CQorNetworkCacheDataCtrl(const QString& tableName, CQorDatabase_SQLite* database);

    // Stores the item. With its flag clear, a key already stored has its value replaced (the row
    // keeps its first time stamp). With the flag set, every item is kept: when its key is taken,
    // it is stored under the first free key made of the key, "#" and a six-digit number from
    // 000002 on, which is written back into the item (the text before the first colon stays, so
    // the request keeps its kind).
    bool Insert(NetworkCacheItem* item) override;
    // Removes the row of the item's key; true also when there was none.
    bool Delete(NetworkCacheItem* item) override;
    // Replaces the value of the row of the item's key; the time stamp stays.
    bool Update(NetworkCacheItem* item) override;

    // True when a row has the key.
    bool KeyExists(const QByteArray& key);
    // Replaces the map's content by every row, flags clear. False, with the map unchanged, when
    // the table cannot be read (silently) or a row cannot be read.
    bool LoadAll(CacheMap& cache);

    const QString& GetTableName() const { return tableName_; }

    // True when the item's value names a credential as a JSON member.
    static bool CarriesSecret(const NetworkCacheItem& item);

private:
    void CreateTable();
    QByteArray Sql(const char* format) const;
    bool InsertRow(const NetworkCacheItem& item, const QByteArray& key);
    QByteArray FreeKeyFor(const QByteArray& key);

    QString tableName_;
    QString quotedTable_;
};
