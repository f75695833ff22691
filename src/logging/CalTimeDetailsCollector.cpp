#include "logging/CalTimeDetailsCollector.h"

void CalTimeDetailsCollector::SetContext(int32_t technology, CalTimeBandKey band, int32_t segmentType)
{
    technology_ = technology;
    band_ = band;
    segmentType_ = segmentType;
}

CalTimeDetailsRecord& CalTimeDetailsCollector::CurrentRecord()
{
    return records_[technology_][band_][calType_][segmentType_];
}

void CalTimeDetailsCollector::CountSegment(int32_t kind)
{
    CalTimeDetailsRecord& r = CurrentRecord();
    if (kind == 0)
        ++r.buildSegments;
    else if (kind == 1)
        ++r.executeSegments;
}

void CalTimeDetailsCollector::CountRadioSetupSegment(uint32_t level, int32_t kind)
{
    if (level >= kCalTimeSetupLevels || (kind != 0 && kind != 1))
        return;
    ++CurrentRecord().radioSetupSegments[level][static_cast<size_t>(kind)];
}

void CalTimeDetailsCollector::CountPathAggregation(uint32_t level)
{
    if (level <= 2)
        ++CurrentRecord().pathAggregations;
}

void CalTimeDetailsCollector::SetRadioSetupSegmentLength(uint32_t level, uint64_t length, int32_t kind)
{
    if (level >= kCalTimeSetupLevels || (kind != 0 && kind != 1))
        return;
    CalTimeDetailsRecord& r = CurrentRecord();
    r.radioSetupLengths[level][static_cast<size_t>(kind)] = length;
    if (level == 0 && kind == 0)
        r.lastFullBuildLength = length;
}

const CalTimeDetailsRecord* CalTimeDetailsCollector::Find(int32_t technology, CalTimeBandKey band, int32_t calType,
                                                          int32_t segmentType) const
{
    const auto t = records_.find(technology);
    if (t == records_.end())
        return nullptr;
    const auto b = t->second.find(band);
    if (b == t->second.end())
        return nullptr;
    const auto c = b->second.find(calType);
    if (c == b->second.end())
        return nullptr;
    const auto s = c->second.find(segmentType);
    return s == c->second.end() ? nullptr : &s->second;
}

void CalTimeDetailsCollector::Reset()
{
    *this = CalTimeDetailsCollector();
}

CalTimeDetailsCollector& GetCalTimeDetailsCollector()
{
    static CalTimeDetailsCollector collector;
    return collector;
}
