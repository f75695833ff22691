// GSM receiver gain-range calibration queued into the FTM command sequencer,
// and the carrier frequencies of GSM ARFCNs.
#include <algorithm>
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/ftm/DlixFtmControlApi.h"
#include "phonelib/ftm/DlixFtmGsmApi.h"
#include "phonelib/ftm/DlixFtmModeApi.h"

namespace {
namespace detail_MeasurementManagerGsmSeqRx {
constexpr uint32_t kAlg = 4;
constexpr uint32_t kMeasMgr = 8;
constexpr const char* kClass = "IRFCalCleanMeasurementManager::";
constexpr size_t kChannelsPerBand = 16;
constexpr size_t kGroupsPerBand = 4;
constexpr size_t kEntriesPerBand = kChannelsPerBand * kGroupsPerBand;
constexpr size_t kMaxListLength = 255;

[[noreturn]] void Throw(const std::string& text) {
    throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, "");
}
}  // namespace detail_MeasurementManagerGsmSeqRx
}  // namespace

bool IRFCalCleanMeasurementManager::UUT_GSM_FTMSeqRx_Cal(const GsmFtmSeqRxCalParams& p,
                                                          std::vector<GsmRxGainRangeReading>& results,
                                                          uint16_t& sequencerError) {
    namespace d = detail_MeasurementManagerGsmSeqRx;
    const char* name = "UUT_GSM_FTMSeqRx_Cal";
    ManagerProfile profile(name, d::kAlg);
    if (p.Channels_By_RF_Mode.empty())
        d::Throw(std::string("No entries for RFMode and Channel") + d::kClass + name +
                 "Components\\Managers\\IRFCalCleanMeasurementManager");
    // The result buffer has 16 channels x 4 groups per band: refuse what it
    // cannot hold before anything is queued.
    const size_t bands = std::min(p.Channels_By_RF_Mode.size(), p.Gain_Ranges_By_Band.size());
    if (p.Channels_By_RF_Mode.size() > d::kMaxListLength)
        d::Throw("More than 255 bands requested. " + std::string(d::kClass) + name);
    {
        size_t b = 0;
        for (const auto& [mode, channels] : p.Channels_By_RF_Mode) {
            if (b >= bands) break;
            if (channels.size() > d::kChannelsPerBand) {
                m_message.str("");
                m_message << "Band " << mode << " has " << channels.size() << " channels; at most "
                          << d::kChannelsPerBand << " are supported. " << d::kClass << name;
                d::Throw(m_message.str());
            }
            if (p.Gain_Ranges_By_Band[b].size() > d::kGroupsPerBand) {
                m_message.str("");
                m_message << "Band " << mode << " has " << p.Gain_Ranges_By_Band[b].size()
                          << " gain range groups; at most " << d::kGroupsPerBand << " are supported. " << d::kClass
                          << name;
                d::Throw(m_message.str());
            }
            ++b;
        }
    }
    if (results.size() < bands * d::kEntriesPerBand) results.resize(bands * d::kEntriesPerBand);

    void* h = m_phoneHandle;
    bool ok = true;
    uint16_t waitError = 0;
    const auto wait = [&](double us) { ok &= DLIX_FTM_SEQ_ADD_WAIT(h, static_cast<uint32_t>(us), &waitError) != 0; };
    const double frameUs = p.Frame_Duration_ms * 1000.0;

    const auto first = p.Channels_By_RF_Mode.begin();
    ok &= DLIX_FTM_SET_MODE(h, first->first) != 0;
    wait(10000);
    ok &= DLIX_FTM_SET_CHAN(h, first->second.empty() ? 0u : static_cast<uint32_t>(first->second.front())) != 0;
    wait(10000);
    ok &= DLIX_FTM_SET_RX_BURST(h, 0, 2) != 0;
    ok &= DLIX_FTM_SET_TX_OFF(h) != 0;
    ok &= DLIX_FTM_SET_TX_FRAME_MATRIX(h, 0, 1, static_cast<uint16_t>(static_cast<int32_t>(p.Tx_Power_Level * 100)), 0) != 0;
    ok &= DLIX_FTM_SEQ_ADD_TIMING_MARKER(h, &sequencerError) != 0;
    ok &= DLIX_FTM_SET_TX_ON(h) != 0;
    wait((p.Marker_Burst_Frames - 1) * frameUs);
    ok &= DLIX_FTM_SET_TX_OFF(h) != 0;
    wait(frameUs);

    size_t b = 0;
    for (auto band = p.Channels_By_RF_Mode.begin(); b < bands; ++band, ++b) {
        if (b > 0) {
            ok &= DLIX_FTM_SET_RX_BURST(h, 0, 2) != 0;
            ok &= DLIX_FTM_SET_MODE(h, band->first) != 0;
            wait(p.Band_Settle_Frames * frameUs);
        }
        for (size_t c = 0; c < band->second.size(); ++c) {
            if (c > 0 || b > 0) {
                ok &= DLIX_FTM_SET_CHAN(h, static_cast<uint16_t>(band->second[c])) != 0;
                wait(p.Channel_Settle_Frames * frameUs);
            }
            size_t g = 0;
            for (const auto& [key, ranges] : p.Gain_Ranges_By_Band[b]) {
                uint8_t mask = 0;
                for (int32_t r : ranges)
                    if (r >= 0 && r <= 7) mask = static_cast<uint8_t>(mask | (1u << r));
                const uint8_t toggle = c == 0 && g == 0 ? 1 : 0;
                GsmRxGainRangeReading& entry = results[(b * d::kChannelsPerBand + c) * d::kGroupsPerBand + g];
                ok &= DLIX_FTM_RX_GAIN_RANGE_CAL(h, mask, p.Averages, toggle, entry.rssi) != 0;
                wait(frameUs);
                ++g;
            }
        }
    }
    ok &= DLIX_FTM_SET_RX_BURST(h, 0, 2) != 0;
    return ok;
}

