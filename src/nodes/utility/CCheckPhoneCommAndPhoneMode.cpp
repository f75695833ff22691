#include "nodes/utility/CCheckPhoneCommAndPhoneMode.h"

#include <iomanip>
#include <sstream>

#include "base/CApplicationException.h"
#include "keys/BandChannelKeys.h"
#include "keys/CallbackKeys.h"
#include "keys/SuiteGlobalConfigKeys.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "nodes/utility/NodeAlgorithms.h"
#include "nodes/utility/SuiteGlobalConfiguration.h"
#include "nodes/utility/UtilityNodeFactories.h"
#include "repository/IGlobalRepository.h"

namespace detail_CCheckPhoneCommAndPhoneMode {

using N = CCheckPhoneCommAndPhoneMode;

// Keys of the algorithm's input data set that the shared dictionary does not hold.
ParamKey kDesiredPhoneMode("Desired Phone Mode");
ParamKey kJustWaitDesiredPhoneMode("JustWaitDesiredPhoneMode");
ParamKey kWaitTimeDesiredPhoneMode("WaitTimeDesiredPhoneMode");
ParamKey kWaitedDesiredPhoneMode("WaitedDesiredPhoneMode");
ParamKey kComPortWait("ComPortWait");
ParamKey kSingleNodeTestTotalTime("SingleNodeTestTotalTime");
ParamKey kNumAttempts("Num Attemtps");
ParamKey kForcePhoneMode("Force Phone Mode?");
ParamKey kChangeBootMode("Change Boot Mode");
ParamKey kSendKeypress("Send Keypress?");
ParamKey kKeypressId("Keypress ID");
ParamKey kDelayBeforeKeypress("Delay before Keypress");
ParamKey kDelayAfterKeypress("Delay after Keypress");
ParamKey kNeedBuildLoader("Need Build Loader?");
ParamKey kDelayBeforeSetPhoneMode("Delay before Set Phone Mode");

// Declarations run while static objects are still being made: texts are
// made on use.
std::string W()
{
    return "WARNING: SUITEGlobalConfiguration test node can override this param.If SUITEGlobalConfiguration has not "
           "run, this param will be used globally";
}

// The eight reset purposes: parameter name suffix, repository key suffix,
// table label and member.
struct ResetLimit {
    const char* purpose;
    const char* key;
    const char* label;
    int32_t N::*member;
};
const ResetLimit kResetLimits[8] = {
    {"General", "General", "Phone Reset Stat Max Limit: General ", &N::m_resetLimitGeneral},
    {"Lost Diag", "LostDiag", "Phone Reset Stat Max Limit: Lost Diag ", &N::m_resetLimitLostDiag},
    {"Refresh NV", "RefreshNV", "Phone Reset Stat Max Limit: Refresh NV ", &N::m_resetLimitRefreshNv},
    {"Force Registration", "ForceRegistration", "Phone Reset Stat Max Limit: Force Registration ",
     &N::m_resetLimitForceRegistration},
    {"Call Failure", "CallFailure", "Phone Reset Stat Max Limit: Call Failure ", &N::m_resetLimitCallFailure},
    {"Measurement Failure", "MeasurementFailure", "Phone Reset Stat Max Limit: Measurement Failure ",
     &N::m_resetLimitMeasurementFailure},
    {"Registration Failure", "RegistrationFailure", "Phone Reset Stat Max Limit: Registration Failure ",
     &N::m_resetLimitRegistrationFailure},
    {"Unknown", "Unknown", "Phone Reset Stat Max Limit: Unknown ", &N::m_resetLimitUnknown},
};

// A node parameter that has a suite-wide value: its table label (empty: not
// in the comparison table), the item's key, the member and whether the item
// holds milliseconds where the parameter holds seconds.
struct SuiteValue {
    const char* label;
    std::string key;
    int32_t N::*member;
    bool seconds;
};

std::vector<SuiteValue> SuiteValues()
{
    std::vector<SuiteValue> v = {
        {"Phone Reset Method", "PhoneResetMethod", &N::m_phoneResetMethod, false},
        {"Max Attempt", "EstablishSerialCommRetriesCount", &N::m_maxAttempts, false},
        {"Comport Timeout(secs)", "COMPortWait_ms", &N::m_comPortCommWait, true},
        {"", "SingleNodeTestTotalTime_ms", &N::m_totalTimeout, true},
        {"Change Boot Mode", "Phone Change Boot Mode", &N::m_changeBootMode, false},
        {"Keypress Required?", "KeyPress Required", &N::m_keypressRequired, false},
        {"KeyPress ID", "KeyPress ID", &N::m_keypressId, false},
        {"KeyPress Delay(ms)", "KeyPress Delay", &N::m_delayBeforeKeypress, false},
        {"KeyPress Delay After(ms)", "KeyPress Delay After", &N::m_delayAfterKeypress, false},
        {"KeyPress Num of Times", "Num of Times to Send the Keypress", &N::m_keypressCount, false},
        {"Check All Active Phones", "MultiPhoneCheckAllExpectedActivePhones", &N::m_checkAllPhones, false},
        {"Multi Phone Mode Of Other Phones", "MultiPhoneModeOfOtherPhones", &N::m_modeOfOtherPhones, false},
        {"Multi Phone Enable Auto Detection", "MultiPhoneEnableAutoDetection", &N::m_autoDetection, false},
        {"Multi Phone Require All Phones Active ", "MultiPhoneRequireAllPhonesActive", &N::m_requireOtherPhones,
         false},
    };
    for (const ResetLimit& r : kResetLimits)
        v.push_back({r.label, std::string("PhoneResetCountMaxLimit") + r.key, r.member, false});
    return v;
}

std::string Row(const std::string& a, const std::string& b, const std::string& c)
{
    std::ostringstream out;
    out << std::left << std::setw(25) << a << std::setw(8) << b << std::setw(8) << c << "\n";
    return out.str();
}

} // namespace detail_CCheckPhoneCommAndPhoneMode

