#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQL statement, finalized when the object goes away. Every mapper runs its SQL
// through this helper: values are bound by position (from 1), writes are stepped with their
// result checked, and a failure leaves false plus the engine's text in Error().
//
//     QorStatement st(db->GetHandle(), "UPDATE Groups SET Name = ? WHERE ID = ?");
//     if (!st.BindText(1, name) || !st.BindInt(2, id) || !st.Execute())
//         return fail(st.Error());
class QorStatement {
public:
    QorStatement(sqlite3* db, const char* sql);
    QorStatement(sqlite3* db, const QString& sql);
    QorStatement(const QorStatement&) = delete;
    QorStatement& operator=(const QorStatement&) = delete;
    QorStatement(QorStatement&& other) noexcept;
    QorStatement& operator=(QorStatement&& other) noexcept;
    ~QorStatement();

    bool IsPrepared() const { return stmt_ != nullptr; }
    explicit operator bool() const { return IsPrepared(); }
    // The engine's text of the last failure (prepare, bind or step); empty while none failed.
    const QString& Error() const { return error_; }
    // The engine's result code of the last failure (0 while none failed).
    int ErrorCode() const { return errorCode_; }

    bool BindInt(int position, int value);
    bool BindInt64(int position, qint64 value);
    bool BindDouble(int position, double value);
    // Bound as UTF-16 with its length; an empty text is bound as an empty text, never as NULL.
    bool BindText(int position, const QString& value);
    // Bound as its 8-bit bytes with their length; an empty text as an empty text.
    bool BindBytes(int position, const QByteArray& value);
    // An empty array is bound as a zero-length blob, never as NULL.
    bool BindBlob(int position, const QByteArray& value);
    bool BindNull(int position);

    // Steps a write once. True when the engine finished it; false with Error() otherwise.
    bool Execute();
    // Steps a read: true while a row comes; false at the end or on a failure (see Failed()).
    bool Next();
    // True when the last step failed (rather than ended).
    bool Failed() const { return errorCode_ != 0; }
    // Makes the statement ready to run again with new bindings.
    bool Reset();

    int ColumnCount() const;
    bool IsNull(int column) const;
    int ColumnInt(int column) const;
    qint64 ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    // The column's text read with ReadText's rules.
    QString ColumnText(int column) const;
    // The column's stored bytes, as they are.
    QByteArray ColumnBytes(int column) const;
    QByteArray ColumnBlob(int column) const;

    sqlite3_stmt* Handle() const { return stmt_; }

    // Shows Error() to the user through the prompts seam.
    void ShowError() const;

    // The text of one column of the current row. Bytes that are not valid UTF-8 (the engine's
    // own UTF-16 reading holds U+FFFD) are taken as Windows-1252 text, written so by older
    // programs; otherwise the UTF-8 is decoded leniently: stray continuation bytes and bytes that
    // can start no sequence are skipped. A NULL column gives an empty text.
    static QString ReadText(sqlite3_stmt* stmt, int column);
    // The lenient UTF-8 decoding of ReadText, for bytes already known to be valid for the engine.
    static QString DecodeUtf8Leniently(const char* bytes, int length);

private:
    void Prepare(const QByteArray& sql);
    bool Fail(int code);
    void Finalize();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QString error_;
    int errorCode_ = 0;
};
