#pragma once

#include "database/QorStatement.h"

#include <QByteArray>

// Blob columns of the balance tables whose empty value is stored as NULL (an empty series, an
// empty answer vector, a maze without cells), as older files hold them.
namespace BlobColumns {

inline bool BindBlobOrNull(QorStatement& statement, int position, const QByteArray& bytes)
{
    return bytes.isEmpty() ? statement.BindNull(position) : statement.BindBlob(position, bytes);
}

}  // namespace BlobColumns
