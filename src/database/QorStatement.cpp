#include "database/QorStatement.h"

#include "platform/Prompts.h"
#include "platform/Windows1252.h"

#include <sqlcipher/sqlite3.h>

#include <utility>

namespace {

const char16_t kEmptyText16[] = u"";
const char kEmptyText8[] = "";

bool IsAscii(const unsigned char* bytes, int length)
{
    for (int i = 0; i < length; ++i)
        if (bytes[i] >= 0x80)
            return false;
    return true;
}

bool HoldsReplacementCharacter(const char16_t* text, int units)
{
    for (int i = 0; i < units; ++i)
        if (text[i] == 0xFFFD)
            return true;
    return false;
}

// Bytes after the first that a sequence opened by `lead` still expects; 0 for any other byte.
int ContinuationsAfter(unsigned char lead)
{
    if (lead >= 0xC0 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF7)
        return 3;
    return 0;
}

// True when a sequence is interrupted by a byte that cannot continue it, or is cut off by the
// end. The engine reads such bytes without a replacement character (a Windows-1252 letter and
// the symbol after it look like a short sequence), but decoding them as UTF-8 would eat the byte
// that interrupts them.
bool HoldsBrokenSequence(const QByteArray& bytes)
{
    int pending = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool continuation = byte >= 0x80 && byte <= 0xBF;
        if (pending > 0 && !continuation)
            return true;
        pending = pending > 0 ? pending - 1 : ContinuationsAfter(byte);
    }
    return pending > 0;
}

}  // namespace

QorStatement::QorStatement(sqlite3* db, const char* sql) : db_(db)
{
    Prepare(QByteArray(sql));
}

QorStatement::QorStatement(sqlite3* db, const QString& sql) : db_(db)
{
    Prepare(sql.toUtf8());
}

