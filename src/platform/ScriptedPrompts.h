#pragma once

#include "platform/Prompts.h"

#include <deque>
#include <vector>

// Prompts for tests: records every prompt shown and answers from a script.
class ScriptedPrompts final : public Prompts {
public:
    struct Shown {
        PromptKind kind;
        QString caption;
        QString text;
        PromptButtons buttons;
    };

    PromptAnswer show(PromptKind kind, const QString& caption, const QString& text, PromptButtons buttons) override;
    std::optional<QString> input(const QString& caption, const QString& label, const QString& initial) override;
    std::optional<QString> password(const QString& caption, const QString& label) override;
    std::optional<QString> folder(const QString& caption, const QString& start) override;

    // Answers given in order; when they run out, show() answers `defaultAnswer` and the
    // text prompts answer "cancelled".
    void answer(PromptAnswer answer) { answers_.push_back(answer); }
    void answerText(std::optional<QString> text) { texts_.push_back({text.has_value(), text.value_or(QString())}); }
    void setDefaultAnswer(PromptAnswer answer) { defaultAnswer_ = answer; }

    const std::vector<Shown>& shown() const { return shown_; }
    QStringList shownTexts() const;
    void clear() { shown_.clear(); }

private:
    std::optional<QString> nextText(const QString& caption, const QString& label);

    std::vector<Shown> shown_;
    std::deque<PromptAnswer> answers_;
    struct ScriptedText {
        bool given;  // false: the dialog is cancelled
        QString text;
    };
    std::deque<ScriptedText> texts_;
    PromptAnswer defaultAnswer_ = PromptAnswer::Ok;
};
