#include "managers/testenv/CCommonTestEnvironmentManager_V_1_0.h"

#include "base/CApplicationException.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "managers/testenv/ICalPathManager.h"
#include "managers/testenv/StationGenerators.h"
#include "managers/testenv/TestEnvSource.h"
#include "pirn/CPIRNInterface.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"

#include <memory>
#include <mutex>

namespace detail_CCommonTestEnvironmentManager {

struct Holder {
    // Guards the first construction (test nodes of several threads may ask
    // at once); recursive because the version accessor builds through the
    // instance accessor.
    std::recursive_mutex mutex;
    std::unique_ptr<CCommonTestEnvironmentManager_V_1_0> instance;
    ICommonTestEnvironmentManager* cached = nullptr;
};

Holder& GetHolder()
{
    static Holder holder;
    return holder;
}


} // namespace detail_CCommonTestEnvironmentManager

ICommonTestEnvironmentManager::~ICommonTestEnvironmentManager() = default;

CCommonTestEnvironmentManager_V_1_0* GetCommonTestEnvironmentManagerInstance()
{
    auto& holder = detail_CCommonTestEnvironmentManager::GetHolder();
    std::lock_guard<std::recursive_mutex> lock(holder.mutex);
    if (!holder.instance)
        holder.instance = std::make_unique<CCommonTestEnvironmentManager_V_1_0>();
    return holder.instance.get();
}

ICommonTestEnvironmentManager* GetCommonTestEnvironmentManager()
{
    auto& holder = detail_CCommonTestEnvironmentManager::GetHolder();
    std::lock_guard<std::recursive_mutex> lock(holder.mutex);
    const std::string version = GetGlobalRepository()->GetString("CommonTestEnvironmentManagerVersion", "");
    if (!holder.cached) {
        if (version != "1.0")
            throw CApplicationException("GENERAL_EXCEPTION",
                                        "Unknown Common Test Environment version requested, version: " + version);
        holder.cached = GetCommonTestEnvironmentManagerInstance();
    }
    return holder.cached;
}

void ReleaseCommonTestEnvironmentManager()
{
    auto& holder = detail_CCommonTestEnvironmentManager::GetHolder();
    std::lock_guard<std::recursive_mutex> lock(holder.mutex);
    holder.cached = nullptr;
    holder.instance.reset();
}

CCommonTestEnvironmentManager_V_1_0::CCommonTestEnvironmentManager_V_1_0()
{
    // Generators of the station.
    try {
        CreateStationDSGs(dsgList);
    } catch (CApplicationException& e) {
        e.Report();
    }
    ConstructGnssSimulators();
    ConstructPowerSupply();
    OpenRole("Universal_Counter", 1, counter_, counterPresence_);
    OpenRole("Temperature_Chamber", 1, tempChamber_, tcPresence_);
    OpenRole("Digital_Multimeter", 1, multimeter_, dmmPresence_);
    try {
        calibrationManager_ = GetCalibrationManager();
        calPathManager_ = GetCalPathManager();
    } catch (const CApplicationException&) {
        calibrationManager_ = nullptr;
        calPathManager_ = nullptr;
    }
    OpenRole("Spectrum_Analyzer", 1, specAn_, saPresence_);
    OpenRole("Amplifier_Switch", 1, ampSwitch_, ampSwPresence_);
    OpenRole("Antenna_Controller", 1, antennaController_, acPresence_);
    OpenRole("Power_Meter", 2, powerMeter_, pmPresence_);
    OpenRole("Oscilloscope", 1, oscope_, oscopePresence_);
    for (int unit = 1; unit <= 3; ++unit)
        OpenRole("Programmable_Attenuator", unit, attenuators_[unit - 1], attenuatorPresence_[unit - 1]);
    ConstructArbGenerator();
}

CCommonTestEnvironmentManager_V_1_0::~CCommonTestEnvironmentManager_V_1_0() = default;

