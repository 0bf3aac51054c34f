#pragma once

#include <QString>
#include <memory>
#include <optional>

// Every message box, question and input dialog of the program goes through this interface, so that
// lower layers and controllers can be tested with scripted answers. Windows install the Qt
// implementation at start-up; without one, messages go to standard error and questions are declined.

enum class PromptKind { Plain, Information, Warning, Error, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

class Prompts {
public:
    virtual ~Prompts() = default;

    virtual PromptAnswer show(PromptKind kind, const QString& caption, const QString& text,
                              PromptButtons buttons) = 0;
    virtual std::optional<QString> input(const QString& caption, const QString& label,
                                         const QString& initial) = 0;
    virtual std::optional<QString> password(const QString& caption, const QString& label) = 0;
    virtual std::optional<QString> folder(const QString& caption, const QString& start) = 0;

    // A plain message box with string-table text `id`.
    void message(int id);
    void messageText(const QString& text);
    void error(const QString& text);
    PromptAnswer question(int id, PromptButtons buttons = PromptButtons::YesNo,
                          const QString& caption = QString());
};

Prompts& GetPrompts();
// Installs the process's prompts and returns the previous ones (null for the built-in default).
std::unique_ptr<Prompts> SetPrompts(std::unique_ptr<Prompts> prompts);