CCheckPhoneCommAndPhoneMode::CCheckPhoneCommAndPhoneMode()
    : CCommonAlgorithmManager(CTestID("CheckPhoneCommAndPhoneMode"), CheckPhoneCommAndPhoneModeAlgorithm())
{
}

void CCheckPhoneCommAndPhoneMode::BuildInputDataSet()
{
    using namespace detail_CCheckPhoneCommAndPhoneMode;
    RefPtr<IDataSet> dataSet = RefPtr<IDataSet>::MakeNew();
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();

    std::unique_ptr<ISuiteGlobalConfiguration> item = MakeSuiteGlobalConfiguration();
    const long hasRun = item->HasRun();
    dataSet->SetResult<long>(SuiteGlobalConfigKeys::kSUITEGlobalConfigurationHasRun, hasRun);
    item->LoadFromRepository();

    const std::vector<SuiteValue> values = SuiteValues();
    if (hasRun == 0) {
        // This node's parameters become the suite-wide values.
        for (const SuiteValue& v : values)
            item->Set(v.key, static_cast<long>(this->*v.member) * (v.seconds ? 1000 : 1));
        item->StoreToRepository();
    } else {
        std::string table = "SUITE Global Configuration has run, using global parameters:\n";
        table += Row("Param Name", "Global", "Local");
        for (const SuiteValue& v : values) {
            const long global = item->Get(v.key) / (v.seconds ? 1000 : 1);
            if (*v.label != '\0')
                table += Row(v.label, std::to_string(global), std::to_string(this->*v.member));
            this->*v.member = static_cast<int32_t>(global);
        }
        GetUIManager()->WriteDebug(table, false);
    }

    mode_enum_type mode = m_desiredPhoneMode == 1 ? MODE_FTM : m_desiredPhoneMode == 0 ? MODE_ONLINE : MODE_DO_NOT_SET;
    if (m_useExtendedMode != 0)
        mode = static_cast<mode_enum_type>(m_extendedMode);
    const long waitedMode = m_desiredPhoneMode == 2 ? m_extendedMode : static_cast<long>(mode);

    dataSet->SetParameter<mode_enum_type>(kDesiredPhoneMode, mode);
    const std::vector<std::pair<const ParamKey*, long>> parameters = {
        {&kJustWaitDesiredPhoneMode, m_justWait},
        {&kWaitTimeDesiredPhoneMode, m_waitForModeMs},
        {&kWaitedDesiredPhoneMode, waitedMode},
        {&kComPortWait, m_comPortCommWait},
        {&kSingleNodeTestTotalTime, m_totalTimeout},
        {&kNumAttempts, m_maxAttempts},
        {&kForcePhoneMode, m_forcePhoneMode},
        {&kChangeBootMode, m_changeBootMode},
        {&kSendKeypress, m_keypressRequired},
        {&kKeypressId, m_keypressId},
        {&kDelayBeforeKeypress, m_delayBeforeKeypress},
        {&kDelayAfterKeypress, m_delayAfterKeypress},
        {&SuiteGlobalConfigKeys::kNumOfTimesToSendTheKeypress, m_keypressCount},
        {&kNeedBuildLoader, m_needBuildloader},
        {&SuiteGlobalConfigKeys::kPhoneResetMethod, m_phoneResetMethod},
        {&kDelayBeforeSetPhoneMode, m_delayBeforeSetMode},
        {&SuiteGlobalConfigKeys::kMultiPhoneCheckAllExpectedActivePhones, m_checkAllPhones},
        {&SuiteGlobalConfigKeys::kMultiPhoneRequireAllPhonesActive, m_requireOtherPhones},
        {&SuiteGlobalConfigKeys::kMultiPhoneModeOfOtherPhones, m_modeOfOtherPhones},
        {&SuiteGlobalConfigKeys::kMultiPhoneEnableAutoDetection, m_autoDetection},
        {&SuiteGlobalConfigKeys::kMultiPhoneOverrideCode, m_overrideCode},
        {&BandChannelKeys::kTechnology, m_primaryTechnology},
    };
    for (const auto& p : parameters)
        dataSet->SetParameter<long>(*p.first, p.second);
    dataSet->SetParameterKeyAttribute(BandChannelKeys::kTechnology, 1000);
    dataSet->SetResultWithLowerLimit<int>(CallbackKeys::kSuccess, 0, 1, 624);

    IGlobalRepository& repository = *m_globalRepository;
    repository.SetInt("CrashDumpStart_Timeout", m_dumpStartTimeout, 3);
    repository.SetInt("CrashDumpDone_Timeout", m_dumpCollectionTimeout, 3);
    repository.SetInt("PostCrashDump_Wait", m_postDumpWait, 3);
    repository.SetString("PostCrashDump_Command", m_postDumpCommand, 3);

    collection->Add(dataSet);
    m_dataSetCollections.Add(collection);
    repository.SetContainerItem(GetTestId().name + "DataSet", dataSet, 3);
    repository.SetBool(SuiteGlobalConfigKeys::kCommonDisallowResetMobile.key, m_disallowResetMobile != 0, 1);
}

