// Unified property-list queries: RFFE device identities, calibration device
// attributes, the Tx override parameters in force and the calibration input
// parameters, each answered through a delayed response.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/FtmPropertyList.h"
#include "phonelib/ftm/UnifiedQueryRecords.h"

namespace detail_DiagFtmUnifiedQueries {

std::atomic<int32_t> g_boardId{-1};

uint32_t Dword(const std::vector<uint8_t>& r, size_t at)
{
    uint32_t v = 0;
    if (at + 4 <= r.size())
        std::memcpy(&v, r.data() + at, 4);
    return v;
}

// The properties of a response: count at countAt, entries from first,
// never more than the response carries.
std::vector<FtmProperty> Properties(const std::vector<uint8_t>& r, size_t countAt, size_t first)
{
    const uint32_t count = Dword(r, countAt);
    const size_t available = r.size() > first ? (r.size() - first) / 12 : 0;
    std::vector<FtmProperty> out(std::min<size_t>(count, available));
    if (!out.empty())
        std::memcpy(out.data(), r.data() + first, 12 * out.size());
    return out;
}

} // namespace detail_DiagFtmUnifiedQueries

int32_t DlixGetCurrentBoardId()
{
    return detail_DiagFtmUnifiedQueries::g_boardId.load();
}

void DlixSetCurrentBoardId(int32_t boardId)
{
    detail_DiagFtmUnifiedQueries::g_boardId.store(boardId);
}

bool DiagFtmCellular::UnifiedQuery(uint16_t command, std::initializer_list<uint32_t> leading, const FtmPropertyList& request,
                                   std::vector<uint8_t>& response)
{
    const uint32_t n = std::min(request.count, FtmPropertyList::kCapacity);
    FormatUnifiedQueryHeader(command, static_cast<uint16_t>(18 + 4 * (leading.size() + 1) + 12 * n));
    for (uint32_t v : leading)
        m_packet.PushDword(v);
    PushProperties(request);
    m_diag->ClearSequenceResponsesNow();
    uint8_t* data = nullptr;
    int32_t size = 0;
    uint32_t status = 0;
    const bool ok = m_diag->FTM_RF_SendAndWait(m_packet, &data, &size, &status, static_cast<uint32_t>(m_diag->GetTimeOut(0)));
    if (ok && data != nullptr)
        response.assign(data, data + std::max(size, 0));
    delete[] data;
    return ok;
}

bool DiagFtmCellular::UnifiedRffeDeviceInfo(const FtmPropertyList* request, ::UnifiedRffeDeviceInfo* out)
{
    if (request == nullptr || out == nullptr)
        return false;
    std::vector<uint8_t> r;
    if (!UnifiedQuery(8, {}, *request, r))
        return false;
    if (detail_DiagFtmUnifiedQueries::Dword(r, 26) != 16)
        return false;
    const auto props = detail_DiagFtmUnifiedQueries::Properties(r, 26, 30);
    if (props.size() != 16)
        return false;
    bool result = true;
    unsigned mfg = 0, prd = 0, rev = 0;
    for (const FtmProperty& p : props) {
        const uint16_t v = static_cast<uint16_t>(p.value);
        switch (p.type) {
        case 10:
            out->status = v;
            Log().TextOut(LOG_INF_DEV, "FTM_RFFE_DEVICE_INFO_RSP_STATUS_PROP value %d, ", v);
            break;
        case 11:
            if (mfg < 5)
                out->manufacturerIds[mfg++] = v;
            Log().TextOut(LOG_INF_DEV, "FTM_RFFE_DEVICE_INFO_MFG_ID_PROP value %d, ", v);
            break;
        case 12:
            if (prd < 5)
                out->productIds[prd++] = v;
            Log().TextOut(LOG_INF_DEV, "FTM_RFFE_DEVICE_INFO_PRD_ID_PROP value %d, ", v);
            break;
        case 13:
            if (rev < 5)
                out->revisionIds[rev++] = v;
            Log().TextOut(LOG_INF_DEV, "FTM_RFFE_DEVICE_INFO_REV_ID_PROP value %d, ", v);
            break;
        default:
            Log().TextOut(LOG_ERR, "FTM_UNIFIED_RFFE_DEVICE_INFO(). Unsupported property type %d, ", static_cast<int>(p.type));
            result = false;
        }
    }
    return result;
}