QorStatement::QorStatement(QorStatement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      error_(std::move(other.error_)),
      errorCode_(std::exchange(other.errorCode_, 0))
{
}

QorStatement& QorStatement::operator=(QorStatement&& other) noexcept
{
    if (this != &other) {
        Finalize();
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        error_ = std::move(other.error_);
        errorCode_ = std::exchange(other.errorCode_, 0);
    }
    return *this;
}

QorStatement::~QorStatement()
{
    Finalize();
}

void QorStatement::Finalize()
{
    if (stmt_) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

void QorStatement::Prepare(const QByteArray& sql)
{
    if (!db_) {
        errorCode_ = SQLITE_MISUSE;
        error_ = QStringLiteral("no database connection");
        return;
    }
    const int rc = sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        Finalize();
        Fail(rc);
    } else if (!stmt_) {
        errorCode_ = SQLITE_MISUSE;
        error_ = QStringLiteral("empty SQL statement");
    }
}

bool QorStatement::Fail(int code)
{
    errorCode_ = code;
    const char* text = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    error_ = QString::fromUtf8(text ? text : sqlite3_errstr(code));
    return false;
}

bool QorStatement::BindInt(int position, int value)
{
    if (!stmt_)
        return false;
    const int rc = sqlite3_bind_int(stmt_, position, value);
    return rc == SQLITE_OK || Fail(rc);
}

bool QorStatement::BindInt64(int position, qint64 value)
{
    if (!stmt_)
        return false;
    const int rc = sqlite3_bind_int64(stmt_, position, value);
    return rc == SQLITE_OK || Fail(rc);
}

bool QorStatement::BindDouble(int position, double value)
{
    if (!stmt_)
        return false;
    const int rc = sqlite3_bind_double(stmt_, position, value);
    return rc == SQLITE_OK || Fail(rc);
}

bool QorStatement::BindText(int position, const QString& value)
{
    if (!stmt_)
        return false;
    const void* text = value.isEmpty() ? static_cast<const void*>(kEmptyText16)
                                       : static_cast<const void*>(value.utf16());
    const int rc = sqlite3_bind_text16(stmt_, position, text, int(value.size() * 2), SQLITE_TRANSIENT);
    return rc == SQLITE_OK || Fail(rc);
}

bool QorStatement::BindBytes(int position, const QByteArray& value)
{
    if (!stmt_)
        return false;
    const char* text = value.isEmpty() ? kEmptyText8 : value.constData();
    const int rc = sqlite3_bind_text(stmt_, position, text, int(value.size()), SQLITE_TRANSIENT);
    return rc == SQLITE_OK || Fail(rc);
}

bool QorStatement::BindBlob(int position, const QByteArray& value)
{
    if (!stmt_)
        return false;
    const int rc = value.isEmpty()
                       ? sqlite3_bind_zeroblob(stmt_, position, 0)
                       : sqlite3_bind_blob(stmt_, position, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    return rc == SQLITE_OK || Fail(rc);
}

bool QorStatement::BindNull(int position)
{
    if (!stmt_)
        return false;
    const int rc = sqlite3_bind_null(stmt_, position);
    return rc == SQLITE_OK || Fail(rc);
}

bool QorStatement::Execute()
{
    if (!stmt_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    return Fail(rc);
}

bool QorStatement::Next()
{
    if (!stmt_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        Fail(rc);
    return false;
}

bool QorStatement::Reset()
{
    if (!stmt_)
        return false;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    errorCode_ = 0;
    error_.clear();
    return true;
}

int QorStatement::ColumnCount() const
{
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

bool QorStatement::IsNull(int column) const
{
    return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int QorStatement::ColumnInt(int column) const
{
    return stmt_ ? sqlite3_column_int(stmt_, column) : 0;
}

qint64 QorStatement::ColumnInt64(int column) const
{
    return stmt_ ? sqlite3_column_int64(stmt_, column) : 0;
}

double QorStatement::ColumnDouble(int column) const
{
    return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0;
}

QString QorStatement::ColumnText(int column) const
{
    return stmt_ ? ReadText(stmt_, column) : QString();
}

QByteArray QorStatement::ColumnBytes(int column) const
{
    if (!stmt_)
        return {};
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int length = sqlite3_column_bytes(stmt_, column);
    return bytes ? QByteArray(bytes, length) : QByteArray();
}

QByteArray QorStatement::ColumnBlob(int column) const
{
    if (!stmt_)
        return {};
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    const int length = sqlite3_column_bytes(stmt_, column);
    return bytes ? QByteArray(bytes, length) : QByteArray();
}

void QorStatement::ShowError() const
{
    GetPrompts().messageText(error_);
}

QString QorStatement::ReadText(sqlite3_stmt* stmt, int column)
{
    const auto* stored = sqlite3_column_text(stmt, column);
    if (!stored)
        return QString();
    const int length = sqlite3_column_bytes(stmt, column);
    if (IsAscii(stored, length))
        return QString::fromLatin1(reinterpret_cast<const char*>(stored), length);

    // Asking for the UTF-16 form may replace the buffer of the stored bytes: copy them first.
    const QByteArray bytes(reinterpret_cast<const char*>(stored), length);
    const auto* text16 = static_cast<const char16_t*>(sqlite3_column_text16(stmt, column));
    const int units = sqlite3_column_bytes16(stmt, column) / 2;
    if ((text16 && HoldsReplacementCharacter(text16, units)) || HoldsBrokenSequence(bytes))
        return Windows1252::decode(bytes);
    return DecodeUtf8Leniently(bytes.constData(), int(bytes.size()));
}

QString QorStatement::DecodeUtf8Leniently(const char* bytes, int length)
{
    QString text;
    text.reserve(length);
    char32_t value = 0;
    int pending = 0;
    for (int i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (pending == 0) {
            if (byte < 0x80) {
                text.append(QChar(byte));
            } else if (byte >= 0xC0 && byte <= 0xDF) {
                value = byte & 0x1F;
                pending = 1;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                value = byte & 0x0F;
                pending = 2;
            } else if (byte >= 0xF0 && byte <= 0xF7) {
                value = byte & 0x07;
                pending = 3;
            }
            continue;
        }
        value = (value << 6) + (byte - 0x80u);
        if (--pending == 0) {
            if (value > 0xFFFF && value <= 0x10FFFF) {
                const char32_t codePoint[] = {value};
                text.append(QString::fromUcs4(codePoint, 1));
            } else {
                text.append(QChar(char16_t(value)));
            }
        }
    }
    return text;
}
