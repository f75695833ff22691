#include "keys/KeyDictionaryIndex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "keys/BandChannelKeys.h"
#include "keys/CalInputFlagKeys.h"
#include "keys/RepositoryEntryNames.h"
#include "keys/UtilityTestIdentities.h"
#include "keys/CallbackKeys.h"
#include "keys/DownloadCurrentKeys.h"
#include "keys/EndOfRunKeys.h"
#include "keys/FactorySetupKeys.h"
#include "keys/FileSystemKeys.h"
#include "keys/FtmCommandKeys.h"
#include "keys/KeyFormatters.h"
#include "keys/PhoneLinkKeys.h"
#include "keys/PositionerLossMapKeys.h"
#include "keys/RadioSetupKeys.h"
#include "keys/RegisterWriteKeys.h"
#include "keys/RfPathQueryKeys.h"
#include "keys/RfPathRecordKeys.h"
#include "keys/RunIdentityKeys.h"
#include "keys/RunStationEntryNames.h"
#include "keys/AnalyzerKeys.h"
#include "keys/SuiteGlobalConfigKeys.h"
#include "keys/VersionCheckKeys.h"
#include "keys/KeyDisplayFormatters.h"

namespace {

struct KeyCase {
    const ParamKey* key;
    const char* text;
    const char* label;
    const char* units;
    int lp;
    int base;
};

// A sample from every group, with the blanks, typos, empty labels and odd
// units the keys carry.
const KeyCase kKeys[] = {
    {&RfPathRecordKeys::kStartFreqKHz, "StartFreq(KHz)", "StartFreq(KHz)", "", 0, 10},
    {&RfPathRecordKeys::kSignalPathCapability, "Signal path capability", "Signal path capability", "", 0, 10},
    {&RunIdentityKeys::kUtilityStatus, "utilityStatus", "Status", "", 0, 10},
    {&RunIdentityKeys::kLogLocalOverride, "LogLocalOverride", "LogLocalOverride", "", 1000, 10},
    {&RunIdentityKeys::kCPAppRev, "CPAppRev", "App Rev", "", 0, 10},
    {&BandChannelKeys::kTDSCDMAIntegrity, "TDSCDMA Integrity", "TDSCDMA Integrity", "", 0, 10},
    {&BandChannelKeys::kLTETxPwrMin, "LTE Tx Pwr(min)", "LTE Tx Pwr(min)", "", 0, 10},
    {&BandChannelKeys::kWCDMAILPCExcCount, "WCDMA ILPC exc count", "WCDMA ILPC exc count", "", 0, 10},
    {&BandChannelKeys::kRxSelectedChain, "Rx_Selected_Chain", "Rx Selected Chain", "", 0, 10},
    {&PhoneLinkKeys::kZbkUplodUtilZbkFilePathAndName, "Zbk_Uplod_Util_ZbkFilePathAndName",
     "Zbk_Uplod_Util_ZbkFilePathAndName", "", 0, 10},
    {&PhoneLinkKeys::kCharXMLFileName, "Char_XML_File_Name", "", "", 0, 10},
    {&PhoneLinkKeys::kZBKUploadStatus, "ZBKUploadStatus", "ZBK Upload Status", "bool", 0, 10},
    {&PhoneLinkKeys::kSerialCommConnTO, "SerialCommConnTO", "SerialCommConnTO", "", 20, 10},
    {&AnalyzerKeys::kSpurPeakPwr, "SpurPeakPwr", "Spur Peak Power ", "dBm", 0, 10},
    {&AnalyzerKeys::kSAAttTotal, "SAAttTotal", "Total Atten", "", 0, 10},
    {&AnalyzerKeys::kMarkerTime, "MarkerTime", "Marker Time", "millisec", 0, 10},
    {&RadioSetupKeys::kAntSwitching, "AntSwitching", "Enable Antennna Port Switching", "", 0, 10},
    {&RadioSetupKeys::kFadingScenario, "Fading Scenario", "Fading Scenario", "", 1000, 10},
    {&RadioSetupKeys::kFadingScenarioSecond, "Fading Scenario", "Fading Scnario", " ", 0, 10},
    {&PositionerLossMapKeys::kSourceCalconfig, "Source_Calconfig", "Source_Calconfig", "", 0, 10},
    {&PositionerLossMapKeys::kAngleActual, "AngleActual", "Angle Actual", "", 0, 10},
    {&SuiteGlobalConfigKeys::kSendKeyPress, "Send KeyPress ", "Send KeyPress ", "", 1000, 10},
    {&SuiteGlobalConfigKeys::kPhoneResetMethod2, "PhoneResetMethod", "PhoneResetMethod", "", 20, 10},
    {&SuiteGlobalConfigKeys::kPowerSupplyToggleDelay, "PowerSupplyToggleDelay", "PowerSupplyToggleDelay", "ms", 0,
     10},
    {&CallbackKeys::kIsInCallBack, "IsInCallBack", "IsInCallBack", "", 1000, 10},
    {&VersionCheckKeys::kVerifyFWVersionResult, "VerifyFWVersionResult", "Call Box FW Version", "", 0, 10},
    {&VersionCheckKeys::kVerifyFWVersionResult2, "VerifyFWVersionResult", "VerifyFWVersionResult", "", 1000, 10},
    {&RegisterWriteKeys::kRegValue, "reg_value", "reg_value", "", 0, 16},
    {&RegisterWriteKeys::kBank2, "_bank_", "_bank_", "", 0, 10},
    {&RegisterWriteKeys::kSettlingDelay, "Settling Delay", "Settling Delay", "ms", 0, 10},
    {&DownloadCurrentKeys::kVREKLocation, "VREKLocation", "VREK", "", 0, 10},
    {&DownloadCurrentKeys::kStdevI, "stdevI", "stdev I", "", 0, 10},
    {&DownloadCurrentKeys::kSweepTimeSec, "SweepTimeSec", "SweepTime", "sec", 0, 10},
    {&DownloadCurrentKeys::kMeasureCurrent, "MeasureCurrent", "MeasureCurrent", "", 1000, 10},
    {&DownloadCurrentKeys::kLoadTunerSParamDutFileFullName, "LoadTunerSParamDutFileFullName",
     "S-Param File For DUT Plane", "", 0, 10},
    {&CalInputFlagKeys::kSELFTESTGAINSTATE, "SELFTEST_GAIN_STATE", "SELFTEST_GAIN_STATE", "", 0, 10},
    {&CalInputFlagKeys::kRzcNvIDList, "rzcNvIDList", "rzcNvIDList", "", 1000, 10},
    {&FactorySetupKeys::SetUpAndFinalize::kErrorCodeNV, "ErrorCode NV", "ErrorCode NV", "", 0, 10},
    {&FileSystemKeys::EfsDelete::kEFSItemChoice, "EFS Item Choice", "EFS Item Choice", "", 0, 10},
    {&FileSystemKeys::NvFlush::kNVItemsList, "NV Items List", "NV Items List", "", 1000, 10},
    {&FileSystemKeys::NvFlush::kEFSSyncRequested, "EFS Sync Requested", "EFS Sync Requested", "", 0, 10},
    {&FileSystemKeys::ReloadRfNv::kUseDelayedResRfnvV2, "Use_delayed_res_rfnv_v2", "Use_delayed_res_rfnv_v2", "",
     0, 10},
    {&RfPathQueryKeys::UnifiedCalPath::kStartFrequency, "Start Frequency", "Start Frequency", "KHz", 0, 10},
    {&RfPathQueryKeys::MmwThermRead::kBeamIDList, "BeamIDList", "BeamIDList", "", 1000, 10},
    {&FtmCommandKeys::DevicePath::kMasterDeviceID, " Master Device ID ", " Master Device ID ", "", 0, 10},
    {&FtmCommandKeys::Records::kLockResourceParams, "Lock_Resource_Params", "Lock_Resource_Params", "", 1000, 10},
    {&FtmCommandKeys::RffeScan::kVersion, "Version", "Version", "", 0, 10},
    {&FtmCommandKeys::RffeScan::kWhiteList, "WhiteList", "WhiteList", "", 1000, 10},
    {&FtmCommandKeys::ChipLink::kAvgResponseTimeUs, "Avg Response Time(us)", "Avg Response Time(us)", "", 0, 10},
    {&EndOfRunKeys::DataLogging::kBackupZbkFlag, "BackupZbkFlag", "BackupZbkFlag", "", 0, 10},
};

TEST(KeyDictionary, SampleKeysCarryTheirExactAttributes) {
    for (const auto& c : kKeys) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.key->key, c.text);
        EXPECT_EQ(c.key->label, c.label);
        EXPECT_EQ(c.key->units, c.units);
        EXPECT_EQ(c.key->lp, c.lp);
        EXPECT_EQ(c.key->resultCode, 1);
        EXPECT_EQ(c.key->base, c.base);
    }
}

