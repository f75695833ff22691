#include "sweep/BuilderMessage.h"

#include "logging/streams/CUIManagerV1_0.h"

void BuilderDebug(const std::string& text, bool lineEnd)
{
    if (CUIManagerV1_0* ui = GetUIManager())
        ui->WriteDebug(text, lineEnd);
}

void BuilderErrorStream(const std::string& text)
{
    if (CUIManagerV1_0* ui = GetUIManager())
        ui->WriteError(text, true);
}
