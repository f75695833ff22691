#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

TRUX_CalDataManager_Exception::TRUX_CalDataManager_Exception(const char* format, ...)
{
    m_message[0] = '\0';
    if (format == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_message, sizeof m_message, format, args);
    va_end(args);
    m_message[sizeof m_message - 1] = '\0';
}

int TRUX_CalDataManager_Exception::GetMessage(char* buffer, size_t size) const
{
    if (buffer == nullptr || size == 0)
        return 1;
    const size_t room = std::min<size_t>(size, sizeof m_message);
    const size_t n = std::min(std::strlen(m_message), room - 1);
    std::memcpy(buffer, m_message, n);
    buffer[n] = '\0';
    return 1;
}