TEST(KeyDictionary, FormattersAttachedByTheGroups) {
    EXPECT_EQ(RfPathRecordKeys::kPathType.formatter, &FormatPathType);
    EXPECT_EQ(RfPathRecordKeys::kConcurrentTuneTransceiverType.formatter, &FormatTransceiverType);
    EXPECT_EQ(RfPathRecordKeys::kRxRSBCalAction.formatter, &FormatCalibrationAction);
    EXPECT_EQ(RfPathRecordKeys::kSignalPathCapability.formatter, &FormatSignalPathCapability);
    EXPECT_EQ(RfPathRecordKeys::kAntennaModuleType.formatter, &AntennaModuleTypeToName);
    EXPECT_EQ(RfPathRecordKeys::kSignalPath.formatter, nullptr);
    EXPECT_EQ(RfPathQueryKeys::RfPathInformation::kTechnology.formatter, &FormatPathQueryTechnology);
    EXPECT_EQ(RfPathQueryKeys::UnifiedCalPath::kTechnology.formatter, &FormatUnifiedPathTechnology);
    EXPECT_EQ(RfPathQueryKeys::UnifiedCalPath::kErrorDescription.formatter, &FormatUnifiedPathErrorDescription);
    EXPECT_EQ(RfPathQueryKeys::MmwThermRead::kTechnology.formatter, nullptr);
    EXPECT_EQ(EndOfRunKeys::CallbackHistory::kRemoveCallbackEvent.formatter, &FormatRemoveCallbackEvent);
    EXPECT_EQ(EndOfRunKeys::CallbackHistory::kRemoveCallbackPriority.formatter, nullptr);

    // Shared display formatters of the data-set core.
    EXPECT_EQ(BandChannelKeys::kBand.formatter, &FormatBand);
    EXPECT_EQ(BandChannelKeys::kNR5GBand.formatter, &FormatBand);
    EXPECT_EQ(BandChannelKeys::kNR5GChannel.formatter, nullptr);
    EXPECT_EQ(BandChannelKeys::kTechnology.formatter, &FormatTechnology);
    EXPECT_EQ(BandChannelKeys::kRxSelectedChain.formatter, &FormatRxSelectedChain);
    EXPECT_EQ(CallbackKeys::kCallbackEvent.formatter, &FormatCallBackEvent);
    EXPECT_EQ(CallbackKeys::kRegisterCallback.formatter, &FormatYesNo);
    EXPECT_EQ(RadioSetupKeys::kRXChain.formatter, &FormatRxChain);
    EXPECT_EQ(RadioSetupKeys::kRXChainSecond.formatter, &FormatRxChainV2);
    EXPECT_EQ(RadioSetupKeys::kRFOutPort.formatter, &FormatRFPort);
    EXPECT_EQ(AnalyzerKeys::kVideoAverageState.formatter, &FormatOnOff);
    EXPECT_EQ(SuiteGlobalConfigKeys::kPhoneResetMethod.formatter, &FormatPhoneResetMethod);
    EXPECT_EQ(SuiteGlobalConfigKeys::kPhoneResetMethod2.formatter, nullptr);
    EXPECT_EQ(VersionCheckKeys::kForceClearAPIVersion.formatter, &FormatPrintOrCheck);
    EXPECT_EQ(DownloadCurrentKeys::kCurrentMeasTriggerType.formatter, &FormatTriggerSource);
    EXPECT_EQ(DownloadCurrentKeys::kTriggerSlope.formatter, &FormatTriggerSlope);
    EXPECT_EQ(PositionerLossMapKeys::kBackupCalDB.formatter, &FormatYesNo);
}

