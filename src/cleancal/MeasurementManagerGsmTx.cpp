// GSM transmitter wrappers of the measurement manager: bursts, the polar DAC
// sweep, the pre-distortion sweep, RSB/DC and carrier-suppression sweeps,
// the two-tone sweep, detector and Kvco calibrations and the path delay.
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/DlixFtmCalApi.h"
#include "phonelib/ftm/DlixFtmGsmApi.h"

namespace {
namespace detail_MeasurementManagerGsmTx {
constexpr uint32_t kPhone = 64;
constexpr const char* kClass = "IRFCalCleanMeasurementManager::";
constexpr const char* kSupport = " MAKE SURE THIS UUT SUPPORTS SUCH API.";
// The phone's sweep lists carry an 8-bit count.
constexpr size_t kMaxPairs = 255;

[[noreturn]] void Throw(const std::ostringstream& message) {
    throw CApplicationException("GENERAL_EXCEPTION", message.str(), "", -1, "");
}
}  // namespace detail_MeasurementManagerGsmTx
}  // namespace

void IRFCalCleanMeasurementManager::UUT_GSM_Set_Tx_Burst(int32_t slot, int32_t dataSource, int32_t tsc,
                                                         uint32_t bursts, int32_t duration) {
    namespace d = detail_MeasurementManagerGsmTx;
    const char* name = "UUT_GSM_Set_Tx_Burst";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_TRANSMIT_BURST(m_phoneHandle, static_cast<uint8_t>(slot), static_cast<uint16_t>(dataSource),
                                     static_cast<uint8_t>(tsc), bursts, static_cast<uint8_t>(duration))) {
        m_message.str("");
        m_message << "DLIX_FTM_SET_TRANSMIT_BURST API failed." << " Parameters: Slot: " << slot
                  << " DataSrc: " << dataSource << " TSC: " << tsc << " NumBursts: " << bursts
                  << " BurstDuration: " << duration << ". " << d::kClass << name;
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_Do_GSM_Polar_Tx_Sweep(const std::vector<int32_t>& dacs, int32_t duration) {
    namespace d = detail_MeasurementManagerGsmTx;
    const char* name = "UUT_Do_GSM_Polar_Tx_Sweep";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_MODE_ID(m_phoneHandle, 17)) {
        m_message.str("");
        m_message << "DLIX_FTM_SET_MODE_ID API failed." << " Parameters: FTM_MODE_ID_GSM_EXTENDED_C" << ". "
                  << d::kClass << name;
        d::Throw(m_message);
    }
    std::vector<uint32_t> values(dacs.begin(), dacs.end());
    std::vector<uint32_t> durations(dacs.size(), static_cast<uint32_t>(duration));
    const auto count = static_cast<uint16_t>(values.size());
    const bool ok = DLIX_FTM_GSM_POLAR_TX_SWEEP_CAL(m_phoneHandle, count, values.data(), durations.data()) != 0;
    // Back to the GSM mode whatever the sweep did; that result is not judged.
    (void)DLIX_FTM_SET_MODE_ID(m_phoneHandle, 2);
    if (!ok) {
        m_message.str("");
        m_message << "DLIX_FTM_GSM_POLAR_TX_SWEEP_CAL API failed." << " Parameters: Total_DACs: " << count << ". "
                  << d::kClass << name;
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_Send_PreDistortion_Sweep(int32_t preDcDuration, int32_t edgeDuration,
                                                                 int32_t calRgi, bool useV2, int32_t waveformType,
                                                                 int32_t& result, int32_t chain) {
    namespace d = detail_MeasurementManagerGsmTx;
    const char* name = "UUT_Send_PreDistortion_Sweep";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    UUT_FTM_SET_MODE_ID_GSM(static_cast<uint16_t>(chain), 17);
    uint16_t out = 0;
    const auto pre = static_cast<uint16_t>(preDcDuration);
    const auto edge = static_cast<uint16_t>(edgeDuration);
    const auto rgi = static_cast<uint16_t>(calRgi);
    const bool ok = useV2 ? DLIX_FTM_TX_CFG2_AMAM_SWEEP_V2(m_phoneHandle, pre, edge, rgi,
                                                           static_cast<uint16_t>(waveformType), &out) != 0
                          : DLIX_FTM_TX_CFG2_AMAM_SWEEP(m_phoneHandle, pre, edge, rgi, &out) != 0;
    UUT_FTM_SET_MODE_ID_GSM(static_cast<uint16_t>(chain), 2);
    if (!ok) {
        m_message.str("");
        m_message << "DLIX_FTM_TX_CFG2_AMAM_SWEEP API failed." << " Parameter: " << "PreDCDuration : " << preDcDuration
                  << ". " << "EdgeDuration  : " << edgeDuration << ". " << "Cal RGI       : " << calRgi << ". "
                  << d::kClass << name;
        d::Throw(m_message);
    }
    result = static_cast<int32_t>(out);
}

void IRFCalCleanMeasurementManager::Check_GSM_Sweep_Pairs(size_t count, const char* method) {
    namespace d = detail_MeasurementManagerGsmTx;
    if (count <= d::kMaxPairs) return;
    m_message.str("");
    m_message << "Sweep list with " << count << " items exceeds the limit of " << d::kMaxPairs << ". " << d::kClass
              << method;
    d::Throw(m_message);
}

void IRFCalCleanMeasurementManager::UUT_GSM_Tx_RSB_DC_Sweep(const std::vector<std::pair<int32_t, int32_t>>& pairs,
                                                            uint16_t segmentLength) {
    namespace d = detail_MeasurementManagerGsmTx;
    const char* name = "UUT_GSM_Tx_RSB_DC_Sweep";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    Check_GSM_Sweep_Pairs(pairs.size(), name);
    std::vector<uint16_t> alpha, beta;
    for (const auto& [a, b] : pairs) {
        alpha.push_back(static_cast<uint16_t>(a));
        beta.push_back(static_cast<uint16_t>(b));
    }
    std::vector<uint8_t> dcI(pairs.size(), 0), dcQ(pairs.size(), 0);
    std::vector<uint16_t> lengths(pairs.size(), segmentLength);
    uint16_t status = 0;
    const bool ok = DLIX_FTM_TX_RSB_DC_SWEEP(m_phoneHandle, static_cast<uint8_t>(pairs.size()), alpha.data(),
                                             beta.data(), dcI.data(), dcQ.data(), lengths.data(), &status) != 0;
    // The library presets the status to 1 and answers false for any status
    // but 0, so only another status shows that the phone itself refused.
    if (!ok && status == 1) {
        m_message.str("");
        m_message << "DLIX_FTM_TX_RSB_DC_SWEEP API failed. " << d::kClass << name;
        d::Throw(m_message);
    }
    if (status != 0) {
        m_message.str("");
        m_message << "DLIX_FTM_TX_RSB_DC_SWEEP API provided a RSB status of FAIL. " << d::kClass << name;
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_GSM_Tx_4xFMod_Sweep(int32_t dacLevel, int32_t segmentLength,
                                                            int32_t offsetKhz) {
    namespace d = detail_MeasurementManagerGsmTx;
    const char* name = "UUT_GSM_Tx_4xFMod_Sweep";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    if (!DLIX_FTM_SET_TWOTONE_FREQ_OFFSET(m_phoneHandle, static_cast<uint16_t>(offsetKhz))) {
        m_message.str("");
        m_message << "DLIX_FTM_SET_TWOTONE_FREQ_OFFSET API failed." << " Parameters: FreqOffsetKHz: " << offsetKhz
                  << ". " << d::kClass << name;
        d::Throw(m_message);
    }
    if (!DLIX_FTM_GSM_TX_4X_FMOD_SWEEP(m_phoneHandle, static_cast<uint16_t>(segmentLength),
                                       static_cast<uint16_t>(dacLevel))) {
        m_message.str("");
        m_message << "DLIX_FTM_GSM_TX_4X_FMOD_SWEEP API failed." << " Parameters: SegmentLength: " << segmentLength
                  << " DAC: " << dacLevel << ". " << d::kClass << name;
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_GSM_Tx_CS_Sweep(const std::vector<std::pair<int32_t, int32_t>>& pairs,
                                                        int32_t segmentLength) {
    namespace d = detail_MeasurementManagerGsmTx;
    const char* name = "UUT_GSM_Tx_CS_Sweep";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    Check_GSM_Sweep_Pairs(pairs.size(), name);
    std::vector<uint16_t> dcI, dcQ;
    for (const auto& [i, q] : pairs) {
        dcI.push_back(static_cast<uint16_t>(i));
        dcQ.push_back(static_cast<uint16_t>(q));
    }
    std::vector<uint16_t> lengths(pairs.size(), static_cast<uint16_t>(segmentLength));
    uint16_t status = 0;
    const bool ok = DLIX_FTM_TX_CS_SWEEP(m_phoneHandle, static_cast<uint8_t>(pairs.size()), dcI.data(), dcQ.data(),
                                         lengths.data(), &status) != 0;
    if (!ok || status != 0) {
        m_message.str("");
        m_message << "DLIX_FTM_TX_CS_SWEEP API failed." << " Parameters: ListSize: " << pairs.size()
                  << " ,SegmentLen: " << segmentLength << ". " << d::kClass << name;
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_GSM_Tx_Dectector_Cal(int32_t detectorInput, int32_t tolerance, bool writeNv,
                                                             int32_t& vga, int32_t& detector) {
    namespace d = detail_MeasurementManagerGsmTx;
    const char* name = "UUT_GSM_Tx_Dectector_Cal";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    uint8_t vgaOut = 0, detOut = 0;
    uint16_t code = 1;
    const bool ok = DLIX_FTM_GSM_DO_TX_DETECTOR_CAL(m_phoneHandle, static_cast<uint8_t>(detectorInput),
                                                    static_cast<uint8_t>(tolerance), writeNv ? 1 : 0, &vgaOut, &detOut,
                                                    &code) != 0;
    if (!ok || code != 0) {
        m_message.str("");
        m_message << "DLIX_FTM_GSM_DO_TX_DETECTOR_CAL API failed." << " Parameters: DetectorInput: " << detectorInput
                  << " Tolerance: " << tolerance << " WriteNV: " << writeNv << " ErrorCode: " << code << ". "
                  << d::kClass << name;
        d::Throw(m_message);
    }
    vga = vgaOut;
    detector = detOut;
}

void IRFCalCleanMeasurementManager::UUT_Do_Kvco_Cal(uint16_t lowChannel, uint16_t highChannel, uint16_t& kvLow,
                                                    uint16_t& kvHigh, int32_t chain) {
    namespace d = detail_MeasurementManagerGsmTx;
    const char* name = "UUT_Do_Kvco_Cal";
    ManagerProfile profile(name, d::kPhone);
    // The mode switch comes first, so without a phone its failure is reported.
    UUT_FTM_SET_MODE_ID_GSM(static_cast<uint16_t>(chain), 2);
    Check_Phone_Handle();
    if (!DLIX_FTM_GSM_DO_TX_KV_CAL(m_phoneHandle, lowChannel, highChannel, &kvLow, &kvHigh)) {
        m_message.str("");
        m_message << "DLIX_FTM_GSM_DO_TX_KV_CAL API failed." << d::kSupport << " Parameters: NONE. " << d::kClass
                  << name;
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_Do_Kvco_Cal_V2(uint16_t bands, uint16_t txCycles, uint16_t measurements,
                                                       const uint16_t* bandList, uint16_t* channels) {
    namespace d = detail_MeasurementManagerGsmTx;
    const char* name = "UUT_Do_Kvco_Cal_V2";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    (void)DLIX_FTM_SET_MODE_ID(m_phoneHandle, 2);
    if (!DLIX_FTM_GSM_DO_TX_KV_CAL_V2(m_phoneHandle, bands, txCycles, measurements, bandList, channels)) {
        m_message.str("");
        m_message << "DLIX_FTM_GSM_DO_TX_KV_CAL_V2 API failed. MAKE SURE THIS UUT SUPPORTS SUCH API." << d::kClass
                  << name;
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_GSM_Set_Path_Delay(int32_t pathDelay, int32_t& delay) {
    namespace d = detail_MeasurementManagerGsmTx;
    const char* name = "UUT_GSM_Set_Path_Delay";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    auto value = static_cast<int16_t>(pathDelay);
    if (!DLIX_FTM_SET_PATH_DELAY(m_phoneHandle, &value)) {
        m_message.str("");
        m_message << "DLIX_FTM_SET_PATH_DELAY API failed." << d::kSupport << " Parameters: PathDelay: " << pathDelay
                  << ". " << d::kClass << name;
        d::Throw(m_message);
    }
    delay = value;
}