void DeclareDEVud_CheckPhoneCommAndPhoneMode(VOVIRE_CTestClassInfo& c)
{
    using namespace detail_CCheckPhoneCommAndPhoneMode;
    c.SetDescription("Establish communication with phone, check/set phone mode, send key press, and other phone "
                     "operations. Note that some parameters in this node are used globally, and some may be overriden "
                     "by SUITEGlobalConfiguration test node. Check the individual params descriptions.");
    DeclareCommonTestParameters(c, false);
    auto integer = [&c](const char* name, int32_t typeCode, int32_t N::*member, int32_t value, const char* units,
                        const std::string& description, int32_t flags, const std::string& last) {
        c.DeclareIntegerParameter(name, typeCode, 4, member, value, 1, units, description, flags, last);
    };
    auto text = [&c](const char* name, std::string N::*member, const std::string& description) {
        c.DeclareStringParameter(name, 4, 4, member, "", 1, "", description, 0, "");
    };
    integer("Max Number of Attempts", 0, &N::m_maxAttempts, 3, "",
            "Max number of attempts. Power supply will be cycled off and on between each attempt. " + W(), 0, "");
    integer("Phone Reset Method", 2, &N::m_phoneResetMethod, 0, "",
            "If Software PhoneReset is selected, the application calls the PhoneReset API to perform a phone reset. If "
            "Power On/Off is selected, the power to the phone is turned off and then turned on." + W(),
            2, "Software PhoneReset;Power On/Off");
    integer("Com Port Comm Wait", 0, &N::m_comPortCommWait, 60, "s",
            "Timeout to wait for the ZURP server to find an active phone. " + W(), 0, "");
    integer("Total Timeout Setting", 0, &N::m_totalTimeout, 1800000, "s",
            "WARNING: SUITEGlobalConfiguration. Total Timeout of every single node, including the power supply toggle "
            "delay and power on delay. Restrict the running time of every single node, especailly for phone crashed "
            "when testing. The total run time will exceed setting time if this time is very small.",
            0, "");
    integer("Desired Phone Mode", 0, &N::m_desiredPhoneMode, 1, "", "1=FTM, 0=HOSK,2=Do Not Set", 256,
            "0 HOSK;1 FTM;2 Do Not Set");
    integer("Just wait for the desired mode?", 0, &N::m_justWait, 0, "",
            "Just wait for desired mode (or extended phone mode) without mode change, 1=Wait, 0=No", 4352,
            "0:No wait;1: Wait without mode change");
    integer("Waiting for the desired Phone Mode in ms", 0, &N::m_waitForModeMs, 60000, "",
            "Just wait for desired mode without mode change, 1=Wait, 0=No", 1024, "Just wait for the desired mode?");
    integer("Force Phone Mode", 2, &N::m_forcePhoneMode, 0, "",
            "Even if the phone is already in the desired phone mode, the \"Set Phone Mode\" command will still be "
            "issued.",
            258, "Yes;No");
    integer("Change Boot Mode", 2, &N::m_changeBootMode, 0, "",
            "Valid only for FTM/HOSK modes. If this is checked, the NV ID NV_FTM_MODE_I will be checked against the "
            "desired mode. If not match, a NV write and phone reset will be performed. The FTM/HOSK runtime switching "
            "Diag command will not be used.",
            4098, "");
    integer("Keypress Required?", 2, &N::m_keypressRequired, 1, "", W(), 5122, "Key Press Settings");
    integer("Delay before sending the KeyPress", 0, &N::m_delayBeforeKeypress, 0, "millisecs",
            "The delay after the phone is detected on the comm port and before sending the KeyPress. " + W(), 1024,
            "Key Press Settings");
    integer("Delay after sending the KeyPress", 0, &N::m_delayAfterKeypress, 0, "millisecs",
            "The delay after sending the KeyPress. " + W(), 1024, "Key Press Settings");
    integer("Num of Times to Send the KeyPress", 0, &N::m_keypressCount, 1, "",
            "Some targets require sending multiple times of the key press. " + W(), 1024, "Key Press Settings");
    integer("KeyPress ID", 0, &N::m_keypressId, 81, "",
            "The Key Press ID to be sent to the phone after a phone powerUp. This parameter is valid only when the "
            "'Send KeyPress After Phone PowerUp' is set to true in this node." + W(),
            1024,
            "Key Press Settings;48 KEY_0;49 KEY_1;50 KEY_2;51 KEY_3;52 KEY_4;53 KEY_5;54 KEY_6;55 KEY_7;56 KEY_8;57 "
            "KEY_9;80 SEND_KEY;81 END_KEY;82 CLEAR_KEY;84 UP_ARROW_KEY;85 DOWN_ARROW_KEY;91 MENU_KEY;111 PWR_KEY;112 "
            "INFO_KEY");
    integer("Need Buildloader?", 2, &N::m_needBuildloader, 0, "", "", 4098, "");
    integer("Delay before setting PhoneMode", 0, &N::m_delayBeforeSetMode, 0, "s",
            "Delay before setting the phone mode and after detecting the phone on the communications port", 0, "");
    integer("Use Extended Phone Mode?", 2, &N::m_useExtendedMode, 0, "",
            "If this is checked, the \"Desired Phone Mode\" will be overwritten by \"Extended Phone Mode\"", 4098, "");
    integer("Extended Phone Mode", 0, &N::m_extendedMode, 4, "",
            "Only take effect if \"Use Extended Phone Mode?\" is true. ", 256,
            "1=OFFLINE;2=RESET;3=FTM;4=ONLINE;5=LOW_POWER;6=POWER_OFF");
    integer("Check All Expected Active Phones", 2, &N::m_checkAllPhones, 1, "",
            "Valid only when AddActivePhone was run prior to this node, if multiple active phones were detected on "
            "comports and added by AddActivePhone, this flag decides if all phones comport port connection should be "
            "established and phone mode set to the desired mode",
            5122, "Multi-Phone");
    integer("Phone Mode Of Other Phones", 0, &N::m_modeOfOtherPhones, 0, "",
            "Valid only for multiple active phones concurrency, when \"Check All Expected Active Phones\" is Yes.if "
            "multiple active phones were detected on comports and added by AddActivePhone, this flag decides if all "
            "the other phone should be set to FTM/LPM mode if the desired mode of current phone is Online.",
            1280, "Multi-Phone;-1:DoNotSet;0:Same;1:FTM;2:LPM;3:ReverseOnlineFTM;4:ReverseOnlineLPM;");
    integer("Enable Multi Phone Auto Detection", 2, &N::m_autoDetection, 1, "",
            "Valid only for multiple active phones concurrency, when \"Check All Expected Active Phones\" is Yes, the "
            "RF HW config NV will be read, and if the target should appear as multiple comports, the comports will be "
            "scaned and the comport number will be added.\nNOTE: by default, the DEVud DLL does not honor this "
            "parameter. To use auto detection in DEVud DLL, please check \"Override Code\"",
            5122, "Multi-Phone");
    integer("Override Code", 0, &N::m_overrideCode, 0, "",
            "Valid only in DEVud DLL. To use auto detection in DEVud DLL, this flag must be checked.", 1280,
            "Multi-Phone;0:None;1:AllowAutoDetectionInDEVudDLL");
    integer("Require Other Phones Active", 2, &N::m_requireOtherPhones, 0, "",
            "Valid only for multiple active phones concurrency. if multiple active phones were detected on comports "
            "and added by AddActivePhone, this flag decides if all UPCOMING TEST NODES should ensure all phones active "
            "at the same time. If detected lost phone, power supply will be toggled to bring back all phones.Note that "
            "this param takes effect only when \"Check All Expected Active Phones\" is true.",
            5122, "Multi-Phone");
    integer("Primary Phone Technology", 0, &N::m_primaryTechnology, -1, "",
            "Valid only for multiple active phones concurrency, when \"Check All Expected Active Phones\" is Yes. if "
            "multiple active phones were detected on comports and added by AddActivePhone, this flag decides which "
            "phone is the primary phone. -1 is auto detect, based on the name of DLL.",
            1280,
            "Multi-Phone;-1:SameAsDLLName;0:CDMA;1:WCDMA;2:GSM;3:BlUETOOTH;4:PINTROVE;5:DVBH;6:ANALOG;7:GPS;8:ISDBT;9:"
            "1xEVDO;10:LTE");
    integer("Disallow Reset Mobile", 2, &N::m_disallowResetMobile, 0, "",
            "If this is checked, no reset mobile will be allowed in this node, and the nodes within the same "
            "Init/Finalize Data Logging scope.\nNote: this param do not obey the SUITE Global configuration.",
            4098, "");
    for (const ResetLimit& r : kResetLimits)
        integer((std::string("Phone Reset Count Stat Max Limit: ") + r.purpose).c_str(), 0, r.member, 999, "",
                std::string("This max limit will apply to the phone reset count for reset purpose of ") + r.purpose +
                    ". If the reset count exceeds this limit, the phone reset count statistics test will be marked "
                    "as a failure.",
                1024, "Phone Reset Count Statistics");
    integer("Dump Start Timeout", 0, &N::m_dumpStartTimeout, 120000, "milliseconds(ms)", " Min Dump Start Trigger time ",
            0, "");
    integer("Dump Collection Timeout", 0, &N::m_dumpCollectionTimeout, 300000, "milliseconds(ms)",
            " Min Wait time for Dump Collection ", 0, "");
    integer("Post Dump Collection Wait", 0, &N::m_postDumpWait, 0, "milliseconds(ms)", " Wait time after Dump Collection ",
            0, "");
    text("Post Dump collection command", &N::m_postDumpCommand, "Post Dump collection command");
    text("Multi-Phone", &N::m_multiPhoneHeading, "Click to see the options for multiple active phone settings.");
    text("Key Press Settings", &N::m_keyPressHeading,
         "Click to see the options for key press settings, e.g., key press required, key press ID, etc, etc.");
    text("Phone Reset Count Statistics", &N::m_resetCountHeading,
         "Click to see the options for phone reset count statistics.");
}

VOVIRE_CTest* CreateDEVud_CheckPhoneCommAndPhoneMode()
{
    return new DEVud_CheckPhoneCommAndPhoneMode();
}