TEST(KeyDictionary, GroupSizes) {
    std::map<std::string, std::map<DictionaryEntry::Kind, int>> counts;
    for (size_t i = 0; i < kKeyDictionarySize; ++i) ++counts[kKeyDictionary[i].group][kKeyDictionary[i].kind];
    using K = DictionaryEntry;
    EXPECT_EQ(counts["RfPathRecordKeys"][K::kKey], 58);
    EXPECT_EQ(counts["BandChannelKeys"][K::kKey], 59);
    EXPECT_EQ(counts["RunIdentityKeys"][K::kKey], 27);
    EXPECT_EQ(counts["RadioSetupKeys"][K::kKey], 37);
    EXPECT_EQ(counts["RadioSetupKeys"][K::kText], 2);
    EXPECT_EQ(counts["PositionerLossMapKeys"][K::kKey], 37);
    EXPECT_EQ(counts["PositionerLossMapKeys"][K::kTestId], 1);
    EXPECT_EQ(counts["RunStationEntryNames"][K::kText], 51);
    EXPECT_EQ(counts["DownloadCurrentKeys"][K::kKey], 37 + 23 + 8 + 1 + 4);
    EXPECT_EQ(counts["CalInputFlagKeys"][K::kKey], 22);
    EXPECT_EQ(counts["VersionCheckKeys"][K::kKey], 16);
    EXPECT_EQ(counts["VersionCheckKeys"][K::kTestId], 3);
    EXPECT_EQ(counts["RegisterWriteKeys"][K::kTestId], 4);
}

