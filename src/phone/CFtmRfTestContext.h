#pragma once
// State of the phone's FTM RF-test command family as the tests use it: the
// carriers (technology, band, channels and the paths the phone recommends
// for them), the recommended-radio-allocation query, the command capability
// query and the support check with its phone-mode guard.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "logging/RfTestResults.h"
#include "phone/RfTestTxSetting.h"

class CUIManagerV1_0;
struct FtmPropertyList;
struct RfTestRxMeasureRequest;

using RfTestCarrier = RfTestResults;

// The property lists of this family hold at most this many entries.
inline constexpr uint32_t kRfTestMaxProperties = 512;

struct RfTestCapabilityResult {
    uint32_t ftmErrorCode = 999;
    uint32_t secondStatus = 999;
    uint64_t wordA = 0, wordB = 0, wordC = 0, wordD = 0;
};

// "0x" and the FTM error code in lower-case hexadecimal, at least 4 digits.
std::string RfTestErrorCodeText(uint32_t code);

// Appends one property; false (nothing written) when the list is full.
bool RfTestAddProperty(FtmPropertyList& list, uint32_t id, uint64_t value);

// The RF card database's path lookups for a carrier (the RF path repository
// with its tune order, and the hierarchical RF configuration): fill the
// carrier's Rx0, Rx1 and Tx paths for its path ID; false when not found.
// Installed by the layer that holds the database; until then the database
// branch of the path query answers that it is not available.
class IRfPathDatabase {
public:
    virtual ~IRfPathDatabase() = default;
    virtual bool QueryRfcPath(RfTestCarrier& carrier, uint32_t direction) = 0;
    virtual bool QueryRfConfigPath(RfTestCarrier& carrier, uint32_t direction) = 0;
};
void SetRfPathDatabase(IRfPathDatabase* database);

class CFtmRfTestContext {
public:
    CFtmRfTestContext();

    // True when the phone answered the allocation query for a test carrier
    // (and the capability query, when the phone reports PLL ids).
    bool FTM_RF_TEST_CheckSupport();
    std::vector<RfTestCarrier>& FTM_RF_TEST_CheckSupportAndGetCarriers(std::vector<RfTestCarrier>& carriers);
    bool FTM_RF_TEST_QueryRadioAllocation(CFtmRfTestContext& owner, uint32_t& errorCode, bool logPaths);
    bool FTM_RF_TEST_CapabilityQuery(uint32_t technology, uint32_t firstWord, int32_t value1, uint32_t value2,
                                     RfTestCapabilityResult& result);
    void FTM_RF_TEST_EnterFtmForQuery(uint32_t& savedMode);
    void FTM_RF_TEST_RestorePhoneMode(uint32_t savedMode);
    static uint32_t FTM_RF_TEST_OperatingModeToDiagMode(uint32_t operatingMode);
    // The FTM error code of the response (0 good); throws "Unable to fetch
    // IQ data" when an IQ capture was asked for and the phone could not.
    uint32_t FTM_RF_TEST_RxMeasure(RfTestRxMeasureRequest request);
    // The carriers' paths from the phone (useDatabase false) or the first
    // carrier's path from the RF card database; throws when none is found.
    void FTM_RF_TEST_QueryPathConfiguration(CFtmRfTestContext& owner, bool useDatabase, uint32_t direction,
                                            bool logPaths);
    bool FTM_RF_TEST_QueryRfcPathConfiguration(CFtmRfTestContext& owner, uint32_t direction);
    bool FTM_RF_TEST_QueryRfConfigPathConfiguration(CFtmRfTestContext& owner, uint32_t direction);
    // Radio configure of carriers 0 to lastIndex, its drop, Tx control: true
    // or CApplicationException "GENERAL_EXCEPTION".
    bool FTM_RF_TEST_RadioConfigure(std::vector<RfTestCarrier> carrierList, uint32_t lastIndex);
    bool FTM_RF_TEST_RadioConfigureDrop(std::vector<RfTestCarrier> carrierList);
    bool FTM_RF_TEST_TxControl(std::vector<RfTestTxSetting> settings);

    // Request building and response parsing of the allocation query; false
    // when the request would not fit the list / the response is refused.
    bool BuildAllocationRequest(FtmPropertyList& request);
    bool ParseAllocationResponse(const FtmPropertyList& response);

    std::vector<RfTestCarrier> carriers;
    std::vector<RfTestTxSetting> txSettings;
    bool useConfiguredBand = false;
    uint32_t configuredTechnology = 0;
    int16_t configuredBand = 0;
    std::ostringstream message;
    CUIManagerV1_0* uiManager;
    std::vector<RfTestCarrier> lastAllocation;
    int32_t lastFrequencyAdjust = 0;

private:
    void Debug(const std::string& text);
};
