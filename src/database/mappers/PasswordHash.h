#pragma once

#include <QString>

// Login passwords are never kept in clear text: the users table holds a salted PBKDF2-HMAC-SHA256
// hash in the form "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
namespace PasswordHash {

// A new hash of `password` with a fresh random salt; an empty text when no random salt could be had.
QString Make(const QString& password);

// True when `stored` is a hash made by Make (as opposed to a password kept by older software).
bool IsHashed(const QString& stored);

// True when `password` matches `stored`. A hashed text is checked by recomputing the hash; a clear
// text stored by older software is compared as it stands. Both comparisons take the same time
// whatever the position of the first difference.
bool Verify(const QString& password, const QString& stored);

}  // namespace PasswordHash
