#pragma once

#include "core/QorTypes.h"

#include <QString>

// The identity of a kind of test: key, name, author, description and creation date. Base of the
// balance protocol.
class CQorTestType {
public:
    CQorTestType() = default;
    CQorTestType(const CQorTestType&) = default;
    CQorTestType& operator=(const CQorTestType&) = default;
    ~CQorTestType() = default;

    bool SetID(int id);
    bool SetName(const QString& text);
    bool SetAuthor(const QString& text);
    bool SetDescription(const QString& text);
    bool SetCreated(const TDateTime& value);

    // -1 while not stored.
    int GetID() const { return id_; }
    const QString& GetName() const { return name_; }
    const QString& GetAuthor() const { return author_; }
    const QString& GetDescription() const { return description_; }
    TDateTime GetCreated() const { return created_; }

private:
    int id_ = -1;
    QString name_;
    QString author_;
    QString description_;
    TDateTime created_ = 0.0;
};
