// The ZSCPI Tx power measurement: configuration, filters and bandwidth, the
// single measurement with its re-levelling, and the power-list start and
// poll that the combined measurements use.
#include "base/CApplicationException.h"
#include "cleancal/CRFCalCleanMeasurementManager_ZentrovaSCPI.h"
#include "equipment/CIEEE488_EV.h"
#include "equipment/NumberText.h"
#include "managers/testermanagers/CZentrovaSCPICommonManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "platform/Clock.h"
#include "platform/WinFormat.h"
#include "repository/TextHelpers.h"

namespace {
namespace detail_ZentrovaSCPITxPower {
constexpr uint32_t kMeasMgr = 8;
constexpr const char* kClass = "CRFCalCleanMeasurementManager_ZentrovaSCPI::";
constexpr int32_t kPollTimeoutMs = 10000;
}  // namespace detail_ZentrovaSCPITxPower
}  // namespace

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Config_Tx_Power_Meas() {
    namespace d = detail_ZentrovaSCPITxPower;
    ManagerProfile profile("TE_Config_Tx_Power_Meas", d::kMeasMgr);
    Is_Equip_Present();
    switch (m_technology) {
        case 17: m_BandCalType = 30; break;
        case 0:
        case 1:
        case 2:
        case 10:
        case 11:
        case 18: break;
        default: TechnologyNotSupported("TE_Config_Tx_Power_Meas");
    }
    if (m_BandCalType == 26)
        Fail(std::string("APT Characterization measurements not implemented.  ") + d::kClass +
             "TE_Config_Tx_Power_Meas");
    if (m_BandCalType == 30) {
        for (const char* line : {"ZNTV:APVT:CONF:MODE AVT", "ZNTV:APVT:SEGM:NUM 3", "ZNTV:APVT:SEGM:TYPE 10,10,10",
                                 "ZNTV:APVT:SEGM:LEN 1000,1000,1000", "ZNTV:APVT:SEGM:MLEN 800,800,800",
                                 "ZNTV:APVT:SEGM:OFFS 200,200,200", "ZNTV:APVT:MEAS:BW 0", "ZNTV:APVT:TRIG:TYPE 0"})
            m_session->Write(line);
        return;
    }
    m_session->Write("ZNTV:SENSe:TRIGger:TYPE FREE");
    m_session->Write("ZNTV:SENSe:SWEep:COUNt 1");
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Config_Filter_Type_Width(uint32_t type, uint32_t width) {
    ManagerProfile profile("TE_Config_Filter_Type_Width", detail_ZentrovaSCPITxPower::kMeasMgr);
    Is_Equip_Present();
    std::string name;
    bool send = true;
    const auto badWidth = [this] { FailAt("Unexpected filter width", __LINE__); };
    switch (type) {
        case 0:
            if (width == 14)
                name = "Gaussian_100kHZ";
            else if (width == 15)
                send = false;
            else
                badWidth();
            break;
        case 1:
            switch (width) {
                case 6: name = "BANDPASS_5MHz"; break;
                case 7: name = "BANDPASS_10MHz"; break;
                case 8: name = "BANDPASS_15MHz"; break;
                case 9: name = "BANDPASS_20MHz"; break;
                case 12: name = "BANDPASS_3MHz"; break;
                case 11:
                    if (Version() < 1.81) FailAt("ZVX SCPI Version 1.81 is required for BW_LTE_40MHz option", __LINE__);
                    name = "BANDPASS_40MHz";
                    break;
                case 15: send = false; break;
                default: badWidth();
            }
            break;
        case 2:
            if (width == 5)
                name = "WCDMA ";
            else if (width == 15)
                send = false;
            else
                badWidth();
            break;
        case 3:
            if (width == 3)
                name = "CDMA ";
            else if (width == 15)
                send = false;
            else
                badWidth();
            break;
        case 4: FailAt("Can't support FILTER TDSCDMA, Please choose other FILTER", __LINE__);
        case 5: send = width != 15; break;
        default: FailAt("Unexpected filter type", __LINE__);
    }
    if (!send) return;
    m_session->SendFormatted(Version() >= 1.5 ? "ZNTV:SENSe:FILTer:TYPE '%' " : "ZNTV:SENSe:FILTer:TYPE % ", name);
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::Set_Filter_Type(int32_t, uint32_t code) {
    namespace d = detail_ZentrovaSCPITxPower;
    const double version = Version();
    const bool quoted = version >= 1.5;
    const std::string method = std::string(d::kClass) + "Set_Filter_Type";
    const auto fail = [&](const char* text) {
        m_message.str("");
        m_message << text << method;
        Fail(m_message.str());
    };
    std::string head = std::string("ZNTV:SENSe:FILTer:TYPE ") + (quoted ? "'" : "");
    std::string name;
    switch (m_technology) {
        case 0:
            if (version >= 1.6) head = "ZNTV:CDMA:SENSe:FILTer:TYPE '";
            name = "CDMA";
            break;
        case 2: name = code != 0 ? "Gaussian_100kHZ" : (version >= 1.8 ? "Gaussian_500kHZ" : "BANDPASS_3MHz"); break;
        case 11: name = "BANDPASS_3MHz"; break;
        case 10:
            switch (code) {
                case 0:
                case 1: name = "BANDPASS_3MHz"; break;
                case 2: name = "BANDPASS_5MHz"; break;
                case 3: name = "BANDPASS_10MHz"; break;
                case 4: name = "BANDPASS_15MHz"; break;
                case 5: name = "BANDPASS_20MHz"; break;
                case 6:
                case 7:
                case 128:
                    if (version < 1.81) fail(" ZVX SCPI Version 1.81 is required for BW_LTE_40MHz option");
                    name = "BANDPASS_40MHz";
                    break;
                default: fail(" Unsupported bandwidth option");
            }
            break;
        case 18:
            switch (code) {
                case 0: name = "BANDPASS_5MHz"; break;
                case 1: name = "BANDPASS_10MHz"; break;
                case 2: name = "BANDPASS_15MHz"; break;
                case 3: name = "BANDPASS_20MHz"; break;
                case 6:
                    if (version < 1.81) fail(" ZVX SCPI Version 1.81 is required for BW_SUB6_40MHz option");
                    name = "BANDPASS_40MHz";
                    break;
                default: fail(" Unsupported bandwidth option");
            }
            break;
        default:
            if (version >= 1.6) head = "ZNTV:WCDMa:SENSe:FILTer:TYPE '";
            name = "WCDMA";
            break;
    }
    m_message.str("");
    m_message << head << name << (quoted ? "'" : "");
    m_session->Write(m_message.str());
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Set_LTE_Power_Meas_Bandwidth(uint32_t code) {
    ManagerProfile profile("TE_Set_LTE_Power_Meas_Bandwidth", detail_ZentrovaSCPITxPower::kMeasMgr);
    Is_Equip_Present();
    double hz = 0.0;
    switch (code) {
        case 0: hz = 1.4e6; break;
        case 1: hz = 3e6; break;
        case 2: hz = 5e6; break;
        case 3: hz = 10e6; break;
        case 4: hz = 15e6; break;
        case 5: hz = 20e6; break;
        case 6: hz = 40e6; break;
        case 9: hz = 60e6; break;
        default: FailAt("Unexpected bandwidth value", __LINE__);
    }
    if (Version() <= 1.4) m_session->SendFormatted("ZNTV:SENSe:BANDwidth %", ToStringDouble(hz));
}

double CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Measure_Tx_Power(int32_t portIndex) {
    ManagerProfile profile("TE_Measure_Tx_Power", detail_ZentrovaSCPITxPower::kMeasMgr);
    const int code = static_cast<uint16_t>(portIndex + 50);
    if (code != Common()->GetRFInPort()) {
        Common()->SetRFInPort(code);
        TE_Set_Channel_Frequency(m_ChannelFrequencyMHz);
    }
    return TE_Measure_Tx_Power();
}

double CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Measure_Tx_Power() {
    namespace d = detail_ZentrovaSCPITxPower;
    ManagerProfile profile("TE_Measure_Tx_Power", d::kMeasMgr);
    Is_Equip_Present();
    const std::string method = std::string(d::kClass) + "TE_Measure_Tx_Power";
    double level = m_ulExpectedLevel;
    const int32_t limit = LevelAttempts();
    int32_t attempts = 0;
    double result = 0.0;
    int32_t status = 0;
    for (;;) {
        if (m_BandCalType == 26) Fail("APT Characterization measurements not implemented.  " + method);
        if (m_BandCalType == 30) {
            m_session->Write("ZNTV:APVT:MEAS:INIT");
            const std::string statusReply = TE_Query_Command("ZNTV:APVT:MEAS:STAT?");
            const std::string ampReply = TE_Query_Command("ZNTV:APVT:SNGL:MEAS:AMP?");
            const std::vector<std::string> statuses = SplitString(statusReply, ',');
            const std::vector<std::string> amplitudes = SplitString(ampReply, ',');
            // Every amplitude needs its status, and an average needs one amplitude.
            if (amplitudes.empty() || statuses.size() < amplitudes.size())
                Fail("The tester's APVT replies do not match: status \"" + Shown(statusReply) +
                     "\", amplitudes \"" + Shown(ampReply) + "\". " + method);
            bool failed = false;
            double sum = 0.0;
            for (size_t i = 0; i < amplitudes.size(); ++i) {
                int32_t segmentStatus = 0;
                double amplitude = 0.0;
                if (!ReadInt(statuses[i], segmentStatus) || !ReadDouble(amplitudes[i], amplitude))
                    Fail("The tester's APVT replies hold no number: status \"" + Shown(statusReply) +
                         "\", amplitudes \"" + Shown(ampReply) + "\". " + method);
                if (segmentStatus != 0)
                    failed = true;
                else
                    sum += amplitude;
            }
            result = failed ? -99.99 : sum / static_cast<double>(amplitudes.size());
            status = 0;
        } else {
            m_message.str("");
            m_message << "ZNTV:SENSe:DWELl " << 0.5;
            m_session->Write(m_message.str());
            m_message.str("");
            m_message << "ZNTV:SENSe:SWEep:COUNt " << 1;
            m_session->Write(m_message.str());
            Wait();
            m_session->Write(Version() >= 1.9 ? "ZNTV:SENSe:POWer:INITiate" : "ZNTV:INIT:SENSe:POWer");
            Sleep_With_Log(1);
            const std::string reply = m_session->Query("ZNTV:FETCh:SENSe:POWer?");
            const std::vector<std::string> fields = SplitString(reply, ',');
            if (fields.size() < 2 || !ReadInt(fields[0], status) || !ReadDouble(fields[1], result))
                Fail("The tester's power reply \"" + Shown(reply) + "\" holds no status and power. " + method);
        }
        ++attempts;
        if (status == 0) break;
        if (status == 1) Fail("Trigger failure" + method);
        if (status == 2 || status == 3) {
            level += status == 2 ? 5.0 : -5.0;
            TE_Set_UL_Expected_Level(level);
        }
        if (attempts > limit) break;
    }
    // Over or under range after the last attempt returns the reading; an
    // integrity error or an unknown status has no reading to return.
    if (status != 0 && status != 2 && status != 3)
        throw CApplicationException(CZentrovaSCPICommonManager::GetMeasurementStatusErrorName(status),
                                    CZentrovaSCPICommonManager::GetMeasurementStatusText(status) + " " + method, "",
                                    -1, "");
    return result;
}

void CRFCalCleanMeasurementManager_ZentrovaSCPI::Start_Power_List_Free_Run() {
    const double version = Version();
    const std::string lines[] = {"ZNTV:SENSe:TRIGger:TYPE FREE", "ZNTV:SENSe:TRIGger:MODE RISING",
                                 version >= 1.8 ? "ZNTV:SENSe:TRIGger:LEVel -35" : "ZNTV:SENSe:TRIGger:LEVEl -35",
                                 "ZNTV:SENSe:TRIGger:OFFSet 0",
                                 version >= 1.9 ? "ZNTV:POWer:LIST:INITiate" : "ZNTV:INIT:POWer:LIST"};
    for (const std::string& line : lines) {
        m_message.str("");
        m_message << line;
        m_session->Write(m_message.str());
    }
}

int32_t CRFCalCleanMeasurementManager_ZentrovaSCPI::TE_Perform_Measurements(std::vector<std::string>& results,
                                                                            double referenceLevel,
                                                                            uint32_t segments) {
    namespace d = detail_ZentrovaSCPITxPower;
    const int32_t allowed = LevelAttempts();
    int32_t relevels = 0;
    for (;;) {
        const int64_t start = platform::NowMs();
        for (;;) {
            m_message.str("");
            const std::string reply = m_session->QueryTrimmed("ZNTV:SENSe:POWer:LIST:STATus?");
            if (reply.empty()) Fail("Received no response to query for measurement status.");
            if (reply.find('0') == std::string::npos) break;
            Sleep_With_Log(10);
            if (platform::NowMs() - start >= d::kPollTimeoutMs) {
                m_message.str("");
                m_message << "Measurement did not complete." << " in the allowed timeout of " << d::kPollTimeoutMs
                          << " ms. " << d::kClass << "TE_Perform_Measurements";
                Fail(m_message.str());
            }
        }
        results.clear();
        results = SplitString(m_session->Query(Version() >= 1.8 ? "ZNTV:FETCh:SENSe:POWer:LIST?"
                                                                 : "ZNTV:FETCH:SENSe:POWer:LIST?"),
                              ',');
        int32_t status = 0;
        if (results.empty() || !ReadInt(results[0], status))
            Fail(std::string("The tester's power list reply holds no status. ") + d::kClass +
                 "TE_Perform_Measurements");
        if (status == 0) return 0;
        if (status != 1 && status != 2 && status != 3) return status;
        referenceLevel += status == 2 ? 5.0 : -5.0;
        m_message.str("");
        m_message << (Version() >= 1.7 ? "ZNTV:SENSe:LIST:SEGMent:RLEVel " : "ZNTV:SENSe:LIST:SEGMent:RLEVl ");
        for (uint32_t i = 0; i < segments; ++i) m_message << (i ? "," : "") << platform::WinFormatDouble("%g", referenceLevel);
        m_session->Write(m_message.str());
        m_session->Write("ZNTV:POWer:LIST:INITiate");
        ++relevels;
        if (relevels >= allowed) return status;
    }
}
