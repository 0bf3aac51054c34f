#include "database/NetworkCacheItem.h"

#include "database/CaQorDataCtrl.h"

NetworkCacheItem::NetworkCacheItem(const NetworkCacheItem& other)
    : key_(other.key_), value_(other.value_), timestamp_(other.timestamp_)
{
}

NetworkCacheItem& NetworkCacheItem::operator=(const NetworkCacheItem& other)
{
    if (this != &other) {
        key_ = other.key_;
        value_ = other.value_;
        timestamp_ = other.timestamp_;
        flag_ = false;
    }
    return *this;
}

NetworkCacheItem MakeNetworkCacheItem(const QByteArray& key, const QByteArray& value)
{
    NetworkCacheItem item;
    item.SetKey(key);
    item.SetValue(value);
    item.SetTimestamp(CurrentDateTime());
    return item;
}
