#include "app/QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QMessageBox::StandardButtons standardButtons(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok: return QMessageBox::Ok;
    case PromptButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon icon(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Plain: return QMessageBox::NoIcon;
    case PromptKind::Information: return QMessageBox::Information;
    case PromptKind::Warning: return QMessageBox::Warning;
    case PromptKind::Error: return QMessageBox::Critical;
    case PromptKind::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

PromptAnswer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok: return PromptAnswer::Ok;
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    default: return PromptAnswer::Cancel;
    }
}

}  // namespace

PromptAnswer QtPrompts::show(PromptKind kind, const QString& caption, const QString& text, PromptButtons buttons)
{
    QMessageBox box(icon(kind), caption.isEmpty() ? QApplication::applicationDisplayName() : caption, text,
                    standardButtons(buttons), QApplication::activeWindow());
    return answerOf(box.exec());
}

std::optional<QString> QtPrompts::input(const QString& caption, const QString& label, const QString& initial)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), caption, label, QLineEdit::Normal, initial, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

std::optional<QString> QtPrompts::password(const QString& caption, const QString& label)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(QApplication::activeWindow(), caption, label, QLineEdit::Password, QString(), &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

std::optional<QString> QtPrompts::folder(const QString& caption, const QString& start)
{
    const QString chosen = QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, start);
    return chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen);
}