void CCommonTestEnvironmentManager_V_1_0::ApplyRoleRule(const CApplicationException& e, RolePresence& presence)
{
    const std::string name = e.GetName();
    if (name == "GENERAL_NO_EQUIP_PRESENT" || name == "GENERAL_GPIB_INTERFACE_ERROR") {
        presence.present = false;
        presence.name = name;
        presence.description = e.GetMessageText();
        return;
    }
    CApplicationException copy(e);
    copy.Report();
}

void CCommonTestEnvironmentManager_V_1_0::OpenRole(const char* role, int index, CIEEE488_EV*& session,
                                                   RolePresence& presence)
{
    try {
        session = CIEEE488_EVFactory::getEquipmentByIndex(role, index);
        presence.present = true;
        if (std::string(role) == "Spectrum_Analyzer") {
            // This model speaks SCPI only once told so.
            if (getEquipmentDefinition(session).name == "Anritsu SpecAn")
                session->Write("SYST:LANG SCPI");
        }
    } catch (const CApplicationException& e) {
        ApplyRoleRule(e, presence);
    }
    if (!presence.present)
        session = nullptr;
}

void CCommonTestEnvironmentManager_V_1_0::ConstructGnssSimulators()
{
    gnssRecords_[0] = GnssSimRecord{};
    gnssRecords_[1] = GnssSimRecord{};
    twoSimulators_ = false;
    try {
        CreateStationGnssSimulators(gnssSimList);
        const auto& determine = GetStationGeneratorServices().determineSimulatorCapabilities;
        if (!gnssSimList.empty()) {
            gnssRecords_[0].simulator = gnssSimList[0];
            if (determine)
                determine(gnssSimList[0], gnssRecords_[0]);
        }
        if (gnssSimList.size() >= 2) {
            twoSimulators_ = true;
            gnssRecords_[1].simulator = gnssSimList[1];
            if (determine)
                determine(gnssSimList[1], gnssRecords_[1]);
        }
    } catch (CApplicationException& e) {
        e.Report();
    }
}

void CCommonTestEnvironmentManager_V_1_0::ConstructPowerSupply()
{
    try {
        IGlobalRepository* repo = GetGlobalRepository();
        if (repo->HasKey("Power_Supply1Name") &&
            ToLowerAscii(repo->GetString("Power_Supply1Name")) == "pirn") {
            CPIRNInterface* pirn = GetPIRNInterface();
            pirn->StartPIRN();
            // Re-plug the phone's USB link so that it enumerates afresh.
            CheckPirn(pirn->SetUSBConnection(false), "SetUSBConnection");
            platform::SleepMs(1000);
            CheckPirn(pirn->SetUSBConnection(true), "SetUSBConnection");
            pirn_ = pirn;
            psPresence_.present = true;
            return;
        }
    } catch (const CApplicationException& e) {
        ApplyRoleRule(e, psPresence_);
        return;
    }
    OpenRole("Power_Supply", 1, powerSupply_, psPresence_);
}

void CCommonTestEnvironmentManager_V_1_0::ConstructArbGenerator()
{
    const auto& supports = GetStationGeneratorServices().supportsGenericArb;
    for (ISigGen* generator : dsgList) {
        if (supports && supports(generator)) {
            arbGen_ = generator;
            arbPresence_.present = true;
            return;
        }
    }
    arbGen_ = nullptr;
    arbPresence_.present = false;
    arbPresence_.name = "GENERAL_NO_EQUIP_PRESENT";
    arbPresence_.description = "No SigGen supports generic arb waveform";
}

void CCommonTestEnvironmentManager_V_1_0::ThrowRecorded(const RolePresence& presence)
{
    throw CApplicationException(presence.name, presence.description, "", -1, "");
}

void CCommonTestEnvironmentManager_V_1_0::NotBuilt(const char* operation)
{
    throw CApplicationException("GENERAL_METHOD_NOT_IMPLEMENTED", std::string("CCommonTestEnvironmentManager_V_1_0::") +
                                                                      operation + " - not available in this build yet");
}

void CCommonTestEnvironmentManager_V_1_0::CheckPirn(bool ok, const char* operation)
{
    if (!ok)
        throw CApplicationException("GENERAL_EXCEPTION", std::string("CPIRNInterface::") + operation +
                                                             " - the PIRN application did not confirm the request");
}

