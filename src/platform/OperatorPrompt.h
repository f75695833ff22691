#pragma once
// Operator prompts (message boxes) behind one interface. The installed
// prompt decides how the operator is asked: the console front end asks on
// the terminal; without one (automation server, autorun, tests) the prompt
// never blocks: its text goes to the installed notice sink (standard error
// by default) and the prompt's default answer is taken.
#include <functional>
#include <string>

namespace platform {

// Button sets and answers, numbered like the message-box results the
// callers compare against (1 OK ... 7 No).
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class PromptAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct OperatorPromptRequest {
    std::string caption;
    std::string text;
    PromptButtons buttons = PromptButtons::Ok;
    PromptAnswer defaultAnswer = PromptAnswer::Ok;
};

class IOperatorPrompt {
public:
    virtual ~IOperatorPrompt() = default;
    virtual PromptAnswer Ask(const OperatorPromptRequest& request) = 0;
};

// Asks through the installed prompt, or answers at once with the default.
PromptAnswer AskOperator(const OperatorPromptRequest& request);
// Shorthand for a notice with only an OK button.
void NotifyOperator(const std::string& caption, const std::string& text);

// Installs a prompt (not owned); nullptr restores the non-blocking one.
void SetOperatorPrompt(IOperatorPrompt* prompt);
// Where the non-blocking prompt writes "caption: text" (the server points
// it at its error stream); an empty function restores standard error.
void SetOperatorNoticeSink(std::function<void(const std::string&)> sink);

} // namespace platform
