// The 8960 measurement manager: the GSM V4 frame sweep on the Tx power
// sequence of the fast device tune (loss table of the swept channels,
// per-frame frequency list, burst powers by slot).
#include <cstdlib>

#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManager_8960.h"
#include "cleancal/CleanCalServices.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/NumberText.h"
#include "managers/testers/C8960CommonManager.h"
#include "managers/testers/ManagerProfile.h"

namespace {
namespace detail_Manager8960GsmV4 {
constexpr uint32_t kMeasMgr = 8;
constexpr const char* kClass = "CRFCalCleanMeasurementManager_8960::";
}  // namespace detail_Manager8960GsmV4
}  // namespace

void CRFCalCleanMeasurementManager_8960::CheckGsmV4Counts(const GSM_V4_Sweep_Cfg& config, const char* name) {
    // The frame list: every band's groups and trailing frames must end
    // within numFrames, and the lists must hold what the counts name.
    uint32_t frames = 0;
    for (size_t b = 0, k = 0; b < config.numBands; ++b) {
        if (config.txGroup1Enabled) k += uint32_t{config.numChannels} * config.txGroup1FramesPerChannel;
        if (config.txGroup2Enabled) k += uint32_t{config.numChannels} * config.txGroup2FramesPerChannel;
        frames = static_cast<uint32_t>(k);
        k += config.framesAfterBand;
    }
    bool fits = !config.bands.empty() && !config.channels.empty() && !config.channels[0].empty() &&
                config.numBands <= config.bands.size() && config.numBands <= config.channels.size();
    for (size_t b = 0; fits && b < config.numBands; ++b) fits = config.numChannels <= config.channels[b].size();
    const bool grouped = config.txGroup1Enabled || config.txGroup2Enabled;
    if (!fits || (grouped && frames > config.numFrames)) {
        m_message.str("");
        m_message << "The GSM V4 frame groups need " << frames << " frames of " << config.numBands << " bands and "
                  << config.numChannels << " channels, but the sweep has " << config.numFrames
                  << " frames or its lists are shorter. " << detail_Manager8960GsmV4::kClass << name;
        FailMessage();
    }
}

void CRFCalCleanMeasurementManager_8960::TE_Config_GSM_V4_TxRx_Sweep(double* expectedPower, GSM_V4_Sweep_Cfg& config,
                                                                     int32_t) {
    namespace d = detail_Manager8960GsmV4;
    const char* name = "TE_Config_GSM_V4_TxRx_Sweep";
    ManagerProfile profile(name, d::kMeasMgr);
    Is_Equip_Present();
    TE_Capabilities caps;
    Get_TE_Capabilities(caps);
    m_message.str("");
    if (config.numFrames > caps.maxCallBoxFrames) {
        m_message << "8960 - the requested number of frames, " << config.numFrames << ", exceeds the maximum, "
                  << caps.maxCallBoxFrames << ".  " << d::kClass << name;
        FailMessage();
    }
    CheckGsmV4Counts(config, name);
    FrequencyMap uplink, downlink;
    GSM_ComputeFreqFromARFCN(uplink, downlink, config.channels, config.bands, false, false);
    const RefPtr<C8960CommonManager> common = Common();
    common->Clear_Path_Loss_Table();
    ICalPathProvider* paths = m_calPathManager ? m_calPathManager : cleancal_services::GetCalPathManager();
    if (!paths) cleancal_services::ThrowNotAvailable("the cal path manager");
    const int32_t inputPath = paths->GetInputCalPath(m_session);
    const int32_t outputPath = paths->GetOutputCalPath(m_session);
    std::vector<C8960CommonManager::CorrectionEntry> table;
    for (size_t b = 0; b < config.numBands; ++b) {
        for (size_t c = 0; c < config.numChannels; ++c) {
            const int32_t band = config.bands[b];
            const int32_t channel = config.channels[b][c];
            const double ul = uplink[band][channel];
            const double dl = downlink[band][channel];
            table.emplace_back(ul, NegatedLoss(inputPath, ul));
            table.emplace_back(dl, NegatedLoss(outputPath, dl));
        }
    }
    common->Set_Path_Loss_Table(table);
    m_session->Write("CALL:OPER:MODE FDT");
    m_session->Write("RFANalyzer:CONTrol:POWer:AUTO OFF");
    TE_Config_GSM_V4_Tx_Sweep(expectedPower, uplink, config);
}

