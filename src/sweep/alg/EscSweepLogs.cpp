// The scoped profiler context of the ESC sweep-data logs.
#include "sweep/alg/EscSweepLogs.h"

namespace esc_log {

Profile::Profile(const std::string& name) : stamp_(name, 4)
{
    GetTimeProfiler().Start(stamp_);
}

Profile::~Profile()
{
    GetTimeProfiler().Stop(stamp_);
}

} // namespace esc_log
