#include "platform/OperatorPrompt.h"

#include <atomic>
#include <iostream>
#include <mutex>

namespace platform {

namespace detail_OperatorPrompt {

std::atomic<IOperatorPrompt*> g_prompt{nullptr};
std::mutex g_sinkLock;
std::function<void(const std::string&)> g_sink;

} // namespace detail_OperatorPrompt

PromptAnswer AskOperator(const OperatorPromptRequest& request)
{
    if (IOperatorPrompt* prompt = detail_OperatorPrompt::g_prompt.load())
        return prompt->Ask(request);
    const std::string line = request.caption.empty() ? request.text : request.caption + ": " + request.text;
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(detail_OperatorPrompt::g_sinkLock);
        sink = detail_OperatorPrompt::g_sink;
    }
    if (sink)
        sink(line);
    else
        std::cerr << line << std::endl;
    return request.defaultAnswer;
}

void NotifyOperator(const std::string& caption, const std::string& text)
{
    AskOperator({caption, text, PromptButtons::Ok, PromptAnswer::Ok});
}

void SetOperatorPrompt(IOperatorPrompt* prompt)
{
    detail_OperatorPrompt::g_prompt = prompt;
}

void SetOperatorNoticeSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> lock(detail_OperatorPrompt::g_sinkLock);
    detail_OperatorPrompt::g_sink = std::move(sink);
}

} // namespace platform