bool DiagFtmCellular::UnifiedCalDeviceAttributes(const FtmPropertyList* request, ::UnifiedCalDeviceAttributes* out)
{
    if (request == nullptr || out == nullptr)
        return false;
    std::vector<uint8_t> r;
    if (!UnifiedQuery(11, {}, *request, r))
        return false;
    const auto props = detail_DiagFtmUnifiedQueries::Properties(r, 26, 30);
    if (detail_DiagFtmUnifiedQueries::Dword(r, 26) != 2 || props.size() != 2)
        return false;
    bool result = true;
    for (const FtmProperty& p : props) {
        const uint8_t v = static_cast<uint8_t>(p.value);
        if (p.type == 0) {
            out->status = v;
            Log().TextOut(LOG_INF_DEV, "FTM_CAL_DEVICE_INFO_RSP_STATUS_PROP value %d, ", v);
        } else if (p.type == 1) {
            out->boardId = v;
            DlixSetCurrentBoardId(v);
            Log().TextOut(LOG_INF_DEV, "FTM_CAL_DEVICE_ATTRIBUTES_BOARD_ID_PROP value %d, ", v);
        } else {
            Log().TextOut(LOG_ERR, "FTM_UNIFIED_CAL_DEVICE_ATTRIBUTES(). Unsupported property type %d, ", static_cast<int>(p.type));
            result = false;
        }
    }
    return result;
}

bool DiagFtmCellular::TxOverrideParamsQuery(const FtmPropertyList* request, TxOverrideParams* out)
{
    if (request == nullptr || out == nullptr)
        return false;
    std::vector<uint8_t> r;
    if (!UnifiedQuery(12, {}, *request, r))
        return false;
    const uint32_t count = detail_DiagFtmUnifiedQueries::Dword(r, 26);
    const auto props = detail_DiagFtmUnifiedQueries::Properties(r, 26, 30);
    if (count != 11 || props.size() != 11) {
        Log().TextOut(LOG_ERR, "FTM_TX_OVERRIDE_PARAMS_QUERY(). FTM response error code %d, ",
                      static_cast<int>(detail_DiagFtmUnifiedQueries::Dword(r, 22)));
        Log().TextOut(LOG_ERR, "FTM_TX_OVERRIDE_PARAMS_QUERY(). Unexpected number of response %d, Expected %d, ", static_cast<int>(count),
                      11);
        return false;
    }
    static const char* const kTexts[11] = {
        "FTM_TX_OVERRIDE_PARAMS_QUERY_IQ_GAIN value %d, ",    "FTM_TX_OVERRIDE_PARAMS_QUERY_ENV_SCALE value %d, ",
        "FTM_TX_OVERRIDE_PARAMS_QUERY_TXFE_GAIN value %d, ",  "FTM_TX_OVERRIDE_PARAMS_QUERY_MODULATION value %d, ",
        "FTM_TX_OVERRIDE_PARAMS_QUERY_NUM_RBs value %d, ",    "FTM_TX_OVERRIDE_PARAMS_QUERY_START_RB value %d, ",
        "FTM_TX_OVERRIDE_PARAMS_QUERY_SPR_ACTION value %d, ", "FTM_TX_OVERRIDE_PARAMS_QUERY_SCS_KHZ value %d, ",
        "FTM_TX_OVERRIDE_PARAMS_QUERY_MPR0_PAR value %d, ",   "FTM_TX_OVERRIDE_PARAMS_QUERY_MIN_DIG_BO value %d, ",
        "FTM_TX_OVERRIDE_PARAMS_QUERY_RSP_STATUS value %d, "};
    bool result = true;
    for (const FtmProperty& p : props) {
        const uint64_t v = p.value;
        switch (p.type) {
        case 0: out->iqGain = static_cast<uint32_t>(v); break;
        case 1: out->envelopeScale = static_cast<uint32_t>(v); break;
        case 2: out->txFeGain = static_cast<uint32_t>(v); break;
        case 3: out->modulation = static_cast<uint8_t>(v); break;
        case 4: out->numRbs = static_cast<uint16_t>(v); break;
        case 5: out->startRb = static_cast<uint16_t>(v); break;
        case 6: out->sprAction = static_cast<uint8_t>(v); break;
        case 7: out->scsKhz = static_cast<uint8_t>(v); break;
        case 8: out->mpr0Par = static_cast<uint16_t>(v); break;
        case 9: out->minDigitalBackoff = static_cast<uint16_t>(v); break;
        case 10: out->status = static_cast<uint8_t>(v); break;
        default:
            Log().TextOut(LOG_ERR, "FTM_TX_OVERRIDE_PARAMS_QUERY(). Unsupported property type %d, ", static_cast<int>(p.type));
            result = false;
            continue;
        }
        Log().TextOut(LOG_INF_DEV, kTexts[p.type], static_cast<int>(v));
    }
    return result;
}

