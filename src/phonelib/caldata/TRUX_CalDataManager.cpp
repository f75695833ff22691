#include "phonelib/caldata/TRUX_CalDataManager.h"

#include <cstring>

#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"

TRUX_CalDataManager::TRUX_CalDataManager()
{
    for (auto& c : m_dvgaColumns)
        c.name = "IntVector";
    for (auto& c : m_lnaColumns)
        c.name = "IntVector";
    m_channelColumn.name = "IntVector";
    for (auto& c : m_txLinPdmColumns)
        c.name = "IntVector";
    m_hdetColumn.name = "IntVector";
    m_lpmHdetColumn.name = "IntVector";
    m_txLinGainStates.name = "IntVector";
}

TRUX_CalDataTableLog& TRUX_CalDataManager::GetDataTable()
{
    m_dataTable.SetLogHandler(m_log);
    return m_dataTable;
}

void TRUX_CalDataManager::SetTxDynamicRange(double range, double topPower)
{
    m_txDynamicRange = range;
    m_txMaxPower = topPower;
}

void TRUX_CalDataManager::SetTableNVMode(int nvModeId)
{
    LogLine(LOG_FN, std::string("NV Mode ID: ") + NVModeName(nvModeId));
}

void TRUX_CalDataManager::ClearRxOffsetColumns(int path)
{
    if (path < 0 || path > 3)
        return;
    for (int i = 0; i < 4; ++i)
        m_dvgaColumns[static_cast<size_t>(path * 4 + i)].values.clear();
    for (int i = 0; i < 24; ++i)
        m_lnaColumns[static_cast<size_t>(path * 24 + i)].values.clear();
    m_channelColumn.values.clear();
    m_dlFrequencyColumn.values.clear();
}

void TRUX_CalDataManager::ClearTxLinColumns()
{
    for (auto& c : m_txLinPowerColumns)
        c.values.clear();
    for (auto& c : m_txLinPdmColumns)
        c.values.clear();
    for (auto& c : m_txGroupsC[0])
        c.values.clear();
    m_hdetPowerColumn.values.clear();
    m_hdetColumn.values.clear();
    m_lpmHdetColumn.values.clear();
    m_txLinGainStates.values.clear();
}

void TRUX_CalDataManager::ClearTxLinVsFreqColumns()
{
    for (auto& group : m_txGroupsC)
        for (auto& c : group)
            c.values.clear();
    m_txSingles[0].values.clear();
    m_txSingles[1].values.clear();
}

void TRUX_CalDataManager::ClearTxLimVsFreqColumns()
{
    for (auto& group : m_txGroups16)
        for (auto& c : group)
            c.values.clear();
    m_txSingles[2].values.clear();
    m_txSingles[3].values.clear();
}

TRUX_NamedIntVector& TRUX_CalDataManager::DvgaColumn(int path, int powerMode)
{
    return m_dvgaColumns.at(static_cast<size_t>(path * 4 + powerMode));
}

TRUX_NamedIntVector& TRUX_CalDataManager::LnaColumn(int path, int lnaIndex, int powerMode)
{
    return m_lnaColumns.at(static_cast<size_t>(path * 24 + lnaIndex * 4 + powerMode));
}

bool TRUX_CalDataManager::NV_Manager_AddNVItem(const uint8_t* item)
{
    if (item == nullptr)
        return false;
    const int index = item[0] | (item[1] << 8);
    if (!HasEnumeration(index))
        return false;
    TRUX_CalSpecElement* element = GetElementByEnumeration(index);
    if (element == nullptr)
        return false;
    std::memcpy(element->BinaryData(), item + cal_nv_item_record::kValueDataOffset, TRUX_CalSpecElement::kBinarySize);
    element->DecodeBinaryData();
    element->SetHoldsData(true);
    return true;
}

bool TRUX_CalDataManager::GetNVIdByMeasurementType(int nvModeId, int measurementType, int state, uint16_t* nvId)
{
    const TRUX_CalSpecElement& element = GetElementSpecByMeasurementType(nvModeId, measurementType, state);
    if (nvId != nullptr)
        *nvId = static_cast<uint16_t>(element.NvId());
    return true;
}

bool TRUX_CalDataManager::Override_DPD_NV(int nvModeId, uint8_t* payload, int state)
{
    constexpr size_t kDpdSize = 166440;
    return SetElementPayload(payload, kDpdSize, nvModeId, 223, state, true, true, payload + kDpdSize);
}

void TRUX_CalDataManager::ReadElementNVFromPhone(int nvModeId, int state, uint8_t* out)
{
    std::memset(out, 0, 16);
    const TRUX_CalSpecElement& element = GetElementSpecByMeasurementType(nvModeId, 4, state);
    if (m_phone == nullptr || !m_phone->IsPhoneConnected())
        return;
    uint8_t data[128] = {};
    uint16_t status = 0xFFFF;
    if (!m_phone->DIAG_NV_READ_F(static_cast<uint16_t>(element.NvId()), data, 128, &status) || status != 0)
        return;
    std::memcpy(out, data, 16);
}
