#pragma once

#include "core/QorTypes.h"

#include <QByteArray>

// One entry of the web link's offline caches: a reply received from the service, or the body of a
// request still waiting to be sent. Key and value are the 8-bit texts exchanged with the service.
// The insert-only flag lives in memory only: it asks the cache table to keep every request stored
// under it rather than overwrite an earlier one.
class NetworkCacheItem {
public:
    NetworkCacheItem() = default;
    // A copy takes key, value and time stamp; its flag starts clear.
    NetworkCacheItem(const NetworkCacheItem& other);
    NetworkCacheItem& operator=(const NetworkCacheItem& other);
    ~NetworkCacheItem() = default;

    void SetKey(const QByteArray& key) { key_ = key; }
    void SetValue(const QByteArray& value) { value_ = value; }
    void SetTimestamp(TDateTime timestamp) { timestamp_ = timestamp; }
    void SetFlag(bool flag) { flag_ = flag; }

    const QByteArray& GetKey() const { return key_; }
    const QByteArray& GetValue() const { return value_; }
    TDateTime GetTimestamp() const { return timestamp_; }
    bool GetFlag() const { return flag_; }

private:
    QByteArray key_;
    QByteArray value_;
    TDateTime timestamp_ = 0.0;
    bool flag_ = false;
};

// An item with the given key and value, stamped with the current local date and time, flag clear.
NetworkCacheItem MakeNetworkCacheItem(const QByteArray& key, const QByteArray& value);
