#include "phonelib/common/CTRUX_Exception.h"

#include <array>
#include <mutex>
#include <set>
#include <utility>

namespace {

constexpr int kKindCount = 4;

struct KindRegistries
{
    std::mutex lock;
    std::array<std::set<std::string>, kKindCount> names;
};

KindRegistries& registries()
{
    static KindRegistries r;
    return r;
}

bool isRegistered(int kind, const std::string& name)
{
    KindRegistries& r = registries();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.names[static_cast<std::size_t>(kind)].count(name) != 0;
}

} // namespace

CTRUX_Exception::CTRUX_Exception(const std::string& name, const std::string& message,
                                 const std::string& detail, std::int32_t code)
    : m_name(name), m_message(message), m_detail(detail), m_code(code)
{
}

CTRUX_Exception::~CTRUX_Exception() = default;

void CTRUX_Exception::report()
{
}

std::string CTRUX_Exception::GetName() const
{
    return m_name;
}

std::string CTRUX_Exception::GetMessageText() const
{
    return m_message;
}

void CTRUX_Exception::SetName(const std::string& name)
{
    m_name = name;
}

void CTRUX_Exception::SetMessageText(const std::string& message)
{
    m_message = message;
}

void CTRUX_Exception::GetDetail(std::string& detail, std::int32_t& code) const
{
    detail = m_detail;
    code = m_code;
}

bool CTRUX_Exception::IsKnownKind() const
{
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (isRegistered(kind, m_name)) {
            return true;
        }
    }
    return false;
}

int CTRUX_Exception::GetKind() const
{
    return isRegistered(KIND_PHONE, m_name) ? KIND_PHONE : KIND_GENERAL;
}

std::string CTRUX_Exception::GetKindName() const
{
    return KindName(GetKind());
}

std::string CTRUX_Exception::KindName(int kind)
{
    switch (kind) {
    case KIND_GENERAL:
        return "GENERAL_EXCEPTION";
    case KIND_PHONE:
        return "PHONE_EXCEPTION";
    default:
        return "UNKNOWN";
    }
}

void CTRUX_Exception::RegisterKind(int kind, const std::string& name)
{
    if (kind < 0 || kind >= kKindCount) {
        return;
    }
    KindRegistries& r = registries();
    std::lock_guard<std::mutex> guard(r.lock);
    r.names[static_cast<std::size_t>(kind)].insert(name);
}
