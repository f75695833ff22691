// GSM receiver wrappers of the measurement manager: the gain-range
// calibrations on one receiver or on PRx and DRx together, and the GSM path
// selections (NV container, alternate path, devices and signal paths,
// antenna path, RFM paths, LNA linearity) that precede them.
#include <cmath>
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "cleancal/MeasurementManagerMessages.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/ftm/DlixFtmGsmApi.h"
#include "phonelib/ftm/DlixFtmModeApi.h"

namespace {
namespace detail_MeasurementManagerGsmRx {
constexpr uint32_t kPhone = 64;
constexpr const char* kClass = "IRFCalCleanMeasurementManager::";
constexpr const char* kSupport = " MAKE SURE THIS UUT SUPPORTS SUCH API.";
constexpr size_t kMaxRanges = 8;

[[noreturn]] void Throw(const std::ostringstream& message) {
    throw CApplicationException("GENERAL_EXCEPTION", message.str(), "", -1, "");
}

// One packed RFM path entry per RF mode; version 1 is 16 bytes, version 2
// 25 bytes.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
std::vector<uint8_t> PackRfmPaths(const std::vector<int32_t>& rfModes, const std::vector<RfmPathTriple>& paths,
                                  int version) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < rfModes.size(); ++i) {
        const RfmPathTriple& p = paths[i];
        out.push_back(static_cast<uint8_t>(rfModes[i]));
        for (int k = 0; k < 3; ++k) Put16(out, p.Device[k]);
        for (int k = 0; k < 3; ++k) {
            if (version == 1)
                out.push_back(static_cast<uint8_t>(p.Signal_Path[k]));
            else
                Put16(out, p.Signal_Path[k]);
        }
        for (int k = 0; k < 3; ++k) Put16(out, p.Antenna_Path[k]);
        if (version == 2)
            for (int k = 0; k < 3; ++k) Put16(out, p.PLL_Id[k]);
    }
    return out;
}
}  // namespace detail_MeasurementManagerGsmRx
}  // namespace

uint8_t IRFCalCleanMeasurementManager::GSM_Gain_Range_Mask(const std::vector<int32_t>& ranges, const char* api,
                                                           const char* method) {
    namespace d = detail_MeasurementManagerGsmRx;
    if (ranges.empty()) {
        m_message.str("");
        m_message << "Do not call this API with zero ranges to calibrate. " << d::kClass << method;
        d::Throw(m_message);
    }
    if (ranges.size() > d::kMaxRanges) {
        m_message.str("");
        m_message << api << " cannot calibrate more than " << d::kMaxRanges << " gain ranges."
                  << " The requested amount is " << ranges.size() << ". " << d::kClass << method;
        d::Throw(m_message);
    }
    uint8_t mask = 0;
    for (int32_t r : ranges) {
        // The phone answers eight values per receiver, one per range number.
        if (r < 0 || r >= static_cast<int32_t>(d::kMaxRanges)) {
            m_message.str("");
            m_message << api << " cannot calibrate gain range " << r << "; gain ranges are 0 to 7. " << d::kClass
                      << method;
            d::Throw(m_message);
        }
        mask = static_cast<uint8_t>(mask | static_cast<uint8_t>(std::pow(2.0, r)));
    }
    return mask;
}