bool DiagFtmCellular::UnifiedCalInputParams(const FtmPropertyList* request, ::UnifiedCalInputParams* out)
{
    if (request == nullptr || out == nullptr)
        return false;
    std::vector<uint8_t> r;
    if (!UnifiedQuery(10, {}, *request, r))
        return false;
    if (r.size() < 22 || detail_DiagFtmUnifiedQueries::Dword(r, 18) != 0)
        return false;
    const auto props = detail_DiagFtmUnifiedQueries::Properties(r, 22, 26);
    bool result = true;
    CalInputTxPath path{};
    unsigned modes = 0, mins = 0, maxes = 0, vccs = 0;
    for (const FtmProperty& p : props) {
        const uint32_t v = static_cast<uint32_t>(p.value);
        const char* text = nullptr;
        switch (p.type) {
        case 4: path.txSignalPath = v; text = "TX_SIG_PATH_INFO"; break;
        case 5: path.txRfmDevice = static_cast<uint16_t>(v); text = "TX_RFM_DEVICE_INFO"; break;
        case 6: path.txAntennaPath = static_cast<uint16_t>(v); text = "TX_ANT_PATH_INFO"; break;
        case 7: path.txPllId = static_cast<uint16_t>(v); text = "TX_PLL_ID_INFO"; break;
        case 9:
            if (modes < 24)
                out->powerModes[modes++].powerMode = v;
            text = "POWER_MODE";
            break;
        case 10:
            if (mins < 24)
                out->powerModes[mins++].rgiMin = v;
            text = "RGI_MIN";
            break;
        case 11:
            if (maxes < 24)
                out->powerModes[maxes++].rgiMax = v;
            text = "RGI_MAX";
            break;
        case 12:
            path.discreteVccCount = static_cast<uint16_t>(std::min<uint32_t>(v, 8));
            text = "NUM_DISCRETE_VCC";
            break;
        case 13:
            text = "DISCRETE_VCC";
            // The record holds at most eight values; the announced count closes it.
            if (vccs < 8)
                path.discreteVcc[vccs] = static_cast<uint16_t>(v);
            if (++vccs >= path.discreteVccCount) {
                out->txPaths.push_back(path);
                std::fill(std::begin(path.discreteVcc), std::end(path.discreteVcc), uint16_t(0));
                vccs = 0;
            }
            break;
        default:
            Log().TextOut(LOG_INF_DEV, "FTM_UNIFIED_CAL_INPUT_PARAMS_INFO_MAX value unsupported value type %d, ", static_cast<int>(p.type));
            result = false;
            continue;
        }
        Log().TextOut(LOG_INF_DEV, "FTM_UNIFIED_CAL_INPUT_PARAMS_INFO_%s value %d, ", text, static_cast<int>(v));
    }
    return result;
}
