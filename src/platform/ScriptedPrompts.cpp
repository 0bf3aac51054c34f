#include "platform/ScriptedPrompts.h"

#include <QStringList>

PromptAnswer ScriptedPrompts::show(PromptKind kind, const QString& caption, const QString& text,
                                   PromptButtons buttons)
{
    shown_.push_back({kind, caption, text, buttons});
    if (answers_.empty())
        return defaultAnswer_;
    const auto answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompts::nextText(const QString& caption, const QString& label)
{
    shown_.push_back({PromptKind::Question, caption, label, PromptButtons::OkCancel});
    if (texts_.empty())
        return std::nullopt;
    const ScriptedText next = texts_.front();
    texts_.pop_front();
    if (!next.given)
        return std::nullopt;
    return next.text;
}

std::optional<QString> ScriptedPrompts::input(const QString& caption, const QString& label, const QString&)
{
    return nextText(caption, label);
}

std::optional<QString> ScriptedPrompts::password(const QString& caption, const QString& label)
{
    return nextText(caption, label);
}

std::optional<QString> ScriptedPrompts::folder(const QString& caption, const QString& start)
{
    return nextText(caption, start);
}

QStringList ScriptedPrompts::shownTexts() const
{
    QStringList texts;
    for (const auto& item : shown_)
        texts << item.text;
    return texts;
}
