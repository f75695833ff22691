// GSM transmitter segment sweeps of the measurement manager: the mode switch
// of an RF chain, the envelope-DC sweep and the DA sweeps, each run in the
// extended GSM mode and switched back whatever the sweep's result.
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/DlixFtmCalApi.h"
#include "phonelib/ftm/DlixFtmGsmApi.h"

namespace {
namespace detail_MeasurementManagerGsmTxSweep {
constexpr uint32_t kPhone = 64;
constexpr const char* kClass = "IRFCalCleanMeasurementManager::";
constexpr size_t kMaxEnvDcValues = 512;
constexpr size_t kDaSegmentsPerPaRange = 130;

[[noreturn]] void Throw(const std::string& text) {
    throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, "");
}

struct Segments {
    std::vector<uint16_t> length;
    std::vector<uint8_t> rgi, mode, pa;
    void Add(uint16_t l, uint16_t r, uint8_t m, uint8_t p) {
        length.push_back(l);
        rgi.push_back(static_cast<uint8_t>(r));
        mode.push_back(m);
        pa.push_back(p);
    }
};
}  // namespace detail_MeasurementManagerGsmTxSweep
}  // namespace

void IRFCalCleanMeasurementManager::UUT_FTM_SET_MODE_ID_GSM(uint16_t chain, int32_t modeId) {
    namespace d = detail_MeasurementManagerGsmTxSweep;
    if (chain != 0 && chain != 2 && chain != 4)
        d::Throw(std::string("Error: Only RF chains supported are: 0, 2, and 4.") + d::kClass + "UUT_FTM_SET_MODE_ID_GSM");
    int32_t id = modeId;
    const char* name = "";
    if (modeId == 2) {
        id = chain == 0 ? 2 : chain == 2 ? 49 : 101;
        name = chain == 0 ? "FTM_MODE_ID_GSM" : chain == 2 ? "FTM_MODE_ID_GSM_C2" : "FTM_MODE_ID_GSM_C4";
    } else if (modeId == 17) {
        id = chain == 0 ? 17 : chain == 2 ? 50 : 103;
        name = chain == 0 ? "FTM_MODE_ID_GSM_EXTENDED_C"
                          : chain == 2 ? "FTM_MODE_ID_GSM_EXTENDED_C2" : "FTM_MODE_ID_GSM_EXTENDED_C4";
    }
    if (!DLIX_FTM_SET_MODE_ID(m_phoneHandle, static_cast<uint16_t>(id)))
        d::Throw(std::string("DLIX_FTM_SET_MODE_ID API failed.") + " Parameters: " + name + ". " + d::kClass +
                 "UUT_FTM_SET_MODE_ID_GSM");
}

void IRFCalCleanMeasurementManager::UUT_Do_GSM_Tx_ENV_DC_Sweep(const std::vector<int16_t>& values,
                                                               uint16_t segmentLength, int32_t chain) {
    namespace d = detail_MeasurementManagerGsmTxSweep;
    const char* name = "UUT_Do_GSM_Tx_ENV_DC_Sweep";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    if (values.size() > d::kMaxEnvDcValues) {
        m_message.str("");
        m_message << "Envelope DC list with " << values.size() << " items exceeds the limit of " << d::kMaxEnvDcValues
                  << ". " << d::kClass << name;
        d::Throw(m_message.str());
    }
    UUT_FTM_SET_MODE_ID_GSM(static_cast<uint16_t>(chain), 17);
    std::vector<uint16_t> lengths(values.size(), segmentLength);
    std::vector<uint16_t> sent;
    sent.reserve(values.size());
    // Negative values go out as 12-bit two's complement.
    for (int16_t v : values) sent.push_back(static_cast<uint16_t>(v < 0 ? v + 4096 : v));
    const auto count = static_cast<uint16_t>(values.size());
    const bool ok = DLIX_FTM_GSM_TX_ENVDC_CS_SWEEP(m_phoneHandle, count, lengths.data(), sent.data()) != 0;
    UUT_FTM_SET_MODE_ID_GSM(static_cast<uint16_t>(chain), 2);
    if (!ok) {
        m_message.str("");
        m_message << "DLIX_FTM_GSM_TX_ENVDC_CS_SWEEP failed." << " Parameters: numSegments: " << count << ". "
                  << d::kClass << name;
        d::Throw(m_message.str());
    }
}

