#pragma once

#include "database/QorStatement.h"

#include <QByteArray>
#include <QString>
#include <span>
#include <type_traits>
#include <variant>

// The answer columns of a questionnaire table, each tied to the record's getter and setter, so
// that one table of columns drives both the writes and the reads of a mapper.
namespace QuestionnaireAnswers {

template <typename Record>
struct IntAnswer {
    int column;
    int (Record::*get)() const;
    void (Record::*set)(int);
};

template <typename Record>
struct TextAnswer {
    int column;
    const QString& (Record::*get)() const;
    void (Record::*set)(const QString&);
};

// A text kept in a blob column, in the form `toBlob` makes and `fromBlob` reads back.
template <typename Record>
struct BlobTextAnswer {
    int column;
    const QString& (Record::*get)() const;
    void (Record::*set)(const QString&);
    QByteArray (*toBlob)(const QString&);
    QString (*fromBlob)(const QByteArray&);
};

template <typename Record>
using Answer = std::variant<IntAnswer<Record>, TextAnswer<Record>, BlobTextAnswer<Record>>;

// Binds every answer of `record`, each column c at position c + `shift`. False at the first value
// that does not bind.
template <typename Record>
bool Bind(QorStatement& st, const Record& record, std::span<const std::type_identity_t<Answer<Record>>> answers,
          int shift)
{
    for (const Answer<Record>& answer : answers) {
        const bool bound = std::visit(
            [&](const auto& field) {
                using Field = std::decay_t<decltype(field)>;
                const int position = field.column + shift;
                if constexpr (std::is_same_v<Field, IntAnswer<Record>>)
                    return st.BindInt(position, (record.*field.get)());
                else if constexpr (std::is_same_v<Field, TextAnswer<Record>>)
                    return st.BindText(position, (record.*field.get)());
                else
                    return st.BindBlob(position, field.toBlob((record.*field.get)()));
            },
            answer);
        if (!bound)
            return false;
    }
    return true;
}

// Sets every answer of `record` from its column of the current row.
template <typename Record>
void Read(const QorStatement& st, Record& record, std::span<const std::type_identity_t<Answer<Record>>> answers)
{
    for (const Answer<Record>& answer : answers) {
        std::visit(
            [&](const auto& field) {
                using Field = std::decay_t<decltype(field)>;
                if constexpr (std::is_same_v<Field, IntAnswer<Record>>)
                    (record.*field.set)(st.ColumnInt(field.column));
                else if constexpr (std::is_same_v<Field, TextAnswer<Record>>)
                    (record.*field.set)(st.ColumnText(field.column));
                else
                    (record.*field.set)(field.fromBlob(st.ColumnBlob(field.column)));
            },
            answer);
    }
}

}  // namespace QuestionnaireAnswers