void IRFCalCleanMeasurementManager::GSM_ComputeFreqFromARFCN(std::map<int32_t, std::map<int32_t, double>>& uplink,
                                                              std::map<int32_t, std::map<int32_t, double>>& downlink,
                                                              const std::vector<std::vector<int32_t>>& arfcns,
                                                              const std::vector<int32_t>& rfModes,
                                                              bool addDownlinkOffset, bool inHz) {
    namespace d = detail_MeasurementManagerGsmSeqRx;
    const char* name = "GSM_ComputeFreqFromARFCN";
    ManagerProfile profile(name, d::kMeasMgr);
    if (rfModes.size() > d::kMaxListLength)
        d::Throw("More than 255 RF modes requested. " + std::string(d::kClass) + name);
    for (size_t i = 0; i < rfModes.size(); ++i) {
        const int32_t mode = rfModes[i];
        const int nvBand = CBandHelper::RFModeToNVMode(mode);
        if (nvBand == -1) {
            m_message.str("");
            m_message << "Invalid GSM band, " << mode << ", selected. Please select a valid GSM band. " << d::kClass
                      << name;
            d::Throw(m_message.str());
        }
        if (i >= arfcns.size()) continue;
        if (arfcns[i].size() > d::kMaxListLength)
            d::Throw("More than 255 ARFCNs requested for one RF mode. " + std::string(d::kClass) + name);
        for (int32_t a : arfcns[i]) {
            double ul = CBandHelper::CalculateULFrequency(nvBand, a, true);
            double dl = CBandHelper::CalculateDLFrequency(nvBand, a, true);
            if (addDownlinkOffset) dl += 0.0677;
            if (inHz) {
                ul *= 1e6;
                dl *= 1e6;
            }
            uplink[mode][a] = ul;
            downlink[mode][a] = dl;
        }
    }
}