TEST(KeyDictionary, PerTechnologyPatternIsComplete) {
    std::set<std::string> texts;
    for (size_t i = 0; i < kKeyDictionarySize; ++i)
        if (kKeyDictionary[i].kind == DictionaryEntry::kKey) texts.insert(kKeyDictionary[i].key->key);
    for (const char* tech : {"CDMA", "HDR", "LTE", "NR5G", "GSM", "WCDMA", "TDSCDMA"})
        for (const char* ending : {"Band", "Channel", "Cell Pwr", "Target Pwr", "Tx Pwr", "Integrity"})
            EXPECT_TRUE(texts.count(std::string(tech) + " " + ending)) << tech << " " << ending;
}

// Constants that share one text within a group are the ones the groups
// define twice on purpose; nothing else is duplicated.
TEST(KeyDictionary, DuplicateTextsWithinAGroupAreTheIntendedOnes) {
    std::map<std::pair<std::string, std::string>, int> seen;
    for (size_t i = 0; i < kKeyDictionarySize; ++i) {
        const auto& e = kKeyDictionary[i];
        if (e.kind != DictionaryEntry::kKey) continue;
        std::string scope = e.identifier;
        scope = scope.substr(0, scope.rfind("::"));
        ++seen[{scope, e.key->key}];
    }
    std::map<std::pair<std::string, std::string>, int> duplicates;
    for (const auto& [k, n] : seen)
        if (n > 1) duplicates[k] = n;
    const std::map<std::pair<std::string, std::string>, int> expected = {
        {{"RfPathRecordKeys", "NDR State"}, 2},
        {{"RadioSetupKeys", "RXChain"}, 2},
        {{"RadioSetupKeys", "Fading Scenario"}, 2},
        {{"VersionCheckKeys", "PassFailStatus"}, 2},
        {{"VersionCheckKeys", "VerifyFWVersionResult"}, 2},
        {{"CalInputFlagKeys", "AptCharTblV3Present"}, 2},
        {{"FactorySetupKeys::SetUpAndFinalize", "SUCCESS"}, 2},
    };
    EXPECT_EQ(duplicates, expected);
    EXPECT_NE(&FactorySetupKeys::SetUpAndFinalize::kSuccessSetUp,
              &FactorySetupKeys::SetUpAndFinalize::kSuccessFinalize);
}

