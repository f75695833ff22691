// The measurement manager's phone wrappers of the Tx sweep calibration, the
// HDET readings it leaves, ADC reads and thermistor reads. Each one is timed
// under the PHONE profile class, checks the phone handle, makes one library
// call and turns a refusal into the uniform failure text.
#include <cstring>

#include "base/CApplicationException.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "cleancal/MeasurementManagerMessages.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/DlixFtmCommonApi.h"
#include "phonelib/ftm/DlixFtmControlApi.h"
#include "platform/Clock.h"

namespace {
namespace detail_MeasurementManagerTxSweep {
constexpr uint32_t kPhone = 64;
constexpr const char* kClass = "IRFCalCleanMeasurementManager::";
constexpr int32_t kWcdma = 1;
constexpr int32_t kLte = 10;
constexpr int32_t kTdscdma = 11;

[[noreturn]] void Throw(std::ostringstream& m) {
    throw CApplicationException("GENERAL_EXCEPTION", m.str(), "", -1, "");
}

}  // namespace detail_MeasurementManagerTxSweep
}  // namespace

void IRFCalCleanMeasurementManager::UUT_Set_Tx_Gain_And_TE_Level(int32_t gain, double expectedLevel,
                                                                 double& measuredPower) {
    IRFLinkManager* link = CRFLinkManagerFactory::getObject();
    if (m_technology == detail_MeasurementManagerTxSweep::kLte)
        link->UUT_Set_Gain_Tx_Index(static_cast<uint16_t>(gain));
    else
        link->UUT_Set_PDM(2, static_cast<uint16_t>(gain));
    TE_Set_UL_Expected_Level(expectedLevel);
    measuredPower = TE_Measure_Tx_Power();
}

