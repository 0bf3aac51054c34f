#pragma once

#include "platform/Prompts.h"

class QWidget;

// Prompts shown as Qt message boxes and input dialogs.
class QtPrompts final : public Prompts {
public:
    PromptAnswer show(PromptKind kind, const QString& caption, const QString& text, PromptButtons buttons) override;
    std::optional<QString> input(const QString& caption, const QString& label, const QString& initial) override;
    std::optional<QString> password(const QString& caption, const QString& label) override;
    std::optional<QString> folder(const QString& caption, const QString& start) override;
};
