#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// One running program per user: a lock file in the runtime folder, held for the whole run and
// released when this object goes. A lock left by a crashed run is taken over.
class SingleInstanceLock {
public:
    static constexpr const char* kName = "QORLABS_Equiloom_Summit_mutex";

    explicit SingleInstanceLock(const QString& folder);
    ~SingleInstanceLock();

    // False when another instance holds the lock or it cannot be created.
    bool acquire();
    void release();
    bool held() const { return held_; }

private:
    QLockFile file_;
    bool held_ = false;
};
