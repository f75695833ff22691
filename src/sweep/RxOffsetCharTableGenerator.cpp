#include "sweep/RxOffsetCharTableGenerator.h"

RxOffsetCharTableGenerator& RxOffsetCharTableGenerator::GetInstance()
{
    static RxOffsetCharTableGenerator instance;
    return instance;
}

void RxOffsetCharTableGenerator::GetRxOffsets(int32_t rfMode, uint32_t device, uint32_t instance,
                                              RxCharOffsetMap& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_table.find(TableKey(rfMode, device, instance));
    if (it != m_table.end())
        out = it->second;
}

void RxOffsetCharTableGenerator::SetRxOffsets(int32_t rfMode, uint32_t device, uint32_t instance,
                                              const RxCharOffsetMap& offsets)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_table[TableKey(rfMode, device, instance)] = offsets;
}

void RxOffsetCharTableGenerator::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_table.clear();
}
