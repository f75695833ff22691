#include "managers/testers/TesterCalPaths.h"

#include "base/CApplicationException.h"

namespace detail_TesterCalPaths {
ITesterCalPaths* g_source = nullptr;
} // namespace detail_TesterCalPaths

ITesterCalPaths& GetTesterCalPaths()
{
    if (!detail_TesterCalPaths::g_source)
        throw CApplicationException("GENERAL_EXCEPTION", "GetCalPathManager -- not available in this build yet", "", -1,
                                    "");
    return *detail_TesterCalPaths::g_source;
}

void SetTesterCalPaths(ITesterCalPaths* source)
{
    detail_TesterCalPaths::g_source = source;
}
