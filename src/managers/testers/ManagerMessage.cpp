#include "managers/testers/ManagerMessage.h"

#include "base/CApplicationException.h"
#include "platform/WinFormat.h"

ManagerMessage& ManagerMessage::Begin()
{
    text_.clear();
    return *this;
}

ManagerMessage& ManagerMessage::operator<<(const std::string& text)
{
    text_ += text;
    return *this;
}

ManagerMessage& ManagerMessage::operator<<(const char* text)
{
    text_ += text ? text : "";
    return *this;
}

ManagerMessage& ManagerMessage::operator<<(char c)
{
    text_ += c;
    return *this;
}

ManagerMessage& ManagerMessage::operator<<(int value)
{
    text_ += std::to_string(value);
    return *this;
}

ManagerMessage& ManagerMessage::operator<<(unsigned value)
{
    text_ += std::to_string(value);
    return *this;
}

ManagerMessage& ManagerMessage::operator<<(long value)
{
    text_ += std::to_string(value);
    return *this;
}

ManagerMessage& ManagerMessage::operator<<(double value)
{
    text_ += platform::WinFormat("%g", value);
    return *this;
}

void ManagerMessage::Throw() const
{
    throw CApplicationException("GENERAL_EXCEPTION", text_, "", -1, "");
}
