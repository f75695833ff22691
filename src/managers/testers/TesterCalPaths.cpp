#include "managers/testers/TesterCalPaths.h"

#include "managers/testenv/ICalPathManager.h"

namespace detail_TesterCalPaths {
ITesterCalPaths* g_source = nullptr;

// The station's cal path manager, used while no other source is installed.
class StationCalPaths : public ITesterCalPaths {
public:
    int GetInputCalPathNumber(CIEEE488_EV* session) override
    {
        return GetCalPathManager()->GetInputCalPathNumber(session);
    }
    int GetOutputCalPathNumber(CIEEE488_EV* session) override
    {
        return GetCalPathManager()->GetOutputCalPathNumber(session);
    }
};
} // namespace detail_TesterCalPaths

ITesterCalPaths& GetTesterCalPaths()
{
    static detail_TesterCalPaths::StationCalPaths station;
    if (!detail_TesterCalPaths::g_source)
        return station;
    return *detail_TesterCalPaths::g_source;
}

void SetTesterCalPaths(ITesterCalPaths* source)
{
    detail_TesterCalPaths::g_source = source;
}