// One home per constant: every entry is its own object under its own name,
// and no source file of the tree defines a dictionary constant a second time.
TEST(KeyDictionary, OneDefinitionPerConstant) {
    std::set<const void*> objects;
    std::set<std::string> names;
    for (size_t i = 0; i < kKeyDictionarySize; ++i) {
        const auto& e = kKeyDictionary[i];
        const void* p = e.key ? static_cast<const void*>(e.key)
                              : e.testId ? static_cast<const void*>(e.testId) : static_cast<const void*>(e.text);
        EXPECT_TRUE(objects.insert(p).second) << e.identifier;
        EXPECT_TRUE(names.insert(e.identifier).second) << e.identifier;
    }

    // Definitions "ParamKey kX = ..." (and CTestID / std::string) inside
    // "namespace Group {" blocks of any .cpp under src/.
    const std::filesystem::path src = std::filesystem::path(RFCAL_SOURCE_DIR) / "src";
    const std::regex def(R"(^\s*(?:const\s+)?(?:ParamKey|CTestID|std::string)\s+(k\w+)\s*[=(])");
    const std::regex ns(R"(^\s*namespace\s+(\w+)\s*\{)");
    const std::regex nsEnd(R"(^\s*\}\s*//\s*namespace)");
    std::map<std::string, std::set<std::string>> homes;
    for (const auto& f : std::filesystem::recursive_directory_iterator(src)) {
        if (f.path().extension() != ".cpp") continue;
        std::ifstream in(f.path());
        std::vector<std::string> scope;
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            // std::regex is slow under the sanitizers: only lines that can
            // match reach it, so the scan stays cheap as the tree grows.
            const bool mayNamespace = line.find("namespace") != std::string::npos;
            const bool mayDefine = line.find(" k") != std::string::npos &&
                                   (line.find("ParamKey") != std::string::npos ||
                                    line.find("CTestID") != std::string::npos ||
                                    line.find("std::string") != std::string::npos);
            if (!mayNamespace && !mayDefine) continue;
            if (mayNamespace && std::regex_search(line, m, ns)) {
                scope.push_back(m[1]);
            } else if (mayNamespace && std::regex_search(line, nsEnd)) {
                if (!scope.empty()) scope.pop_back();
            } else if (mayDefine && std::regex_search(line, m, def)) {
                std::string q;
                for (const auto& s : scope) q += s + "::";
                homes[q + m[1].str()].insert(f.path().string());
            }
        }
    }
    for (const auto& name : names) {
        ASSERT_EQ(homes.count(name), 1u) << name << " has no definition";
        EXPECT_EQ(homes[name].size(), 1u) << name << " is defined in several files";
    }
}

}  // namespace

// The repository, environment and multiplexer names and the utility node
// identities of the second half of the dictionary.
TEST(KeyDictionary, RepositoryNamesAndUtilityIdentities) {
    std::map<std::string, std::map<DictionaryEntry::Kind, int>> counts;
    for (size_t i = 0; i < kKeyDictionarySize; ++i) ++counts[kKeyDictionary[i].group][kKeyDictionary[i].kind];
    using K = DictionaryEntry;
    EXPECT_EQ(counts["RepositoryEntryNames"][K::kText], 115);  // 114 names and the temporary folder
    EXPECT_EQ(counts["RepositoryEntryNames"][K::kKey], 10);
    EXPECT_EQ(counts["UtilityTestIdentities"][K::kTestId], 26);
    EXPECT_EQ(RepositoryEntryNames::kTempFolder, "C:\\Zentrova\\KIVRA\\Temp\\");
    EXPECT_EQ(RepositoryEntryNames::kDisplayStatusWindow, "Display Status Window");
    EXPECT_EQ(RepositoryEntryNames::kTxInternalCalRefDataFilePath.lp, 1000);
    EXPECT_EQ(RepositoryEntryNames::kPccAdcRate.label, "ADC Rate");
    EXPECT_EQ(RepositoryEntryNames::kPccAdcRate.units, "KHz");
    EXPECT_EQ(RepositoryEntryNames::kPLLIDInfo.lp, 0);
    EXPECT_EQ(UtilityTestIdentities::kSleep.testId, 3096);
    EXPECT_EQ(UtilityTestIdentities::kCommonEFSGroupInfo.label, "EFS Group Information");
    EXPECT_EQ(UtilityTestIdentities::kExecuteCommand.testId, CTestID::kNoId);
    EXPECT_EQ(UtilityTestIdentities::kUtility.testId, -100);
}
