#include "platform/Prompts.h"

#include "resources/StringTable.h"

#include <cstdio>

namespace {

class ConsolePrompts final : public Prompts {
public:
    PromptAnswer show(PromptKind, const QString& caption, const QString& text, PromptButtons buttons) override
    {
        std::fprintf(stderr, "%s%s%s\n", qPrintable(caption), caption.isEmpty() ? "" : ": ", qPrintable(text));
        switch (buttons) {
        case PromptButtons::Ok: return PromptAnswer::Ok;
        case PromptButtons::OkCancel: return PromptAnswer::Cancel;
        case PromptButtons::YesNo:
        case PromptButtons::YesNoCancel: return PromptAnswer::No;
        }
        return PromptAnswer::Cancel;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> password(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> folder(const QString&, const QString&) override { return std::nullopt; }
};

std::unique_ptr<Prompts>& installed()
{
    static std::unique_ptr<Prompts> prompts;
    return prompts;
}

}  // namespace

void Prompts::message(int id)
{
    messageText(LoadStr(id));
}

void Prompts::messageText(const QString& text)
{
    show(PromptKind::Plain, QString(), text, PromptButtons::Ok);
}

void Prompts::error(const QString& text)
{
    show(PromptKind::Error, QString(), text, PromptButtons::Ok);
}

PromptAnswer Prompts::question(int id, PromptButtons buttons, const QString& caption)
{
    return show(PromptKind::Question, caption, LoadStr(id), buttons);
}

Prompts& GetPrompts()
{
    static ConsolePrompts fallback;
    auto& prompts = installed();
    return prompts ? *prompts : static_cast<Prompts&>(fallback);
}

std::unique_ptr<Prompts> SetPrompts(std::unique_ptr<Prompts> prompts)
{
    auto previous = std::move(installed());
    installed() = std::move(prompts);
    return previous;
}