void CCommonTestEnvironmentManager_V_1_0::FindAvailableGenerators(const CModConfig&, std::vector<ISigGen*>& out)
{
    // Generators are matched to requirements by their drivers, which this
    // build does not hold yet: no generator qualifies.
    out.clear();
    if (!dsgList.empty())
        NotBuilt("FindAvailableGenerators");
}

// Presence accessors.
bool CCommonTestEnvironmentManager_V_1_0::PS_IsPresent() { return psPresence_.present; }
bool CCommonTestEnvironmentManager_V_1_0::PS_IsPresentChan2() { return psPresence_.present; }
bool CCommonTestEnvironmentManager_V_1_0::DMM_IsPresent() { return dmmPresence_.present; }
bool CCommonTestEnvironmentManager_V_1_0::IsArbGenPresent() { return arbPresence_.present; }

bool CCommonTestEnvironmentManager_V_1_0::IsAttenuatorPresent(int unit)
{
    return unit >= 1 && unit <= 3 && attenuatorPresence_[unit - 1].present;
}

void CCommonTestEnvironmentManager_V_1_0::AC_CheckPresent()
{
    if (!acPresence_.present)
        throw CApplicationException("GENERAL_NO_EQUIP_PRESENT", "Antenna Controler Equipment Not Available.", "", -1,
                                    "");
}

void CCommonTestEnvironmentManager_V_1_0::SGs_SetRFOutPort(int port)
{
    const auto& setPort = GetStationGeneratorServices().setRFOutPort;
    for (ISigGen* generator : jammerSet) {
        if (!setPort)
            NotBuilt("SGs_SetRFOutPort");
        setPort(generator, port);
    }
}

double CCommonTestEnvironmentManager_V_1_0::PM_GetPower()
{
    // No presence check as such; an absent meter has no session to ask.
    if (!powerMeter_)
        ThrowRecorded(pmPresence_);
    return powerMeter_->QueryCmdDouble(18);
}

bool CCommonTestEnvironmentManager_V_1_0::PollStatusByte(int& status)
{
    if (!antennaController_)
        ThrowRecorded(acPresence_);
    unsigned char byte = 0;
    // A link that cannot poll answers false: its byte is no status.
    const bool polled = antennaController_->SerialPoll(byte);
    platform::SleepMs(10);
    if (!polled || !antennaController_->LastOperationOk()) {
        antennaController_->DeviceClear();
        return false;
    }
    status = byte;
    return true;
}

bool CCommonTestEnvironmentManager_V_1_0::AC_ReadStatusByte(int& status)
{
    PollStatusByte(status);
    return true;
}

bool CCommonTestEnvironmentManager_V_1_0::AC_IsReady()
{
    platform::SleepMs(100);
    int status = 0;
    // A failed poll leaves the status unknown: not ready.
    if (!PollStatusByte(status))
        return false;
    platform::SleepMs(100);
    return (status & 0x3) == 0;
}

void CCommonTestEnvironmentManager_V_1_0::TurnOffCallProcessors(int mask)
{
    for (int n = 1; n <= 3; ++n) {
        try {
            CIEEE488_EV* session = CIEEE488_EVFactory::getEquipmentByIndex("Call_Processor", n);
            if (!(mask & (1 << (n - 1))))
                continue;
            IGlobalRepository* repo = GetGlobalRepository();
            const std::string languageKey = "Call_Processor" + std::to_string(n) + "language";
            bool zscpi = false;
            if (repo->HasKey(languageKey))
                zscpi = ToLowerAscii(repo->GetString(languageKey))
                            .find("wan_devud_zntv_scpi") != std::string::npos;
            const std::string model = StripWhitespaceToUpper(getEquipmentDefinition(session).name);
            if (model == "HP8960")
                session->Write("CALL:CELL:POWER:STATE OFF");
            else if (model == "ANRITSUMT8820" && !zscpi)
                session->Write("LVL OFF");
            else
                continue;
            GetUIManager()->WriteDebug("Call Processor " + std::to_string(n) + " Has Been Turned OFF.", true);
        } catch (...) {
            // A call processor that cannot be switched off only ends its own turn.
        }
    }
}