void IRFCalCleanMeasurementManager::UUT_GSM_Rx_Gain_Range_Cal(const std::vector<int32_t>& ranges, int32_t averages,
                                                              bool toggleRx, std::vector<int32_t>& rssi,
                                                              bool highLinearity) {
    namespace d = detail_MeasurementManagerGsmRx;
    const char* name = "UUT_GSM_Rx_Gain_Range_Cal";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    const char* api = highLinearity ? "DLIX_FTM_RX_GAIN_RANGE_CAL_Hi_Lin API" : "DLIX_FTM_RX_GAIN_RANGE_CAL API";
    const uint8_t mask = GSM_Gain_Range_Mask(ranges, api, name);
    int32_t values[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    if (!DLIX_FTM_RX_GAIN_RANGE_CAL(m_phoneHandle, mask, static_cast<uint8_t>(averages), toggleRx ? 1 : 0, values)) {
        m_message.str("");
        m_message << api << " failed." << d::kSupport << " Parameters: BitMask=" << static_cast<int>(mask)
                  << " BurstAvg=" << averages << " ToggleState=" << toggleRx << ". " << d::kClass << name;
        d::Throw(m_message);
    }
    rssi.clear();
    for (int32_t r : ranges) rssi.push_back(values[r]);
}

void IRFCalCleanMeasurementManager::UUT_GSM_Rx_Gain_Range_Cal_V2(const std::vector<int32_t>& ranges,
                                                                 int32_t averages, bool toggleRx,
                                                                 std::vector<int32_t>& rssi, bool highLinearity,
                                                                 std::vector<int32_t>& dcI, std::vector<int32_t>& dcQ,
                                                                 bool dcCal) {
    namespace d = detail_MeasurementManagerGsmRx;
    const char* name = "UUT_GSM_Rx_Gain_Range_Cal_V2";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    const char* api = highLinearity ? "DLIX_FTM_RX_GAIN_RANGE_CAL_Hi_Lin API" : "DLIX_FTM_RX_GAIN_RANGE_CAL API";
    const uint8_t mask = GSM_Gain_Range_Mask(ranges, api, name);
    int32_t values[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int32_t i8[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int32_t q8[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    if (!DLIX_FTM_RX_GAIN_RANGE_CAL_V2(m_phoneHandle, mask, static_cast<uint8_t>(averages), toggleRx ? 1 : 0,
                                      dcCal ? 1 : 0, values, i8, q8)) {
        m_message.str("");
        m_message << api << " failed." << d::kSupport << " Parameters: BitMask=" << static_cast<int>(mask)
                  << " BurstAvg=" << averages << " ToggleState=" << toggleRx << ". " << d::kClass << name;
        d::Throw(m_message);
    }
    rssi.clear();
    dcI.clear();
    dcQ.clear();
    for (int32_t r : ranges) {
        rssi.push_back(values[r]);
        if (dcCal && !highLinearity) {
            dcI.push_back(i8[r]);
            dcQ.push_back(q8[r]);
        }
    }
}

void IRFCalCleanMeasurementManager::UUT_GSM_Rx_Gain_Range_Cal_PRx_DRx(const std::vector<int32_t>& ranges,
                                                                      int32_t averages, bool toggleRx,
                                                                      std::vector<int32_t>& prx,
                                                                      std::vector<int32_t>& drx, bool highLinearity) {
    namespace d = detail_MeasurementManagerGsmRx;
    const char* name = "UUT_GSM_Rx_Gain_Range_Cal_PRx_DRx";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    const char* api =
        highLinearity ? "DLIX_FTM_RX_GAIN_RANGE_CAL_DRX_Hi_Lin API" : "DLIX_FTM_RX_GAIN_RANGE_CAL_DRX API";
    const uint8_t mask = GSM_Gain_Range_Mask(ranges, api, name);
    int32_t p8[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int32_t d8[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    if (!DLIX_FTM_RX_GAIN_RANGE_CAL_PRX_DRX(m_phoneHandle, mask, static_cast<uint8_t>(averages), toggleRx ? 1 : 0, p8,
                                           d8)) {
        m_message.str("");
        m_message << api << " failed." << d::kSupport << " Parameters: BitMask=" << static_cast<int>(mask)
                  << " BustAvg=" << averages << " ToggleState=" << toggleRx << ". " << d::kClass << name;
        d::Throw(m_message);
    }
    prx.clear();
    drx.clear();
    for (int32_t r : ranges) {
        prx.push_back(p8[r]);
        drx.push_back(d8[r]);
    }
}

void IRFCalCleanMeasurementManager::UUT_GSM_Rx_Gain_Range_Cal_Std_Lin(const std::vector<int32_t>& ranges,
                                                                      int32_t averages, bool toggleRx,
                                                                      std::vector<int32_t>& rssi) {
    UUT_GSM_Rx_Gain_Range_Cal(ranges, averages, toggleRx, rssi, false);
}

void IRFCalCleanMeasurementManager::UUT_GSM_Rx_Gain_Range_Cal_V2_Std_Lin(const std::vector<int32_t>& ranges,
                                                                         int32_t averages, bool toggleRx,
                                                                         std::vector<int32_t>& rssi,
                                                                         std::vector<int32_t>& dcI,
                                                                         std::vector<int32_t>& dcQ, bool dcCal) {
    UUT_GSM_Rx_Gain_Range_Cal_V2(ranges, averages, toggleRx, rssi, false, dcI, dcQ, dcCal);
}

void IRFCalCleanMeasurementManager::UUT_GSM_Rx_Gain_Range_Cal_PRx_DRx_Std_Lin(const std::vector<int32_t>& ranges,
                                                                             int32_t averages, bool toggleRx,
                                                                             std::vector<int32_t>& prx,
                                                                             std::vector<int32_t>& drx) {
    UUT_GSM_Rx_Gain_Range_Cal_PRx_DRx(ranges, averages, toggleRx, prx, drx, false);
}

void IRFCalCleanMeasurementManager::UUT_GSM_Get_NV_Container(int32_t band, uint8_t primaryPath, int32_t selector,
                                                             std::vector<uint8_t>& container) {
    namespace d = detail_MeasurementManagerGsmRx;
    const char* name = "UUT_GSM_Get_NV_Container";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    uint16_t written = 0;
    if (!DLIX_FTM_GSM_GET_NV_CONTAINER(m_phoneHandle, container.data(), static_cast<uint16_t>(container.size()),
                                       static_cast<uint8_t>(band), static_cast<uint8_t>(selector), primaryPath,
                                       &written)) {
        m_message.str("");
        m_message << "DLIX_FTM_GSM_GET_NV_CONTAINER() failed for band " << band << ", primary path "
                  << static_cast<int>(primaryPath) << "\n"
                  << d::kClass << name << " " << __LINE__;
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_GSM_Rx_Set_Alternate_Path(int32_t band, uint8_t primaryPath, int32_t enable,
                                                                  uint8_t alternatePath) {
    namespace d = detail_MeasurementManagerGsmRx;
    const char* name = "UUT_GSM_Rx_Set_Alternate_Path";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    // The band only names the failure; the phone is not told it.
    if (!DLIX_FTM_GSM_SET_ALT_PATH(m_phoneHandle, primaryPath, static_cast<uint8_t>(enable), alternatePath)) {
        m_message.str("");
        m_message << "DLIX_FTM_GSM_SET_ALT_PATH() failed for band " << band << ", primary path "
                  << static_cast<int>(primaryPath) << ", alternate path " << static_cast<int>(alternatePath)
                  << "\nPlease disable GSM Rx alternate path cal if it is unsupported.\n"
                  << d::kClass << name << " " << __LINE__;
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_GSM_Set_Device_And_SigPath(int32_t band, const RfmPathTriple& paths) {
    namespace d = detail_MeasurementManagerGsmRx;
    const char* name = "UUT_GSM_Set_Device_And_SigPath";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    const auto b = [](uint32_t v) { return static_cast<uint8_t>(v); };
    if (!DLIX_FTM_GSM_SET_DEVICE_AND_SIG_PATH(m_phoneHandle, b(paths.Device[0]), b(paths.Device[1]),
                                              b(paths.Device[2]), b(paths.Signal_Path[0]), b(paths.Signal_Path[1]),
                                              b(paths.Signal_Path[2]))) {
        m_message.str("");
        m_message << "DLIX_FTM_GSM_SET_DEVICE_AND_SIG_PATH() failed for band " << band << ". " << d::kClass << name
                  << " line " << __LINE__;
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_GSM_Set_Antenna_Path(uint16_t antennaPath) {
    namespace d = detail_MeasurementManagerGsmRx;
    const char* name = "UUT_GSM_Set_Antenna_Path";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    if (antennaPath == 65535) {
        m_message.str("");
        m_message << "Antenna Path Command not sent as only Invalid Antenna was returned from DUT : " << antennaPath
                  << ". ";
        MeasurementManager_WriteDebug(m_message.str());
        return;
    }
    if (!DLIX_FTM_GSM_SET_ASDIV_PATH(m_phoneHandle, static_cast<uint8_t>(antennaPath))) {
        m_message.str("");
        m_message << "DLIX_FTM_GSM_SET_ASDIV_PATH( " << antennaPath << " ) failed. " << d::kClass << name << " line"
                  << __LINE__;
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_GSM_Set_RFM_Path(const std::vector<int32_t>& rfModes,
                                                         const std::vector<RfmPathTriple>& paths) {
    namespace d = detail_MeasurementManagerGsmRx;
    const char* name = "UUT_GSM_Set_RFM_Path";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    Check_RFM_Path_Lists(rfModes, paths, name);
    const std::vector<uint8_t> entries = d::PackRfmPaths(rfModes, paths, 1);
    if (!DLIX_FTM_GSM_SET_RFM_PATH(m_phoneHandle, static_cast<uint8_t>(rfModes.size()), entries.data())) {
        m_message.str("");
        m_message << "DLIX_FTM_GSM_SET_RFM_PATH() failed. " << d::kClass << name << " line " << __LINE__;
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_GSM_Set_RFM_Path_V2(const std::vector<int32_t>& rfModes,
                                                            const std::vector<RfmPathTriple>& paths) {
    namespace d = detail_MeasurementManagerGsmRx;
    const char* name = "UUT_GSM_Set_RFM_Path_V2";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    Check_RFM_Path_Lists(rfModes, paths, name);
    const std::vector<uint8_t> entries = d::PackRfmPaths(rfModes, paths, 2);
    if (!DLIX_FTM_GSM_SET_RFM_PATH_V2(m_phoneHandle, static_cast<uint8_t>(rfModes.size()), entries.data())) {
        m_message.str("");
        m_message << "DLIX_FTM_GSM_SET_RFM_PATH_V2() failed. " << d::kClass << name << " line " << __LINE__;
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::Check_RFM_Path_Lists(const std::vector<int32_t>& rfModes,
                                                         const std::vector<RfmPathTriple>& paths, const char* method) {
    namespace d = detail_MeasurementManagerGsmRx;
    // One path record per RF mode, and a count the phone's 8-bit field holds.
    if (paths.size() < rfModes.size() || rfModes.size() > 255) {
        m_message.str("");
        m_message << "RFM path entries need one path record per RF mode; there are " << rfModes.size()
                  << " RF modes and " << paths.size() << " path records. " << d::kClass << method;
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_GSM_Rx_Set_Linearity(int32_t rfMode, uint16_t channel, uint8_t linearity) {
    namespace d = detail_MeasurementManagerGsmRx;
    const char* name = "UUT_GSM_Rx_Set_Linearity";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    if (linearity > 1) {
        m_message.str("");
        m_message << "LNA linearity mode " << static_cast<int>(linearity) << " not supported. " << d::kClass << name;
        d::Throw(m_message);
    }
    // The library takes the band from the phone's current RF mode.
    if (!DLIX_FTM_RX_SET_LINEARITY(m_phoneHandle, linearity, channel)) {
        m_message.str("");
        m_message << "DLIX_FTM_RX_SET_LINEARITY API failed." << d::kSupport << " Parameters: RfMode=" << rfMode
                  << " Channel=" << channel << " Linearity=" << static_cast<int>(linearity) << ". " << d::kClass
                  << name;
        d::Throw(m_message);
    }
}