void IRFCalCleanMeasurementManager::UUT_Config_Tx_Sweep_Cal(double intervalMs, int32_t averages) {
    namespace d = detail_MeasurementManagerTxSweep;
    ManagerProfile profile("UUT_Config_Tx_Sweep_Cal", d::kPhone);
    Check_Phone_Handle();
    // WCDMA counts the interval in 32.768 kHz sleep-clock ticks.
    const double converted =
        static_cast<double>(static_cast<int64_t>(m_technology == d::kWcdma ? intervalMs * 32.768 : intervalMs));
    if (!DLIX_FTM_CONFIGURE_TX_SWEEP_CAL(m_phoneHandle, static_cast<uint16_t>(static_cast<int64_t>(converted)),
                                         static_cast<uint16_t>(averages))) {
        m_message.str("");
        m_message << "DLIX_FTM_CONFIGURE_TX_SWEEP_CAL API failed." << " Parameters: TimeInterval: " << converted
                  << " Averages: " << averages << ". " << d::kClass << "UUT_Config_Tx_Sweep_Cal";
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_Config_Execute_LTE_Tx_Sweep_Cal(double intervalMs, int32_t stepSize,
                                                                        int32_t averages) {
    namespace d = detail_MeasurementManagerTxSweep;
    ManagerProfile profile("UUT_Config_Execute_LTE_Tx_Sweep_Cal", d::kPhone);
    Check_Phone_Handle();
    const auto interval = static_cast<uint16_t>(static_cast<int64_t>(intervalMs));
    if (!DLIX_FTM_LTE_CONFIGURE_TX_SWEEP_CAL(m_phoneHandle, 0, interval, static_cast<uint8_t>(stepSize),
                                             static_cast<uint8_t>(averages))) {
        m_message.str("");
        m_message << "DLIX_FTM_LTE_CONFIGURE_TX_SWEEP_CAL API failed." << " Parameters: Rsvd: " << 0
                  << " TimeInterval: " << interval << " Gain Index Step Size: " << stepSize
                  << " Averages: " << averages << ". " << d::kClass << "UUT_Config_Execute_LTE_Tx_Sweep_Cal";
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_Config_Tx_Sweep_PDMs_Per_Step(int32_t count) {
    namespace d = detail_MeasurementManagerTxSweep;
    ManagerProfile profile("UUT_Config_Tx_Sweep_PDMs_Per_Step", d::kPhone);
    // No handle check here: a missing phone fails inside the library.
    if (!DLIX_FTM_SET_TX_SWEEP_STEP_SIZE(m_phoneHandle, static_cast<uint8_t>(count))) {
        m_message.str("");
        m_message << "DLIX_FTM_SET_TX_SWEEP_STEP_SIZE API failed." << " MAKE SURE THIS UUT SUPPORTS SUCH API."
                  << " Parameters: PDM Count: " << count << ". " << d::kClass << "UUT_Config_Tx_Sweep_PDMs_Per_Step";
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_Do_Tx_Sweep_Cal(bool start) {
    namespace d = detail_MeasurementManagerTxSweep;
    ManagerProfile profile("UUT_Do_Tx_Sweep_Cal", d::kPhone);
    Check_Phone_Handle();
    if (!DLIX_FTM_TX_SWEEP_CAL(m_phoneHandle, start ? 1 : 0)) {
        m_message.str("");
        m_message << "DLIX_FTM_TX_SWEEP_CAL API failed." << " Parameters: Action: " << (start ? 1 : 0) << ". "
                  << d::kClass << "UUT_Do_Tx_Sweep_Cal";
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_Enable_LPM_HDET(int32_t enable) {
    namespace d = detail_MeasurementManagerTxSweep;
    ManagerProfile profile("UUT_Enable_LPM_HDET", d::kPhone);
    Check_Phone_Handle();
    if (!DLIX_FTM_ENABLE_LPM_HDET(m_phoneHandle, static_cast<uint8_t>(enable))) {
        m_message.str("");
        m_message << "DLIX_FTM_ENABLE_LPM_HDET API failed." << d::kClass << "UUT_Enable_LPM_HDET";
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_Get_Tx_Sweep_HDET(int32_t count, std::vector<int32_t>& readings, bool useV2,
                                                          bool lowPower) {
    namespace d = detail_MeasurementManagerTxSweep;
    ManagerProfile profile("UUT_Get_Tx_Sweep_HDET", d::kPhone);
    Check_Phone_Handle();
    if (m_technology == d::kTdscdma) useV2 = true;
    if (count <= 32) {
        // One query into buffers of 32 readings; only the first `count`
        // (at most 32) are taken from them.
        uint8_t bytes[32] = {};
        uint8_t words[64] = {};
        bool wide = true;
        bool ok = false;
        const char* api = nullptr;
        if (lowPower) {
            ok = DLIX_FTM_GET_ALL_LPM_HDET_FROM_TX_SWEEP_CAL(m_phoneHandle, words) != 0;
            api = "DLIX_FTM_GET_ALL_LPM_HDET_FROM_TX_SWEEP_CAL API failed.";
        } else if (useV2) {
            ok = DLIX_FTM_GET_ALL_HDET_FROM_TX_SWEEP_CAL_V2(m_phoneHandle, words) != 0;
            api = "DLIX_FTM_GET_ALL_HDET_FROM_TX_SWEEP_CAL_V2 API failed.";
        } else if (m_technology == d::kLte) {
            ok = DLIX_FTM_LTE_GET_ALL_HDET_FROM_TX_SWEEP_CAL(m_phoneHandle, words) != 0;
            api = "DLIX_FTM_GET_ALL_HDET_FROM_TX_SWEEP_CAL API failed.";
        } else {
            wide = false;
            ok = DLIX_FTM_GET_ALL_HDET_FROM_TX_SWEEP_CAL(m_phoneHandle, bytes) != 0;
            api = "DLIX_FTM_GET_ALL_HDET_FROM_TX_SWEEP_CAL API failed.";
        }
        if (!ok) {
            m_message.str("");
            m_message << api << " Parameters: NONE" << ". " << d::kClass << "UUT_Get_Tx_Sweep_HDET";
            d::Throw(m_message);
        }
        readings.clear();
        for (int32_t i = 0; i < count; ++i) {
            if (wide) {
                uint16_t v = 0;
                std::memcpy(&v, words + 2 * i, 2);
                readings.push_back(v);
            } else {
                readings.push_back(bytes[i]);
            }
        }
        MeasurementManager_WriteDebug("TX Sweep HDET obtained with a single query.");
        return;
    }
    readings.clear();
    for (int32_t i = 0; i < count; ++i) {
        uint16_t v = 0;
        const bool ok = lowPower
                            ? DLIX_FTM_GET_LPM_HDET_FROM_TX_SWEEP_CAL(m_phoneHandle, static_cast<uint16_t>(i), &v) != 0
                            : DLIX_FTM_GET_HDET_FROM_TX_SWEEP_CAL(m_phoneHandle, static_cast<uint16_t>(i), &v) != 0;
        if (!ok) {
            m_message.str("");
            m_message << (lowPower ? "DLIX_FTM_GET_LPM_HDET_FROM_TX_SWEEP_CAL API failed."
                                   : "DLIX_FTM_GET_HDET_FROM_TX_SWEEP_CAL API failed.")
                      << " Parameters: Index: " << i << ". " << d::kClass << "UUT_Get_Tx_Sweep_HDET";
            d::Throw(m_message);
        }
        readings.push_back(v);
    }
    MeasurementManager_WriteDebug("TX Sweep HDET obtained one-by-one.");
}

void IRFCalCleanMeasurementManager::UUT_Get_ADC_Val(int32_t index, uint32_t& average, uint32_t samples,
                                                    uint32_t delayMs) {
    namespace d = detail_MeasurementManagerTxSweep;
    ManagerProfile profile("UUT_Get_ADC_Val", d::kPhone);
    Check_Phone_Handle();
    if (samples == 0) {
        m_message.str("");
        m_message << "Number of samples cannot be less than 1. It is " << samples << ". " << d::kClass
                  << "UUT_Get_ADC_Val";
        d::Throw(m_message);
    }
    average = 0;
    for (uint32_t i = 0; i < samples; ++i) {
        if (i > 0 && delayMs != 0) platform::SleepMs(delayMs);
        uint16_t v = 0;
        if (!DLIX_FTM_GET_ADC_VAL(m_phoneHandle, static_cast<uint16_t>(index), &v)) {
            m_message.str("");
            m_message << "DLIX_FTM_GET_ADC_VAL API failed." << " Parameters: ADC_Index: " << index << ". " << d::kClass
                      << "UUT_Get_ADC_Val";
            d::Throw(m_message);
        }
        average += v;
    }
    average /= samples;
}

void IRFCalCleanMeasurementManager::UUT_Get_Therm_Val(int32_t& value, bool enhanced) {
    namespace d = detail_MeasurementManagerTxSweep;
    ManagerProfile profile("UUT_Get_Therm_Val", d::kPhone);
    Check_Phone_Handle();
    bool ok = false;
    if (enhanced) {
        uint32_t v = 0;
        ok = DLIX_FTM_GET_ENH_THERM(m_phoneHandle, &v) != 0;
        value = static_cast<int32_t>(v);
    } else {
        uint8_t v = 0;
        ok = DLIX_FTM_GET_THERM(m_phoneHandle, &v) != 0;
        value = v;
    }
    if (!ok) {
        m_message.str("");
        m_message << (enhanced ? "DLIX_FTM_GET_ENH_THERM API" : "DLIX_FTM_GET_THERM API") << " Failed." << d::kClass
                  << "UUT_Get_Therm_Val";
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_Get_Therm_Val(int32_t& value, int32_t device, int32_t rfMode) {
    namespace d = detail_MeasurementManagerTxSweep;
    ManagerProfile profile("UUT_Get_Therm_Val", d::kPhone);
    Check_Phone_Handle();
    uint32_t v = 0;
    const bool ok = DLIX_FTM_GET_UNIFIED_ENH_THERM(m_phoneHandle, static_cast<uint8_t>(device),
                                                   static_cast<uint8_t>(rfMode), &v) != 0;
    value = static_cast<int32_t>(v);
    if (!ok) {
        m_message.str("");
        m_message << "DLIX_FTM_GET_UNIFIED_ENH_THERM API Failed." << d::kClass << "UUT_Get_Therm_Val";
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_Get_Therm_Val(int32_t& raw, int32_t& degreesC, int32_t rfMode,
                                                      int32_t subBand, int32_t signalPath, int32_t rfmDevice) {
    namespace d = detail_MeasurementManagerTxSweep;
    ManagerProfile profile("UUT_Get_Therm_Val", d::kPhone);
    Check_Phone_Handle();
    const int technology = CBandHelper::RFModeToTechnology(rfMode);
    const int band = CBandHelper::RFModeToBandNumber(rfMode);
    uint16_t r = 0;
    int16_t c = 0;
    const bool ok = DLIX_FTM_GET_UNIFIED_ENH_THERM_V2(m_phoneHandle, static_cast<uint8_t>(technology),
                                                      static_cast<uint8_t>(band), static_cast<uint8_t>(subBand),
                                                      static_cast<uint8_t>(signalPath),
                                                      static_cast<uint8_t>(rfmDevice), &r, &c) != 0;
    raw = r;
    degreesC = c;
    if (!ok) {
        m_message.str("");
        m_message << "DLIX_FTM_GET_UNIFIED_ENH_THERM_V2 API Failed." << d::kClass << "UUT_Get_Therm_Val";
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_Get_Therm_Values(int32_t& raw, int32_t& degreesC, int32_t rfMode,
                                                         int32_t subBand, int32_t signalPath, int32_t rfmDevice,
                                                         int32_t antennaPath, int32_t pllId, int32_t beamId) {
    namespace d = detail_MeasurementManagerTxSweep;
    ManagerProfile profile("UUT_Get_Therm_Values", d::kPhone);
    Check_Phone_Handle();
    const int technology = CBandHelper::RFModeToTechnology(rfMode);
    const int band = CBandHelper::RFModeToBandNumber(rfMode);
    uint16_t r = 0;
    int16_t c = 0;
    const bool ok =
        DLIX_FTM_GET_UNIFIED_ENH_THERM_V3(m_phoneHandle, static_cast<uint8_t>(technology), static_cast<uint8_t>(band),
                                          static_cast<uint8_t>(subBand), static_cast<uint16_t>(signalPath),
                                          static_cast<uint16_t>(rfmDevice), static_cast<uint16_t>(antennaPath),
                                          static_cast<uint16_t>(pllId), static_cast<uint16_t>(beamId), &r, &c) != 0;
    raw = r;
    degreesC = c;
    if (!ok) {
        m_message.str("");
        m_message << "DLIX_FTM_GET_UNIFIED_ENH_THERM_V3 API Failed." << d::kClass << "UUT_Get_Therm_Values";
        d::Throw(m_message);
    }
}