void IRFCalCleanMeasurementManager::UUT_Do_GSM_Tx_DA_Sweep(GSM_Tx_DA_Sweep_Params p) {
    namespace d = detail_MeasurementManagerGsmTxSweep;
    const char* name = "UUT_Do_GSM_Tx_DA_Sweep";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    const auto length = static_cast<uint16_t>(p.Segment_Length);
    const auto start = static_cast<uint16_t>(p.Start_RGI);
    const auto stop = static_cast<uint16_t>(p.Stop_RGI);
    const auto step = static_cast<uint16_t>(p.RGI_Step);
    const auto failText = [&](const char* head) {
        m_message.str("");
        m_message << head << " Parameters: startRGI: " << start << ", " << " stopRGI: " << stop << ", "
                  << " stepRGI: " << step << ", " << " triggerPA: " << static_cast<uint16_t>(p.Trigger_PA) << ", "
                  << " triggerRGI: " << static_cast<uint16_t>(p.Trigger_RGI) << ", " << " segLength: " << length
                  << ". " << d::kClass << name;
        return m_message.str();
    };
    // A zero step never ends the RGI walk.
    if (step == 0) d::Throw(failText("RGI step of 0 is not allowed."));
    d::Segments s;
    s.Add(length, static_cast<uint16_t>(p.Trigger_RGI), 1, static_cast<uint8_t>(p.Trigger_PA));
    for (size_t f = 0; f < p.PA_Ranges.size(); ++f) {
        const auto pa = static_cast<uint8_t>(p.PA_Ranges[f] & 0xFF);
        if (f > 0 && p.Opening_Segment) s.Add(length, 0, 0, pa);
        if (start < stop) {
            uint32_t r = start;
            do {
                s.Add(length, static_cast<uint16_t>(r), 0, pa);
                s.Add(length, static_cast<uint16_t>(r), 1, pa);
                r += step;
            } while (r <= stop);
        } else {
            int32_t r = static_cast<int16_t>(start);
            while (r >= 0) {
                s.Add(length, static_cast<uint16_t>(r), 0, pa);
                s.Add(length, static_cast<uint16_t>(r), 1, pa);
                r -= step;
                if (r < stop) break;
            }
        }
        if (p.Closing_Segment) s.Add(length, 0, 1, pa);
    }
    // The phone's lists hold 130 segments per PA range and the trigger.
    if (s.length.size() > p.PA_Ranges.size() * d::kDaSegmentsPerPaRange + 1 || s.length.size() > 0xFFFF)
        d::Throw(failText("Too many DA sweep segments."));
    UUT_FTM_SET_MODE_ID_GSM(static_cast<uint16_t>(p.Chain), 17);
    const bool ok = DLIX_FTM_DA_CAL(m_phoneHandle, static_cast<uint16_t>(s.length.size()), s.length.data(),
                                    s.rgi.data(), s.mode.data(), s.pa.data()) != 0;
    UUT_FTM_SET_MODE_ID_GSM(static_cast<uint16_t>(p.Chain), 2);
    if (!ok) d::Throw(failText("DLIX_FTM_DA_CAL API failed."));
}

void IRFCalCleanMeasurementManager::UUT_Do_GSM_EnhLinTx_Sweep(GSM_EnhLinTx_Sweep_Params p) {
    namespace d = detail_MeasurementManagerGsmTxSweep;
    const char* name = "UUT_Do_GSM_EnhLinTx_Sweep";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    const auto count = static_cast<uint16_t>(p.PA_Ranges.size());
    const auto length = static_cast<uint16_t>(p.Segment_Length);
    if (p.RGIs.size() < p.PA_Ranges.size() || p.GSM_Modes.size() < p.PA_Ranges.size() ||
        p.PA_Ranges.size() > 0xFFFF) {
        m_message.str("");
        m_message << "RGI and GSM mode lists must hold one entry per PA range." << " Parameters: NumSegments : "
                  << p.PA_Ranges.size() << ", " << " segLength: " << length << ". " << d::kClass << name;
        d::Throw(m_message.str());
    }
    UUT_FTM_SET_MODE_ID_GSM(static_cast<uint16_t>(p.Chain), 17);
    d::Segments s;
    for (size_t i = 0; i < count; ++i)
        s.Add(length, static_cast<uint8_t>(p.RGIs[i] & 0xFF), static_cast<uint8_t>(p.GSM_Modes[i] & 0xFF),
              static_cast<uint8_t>(p.PA_Ranges[i] & 0xFF));
    const bool ok =
        DLIX_FTM_DA_CAL(m_phoneHandle, count, s.length.data(), s.rgi.data(), s.mode.data(), s.pa.data()) != 0;
    UUT_FTM_SET_MODE_ID_GSM(static_cast<uint16_t>(p.Chain), 2);
    if (!ok) {
        m_message.str("");
        m_message << "DLIX_FTM_DA_CAL API failed." << " Parameters: NumSegments : " << count << ", "
                  << " segLength: " << length << ". " << d::kClass << name;
        d::Throw(m_message.str());
    }
}