void CRFCalCleanMeasurementManager_8960::TE_Config_GSM_V4_Tx_Sweep(double* expectedPower, FrequencyMap& uplink,
                                                                   GSM_V4_Sweep_Cfg& config) {
    namespace d = detail_Manager8960GsmV4;
    const char* name = "TE_Config_GSM_V4_Tx_Sweep";
    ManagerProfile profile(name, d::kMeasMgr);
    Is_Equip_Present();
    CheckGsmV4Counts(config, name);
    const bool grouped = config.txGroup1Enabled || config.txGroup2Enabled;
    const double expected = expectedPower ? *expectedPower : 0.0;
    m_session->SendFormattedInt("SETup:TXPower:GFDTune:THReshold %", 33);
    m_measTimeoutMs = 5000;
    TE_Capabilities caps;
    Get_TE_Capabilities(caps);
    m_session->Write("SET:TXP:COUN:STAT OFF");
    m_session->Write(caps.frameValues[1] == 4 ? "SET:TXP:RANG:AUTO ON" : "SET:TXP:RANG:AUTO OFF");
    m_session->Write("SET:TXP:TRIG:DEL 0 MS");
    m_session->SendFormattedDouble("SET:TXP:TIM:STIM % MS", m_measTimeoutMs);
    m_session->SendFormattedUShort("GFDTune:UPLink:TSEQuence:SSTep %", config.numFrames);
    m_session->SendFormattedUShort("GFDTune:UPLink:TSEQuence:BURSt:COUNt %", 7);
    m_session->Write("SETup:TXPower:BURSt:CAPTure ALL");
    for (int burst = 1; burst <= 7; ++burst)
        m_session->QueryFormatted("RFAN:MAN:POW:BURST" + std::to_string(burst) + " %;*OPC?", expected);
    for (int burst = 1; burst <= 7; ++burst)
        m_session->SendFormatted("CALL:MOD:MAN:BURST" + std::to_string(burst) + " %", "GMSK");
    std::vector<double> list(config.numFrames, uplink[config.bands[0]][config.channels[0][0]]);
    if (grouped) {
        size_t k = 0;
        for (size_t b = 0; b < config.numBands; ++b) {
            const auto fill = [&](uint16_t perChannel) {
                for (size_t c = 0; c < config.numChannels; ++c)
                    for (uint16_t f = 0; f < perChannel; ++f)
                        list[k++] = uplink[config.bands[b]][config.channels[b][c]];
            };
            if (config.txGroup1Enabled) fill(config.txGroup1FramesPerChannel);
            if (config.txGroup2Enabled) fill(config.txGroup2FramesPerChannel);
            k += config.framesAfterBand;
        }
    }
    std::string text = "GFDTune:UPLink:TSEQuence:FREQuency ";
    for (size_t i = 0; i < list.size(); ++i) text += (i ? ", " : "") + ListNumber(list[i]) + "MHz";
    m_session->Write(text);
}

void CRFCalCleanMeasurementManager_8960::TE_Get_GSM_V4_Tx_Sweep_Results(uint16_t* slotCount, const uint8_t* slotMap,
                                                                        std::vector<double>& destination,
                                                                        uint16_t valuesPerGroup, uint16_t skipSlots) {
    namespace d = detail_Manager8960GsmV4;
    const char* name = "TE_Get_GSM_V4_Tx_Sweep_Results";
    ManagerProfile profile(name, d::kMeasMgr);
    Is_Equip_Present();
    uint16_t slots = 0;
    for (int i = 0; slotMap && i < 8; ++i)
        if (slotMap[i] != 0) ++slots;
    if (slots == 0)
        Fail(std::string("No Tx slots were found in GSM V4 cal slot config, but execution is in a Tx function. "
                         "Further exectution will fail.") +
             d::kClass + name);
    const uint16_t frames = static_cast<uint16_t>((slotCount ? *slotCount : 0) / 8);
    const uint16_t skip = static_cast<uint16_t>((skipSlots / 8) * slots);
    std::vector<std::vector<std::string>> replies;
    for (uint16_t k = 1; k <= slots; ++k) {
        replies.push_back(SplitReply(m_session->QueryFormatted("FETC:TXP:TSEQ:BPOW? %", ToStringUShort(k))));
        if (replies.back().size() < frames) {
            m_message.str("");
            m_message << "Burst " << k << " of the Tx power sequence holds " << replies.back().size()
                      << " values, while " << frames << " frames are read. " << d::kClass << name;
            FailMessage();
        }
    }
    std::vector<double> collected;
    for (uint16_t f = 0; f < frames; ++f)
        for (uint16_t k = 0; k < slots; ++k) collected.push_back(std::atof(replies[k][f].c_str()));
    size_t from = 0, to = 0;
    for (uint16_t g = 0; g < frames && from < collected.size(); ++g) {
        for (uint16_t v = 0; v < valuesPerGroup && from < collected.size(); ++v) {
            if (to >= destination.size()) {
                m_message.str("");
                m_message << "The destination holds " << destination.size()
                          << " values, fewer than the sweep returns. " << d::kClass << name;
                FailMessage();
            }
            destination[to++] = collected[from++];
        }
        if (from == collected.size()) break;
        from += skip;
    }
}
