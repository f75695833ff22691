#include "rzc/RZCReportText.h"

#include "base/ServiceHooks.h"
#include "platform/WinFormat.h"

RZCReportText::RZCReportText(const std::string& title)
{
    const std::string rule = "\t-------------------------------------------------\n";
    text_ = rule + "\t" + title + "\n" + rule;
}

void RZCReportText::Line(const std::string& label, const std::string& value)
{
    text_ += platform::WinFormat("\t%-16s%-16s\n", label.c_str(), value.c_str());
}

void RZCReportText::Write() const
{
    std::string text = text_;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    core_services::WriteDebugLine(text);
}