void IRFCalCleanMeasurementManager::UUT_Do_GSM_V4_Cleanup() {
    namespace d = detail_MeasurementManagerGsmTxSweep;
    const char* name = "UUT_Do_GSM_V4_Cleanup";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    UUT_FTM_SET_MODE_ID_GSM(0, 17);
    if (!DLIX_FTM_GSM_V4_CAL_CLEANUP(m_phoneHandle))
        d::Throw(std::string("DLIX_FTM_GSM_V4_CAL_CLEANUP() API failed. - ") + d::kClass + name);
}

void IRFCalCleanMeasurementManager::UUT_Get_GSM_V4_Sweep_Results(std::vector<uint8_t>& results, bool flag) {
    namespace d = detail_MeasurementManagerGsmTxSweep;
    const char* name = "UUT_Get_GSM_V4_Sweep_Results";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    UUT_FTM_SET_MODE_ID_GSM(0, 17);
    // The library fills up to its full result block; the buffer holds it.
    if (results.size() < kGsmV4ResultBufferSize) results.resize(kGsmV4ResultBufferSize);
    if (!DLIX_FTM_GSM_V4_CAL_GET_RESULTS(m_phoneHandle, results.data(), flag ? 1 : 0))
        d::Throw(std::string("DLIX_FTM_GSM_V4_CAL_GET_RESULTS() API failed. - ") + d::kClass + name);
}

void IRFCalCleanMeasurementManager::UUT_Do_GSM_V4_Sweep(const std::vector<uint8_t>& payload, uint32_t size,
                                                        const std::vector<int32_t>& chainIds, bool compressed) {
    namespace d = detail_MeasurementManagerGsmTxSweep;
    const char* name = "UUT_Do_GSM_V4_Sweep";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    // The size names bytes of the payload and travels as 16 bits.
    if (size > payload.size() || size > 0xFFFF) {
        m_message.str("");
        m_message << "GSM V4 payload size of " << size << " bytes does not fit the " << payload.size()
                  << " bytes given. " << d::kClass << name;
        d::Throw(m_message.str());
    }
    UUT_FTM_SET_MODE_ID_GSM(0, 17);
    for (int32_t chain : chainIds) {
        if (DLIX_FTM_GSM_V4_DISABLE_PREDIST(m_phoneHandle, static_cast<uint8_t>(chain))) continue;
        m_message.str("");
        m_message << "DLIX_FTM_GSM_V4_DISABLE_PREDIST( chainID = " << chain << " ) API failed. - " << d::kClass << name;
        d::Throw(m_message.str());
    }
    const auto bytes = static_cast<uint16_t>(size);
    const bool sent = compressed ? DLIX_FTM_GSM_V4_CAL_COMPRESSED(m_phoneHandle, payload.data(), bytes) != 0
                                 : DLIX_FTM_GSM_V4_CAL(m_phoneHandle, payload.data(), bytes) != 0;
    if (!sent) d::Throw(std::string("DLIX_FTM_GSM_V4_SWEEP() API failed. - ") + d::kClass + name);
    if (!DLIX_FTM_GSM_V4_CAL_EXECUTE_SWEEP(m_phoneHandle))
        d::Throw(std::string("DLIX_FTM_GSM_V4_CAL_EXECUTE_SWEEP() API failed. - ") + d::kClass + name);
}
