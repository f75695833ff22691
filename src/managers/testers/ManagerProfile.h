#pragma once
// The time-profiler context of one tester operation: named by the operation
// alone, category 128, started here and stopped on every exit.
#include "logging/CTimeProfiler.h"

#include <string>

class ManagerProfile {
public:
    explicit ManagerProfile(const std::string& operation, uint32_t category = kTesterManagerCategory)
        : timestamp_(operation, category)
    {
        GetTimeProfiler().Start(timestamp_);
    }
    ManagerProfile(const ManagerProfile&) = delete;
    ManagerProfile& operator=(const ManagerProfile&) = delete;

    static constexpr uint32_t kTesterManagerCategory = 128;

private:
    CTimeProfiler::CTimestamp timestamp_;
};
