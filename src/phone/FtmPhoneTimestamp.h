#pragma once
// The time-profiler context of one FTM phone object method: named after the
// method, category 0x10 unless given, started on construction and stopped
// when the method leaves (also through an exception).
#include <cstdint>

#include "logging/CTimeProfiler.h"

class FtmPhoneTimestamp {
public:
    explicit FtmPhoneTimestamp(const char* name, uint32_t category = 0x10) : stamp_(name, category)
    {
        GetTimeProfiler().Start(stamp_);
    }
    ~FtmPhoneTimestamp() { GetTimeProfiler().Stop(stamp_); }
    FtmPhoneTimestamp(const FtmPhoneTimestamp&) = delete;
    FtmPhoneTimestamp& operator=(const FtmPhoneTimestamp&) = delete;

private:
    CTimeProfiler::CTimestamp stamp_;
};
