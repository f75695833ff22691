#include "cleancal/CleanCalKeys.h"

#include <array>

namespace {
namespace detail_CleanCalKeys {

ParamKey RecordKey(const char* text) {
    ParamKey k(text);
    k.lp = 1000;
    k.resultCode = 1;
    return k;
}

CTestID AlgorithmName(const char* text) { return CTestID(text); }

// Rows in the band order GSM1900, GSM1800, GSM900, GSM850.
constexpr int32_t kModes[4] = {12, 11, 10, 18};

struct KindIds {
    int32_t single[4];
    int32_t chain[3][4];  // chains 0, 2, 4
};

constexpr KindIds kIds[3] = {
    {{29153, 29152, 29151, 29150}, {{27503, 27502, 27501, 27500}, {27507, 27506, 27505, 27504}, {28600, 28599, 28598, 28597}}},
    {{29189, 29188, 29187, 29186}, {{25079, 25078, 25077, 25076}, {25083, 25082, 25081, 25080}, {28644, 28643, 28642, 28641}}},
    {{29177, 29176, 29175, 29174}, {{25111, 25110, 25109, 25108}, {25115, 25114, 25113, 25112}, {28632, 28631, 28630, 28629}}},
};

#define RFCAL_GSM_SINGLE(kind)                                                                                         \
    std::array<GsmRfnvRecord, 4>{{{12, 0, "RFNV_GSM_GSM1900_" kind "_I"}, {11, 0, "RFNV_GSM_GSM1800_" kind "_I"},                                 \
     {10, 0, "RFNV_GSM_GSM900_" kind "_I"}, {18, 0, "RFNV_GSM_GSM850_" kind "_I"}}}
#define RFCAL_GSM_CHAIN(c, kind)                                                                                       \
    {12, 0, "RFNV_GSM_C" #c "_GSM1900_" kind "_I", c}, {11, 0, "RFNV_GSM_C" #c "_GSM1800_" kind "_I", c},             \
        {10, 0, "RFNV_GSM_C" #c "_GSM900_" kind "_I", c}, {18, 0, "RFNV_GSM_C" #c "_GSM850_" kind "_I", c}

struct Tables {
    std::array<GsmRfnvRecord, 4> single;
    std::array<GsmRfnvChainRecord, 12> chain;
};

Tables Build(int kindIndex, std::array<GsmRfnvRecord, 4> single, std::array<GsmRfnvChainRecord, 12> chain) {
    for (int i = 0; i < 4; ++i) single[i].id = kIds[kindIndex].single[i];
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 4; ++i) chain[c * 4 + i].id = kIds[kindIndex].chain[c][i];
    return {single, chain};
}

const Tables& TablesOf(GsmRfnvKind kind) {
    static const Tables tables[3] = {
        Build(0, RFCAL_GSM_SINGLE("EXTENDED_PA_SWPT"),
              std::array<GsmRfnvChainRecord, 12>{{RFCAL_GSM_CHAIN(0, "EXTENDED_PA_SWPT"), RFCAL_GSM_CHAIN(2, "EXTENDED_PA_SWPT"),
                RFCAL_GSM_CHAIN(4, "EXTENDED_PA_SWPT")}}),
        Build(1, RFCAL_GSM_SINGLE("POWER_LEVELS"),
              std::array<GsmRfnvChainRecord, 12>{{RFCAL_GSM_CHAIN(0, "POWER_LEVELS"), RFCAL_GSM_CHAIN(2, "POWER_LEVELS"),
                RFCAL_GSM_CHAIN(4, "POWER_LEVELS")}}),
        Build(2, RFCAL_GSM_SINGLE("ENH_TEMP_COMP"),
              std::array<GsmRfnvChainRecord, 12>{{RFCAL_GSM_CHAIN(0, "ENH_TEMP_COMP"), RFCAL_GSM_CHAIN(2, "ENH_TEMP_COMP"),
                RFCAL_GSM_CHAIN(4, "ENH_TEMP_COMP")}}),
    };
    return tables[static_cast<int>(kind)];
}

#undef RFCAL_GSM_SINGLE
#undef RFCAL_GSM_CHAIN

const GsmRfnvChainRecord* FindChain(GsmRfnvKind kind, int32_t rfMode, int32_t chain) {
    for (const GsmRfnvChainRecord& r : TablesOf(kind).chain)
        if (r.rfMode == rfMode && r.chain == chain) return &r;
    return nullptr;
}

const GsmRfnvRecord* FindSingleByMode(GsmRfnvKind kind, int32_t rfMode) {
    for (const GsmRfnvRecord& r : TablesOf(kind).single)
        if (r.rfMode == rfMode) return &r;
    return nullptr;
}

}  // namespace detail_CleanCalKeys
}  // namespace

namespace CleanCalKeys {
const CTestID kDEVudInit = detail_CleanCalKeys::AlgorithmName("DEVud_Init");
const ParamKey kDEVudInitParams = detail_CleanCalKeys::RecordKey("DEVud_Init_Params");
const CTestID kRZC = detail_CleanCalKeys::AlgorithmName("RZC");
const CTestID kESC = detail_CleanCalKeys::AlgorithmName("ESC");
const ParamKey kESCParams = detail_CleanCalKeys::RecordKey("ESC_Params");
const CTestID kHVK = detail_CleanCalKeys::AlgorithmName("HVK");
const ParamKey kHVKParams = detail_CleanCalKeys::RecordKey("HVK_Params");
const ParamKey kHVKParamErrors = detail_CleanCalKeys::RecordKey("HVK_Param_Errors");
const CTestID kXOCalPulseV2 = detail_CleanCalKeys::AlgorithmName("XO_Cal_Pulse_v2");
const ParamKey kXOCalPulseParamsV2 = detail_CleanCalKeys::RecordKey("XO_Cal_Pulse_Params_v2");
const CTestID kInternalDeviceCal = detail_CleanCalKeys::AlgorithmName("Internal Device Cal");
const ParamKey kFTMCmdPrefix("FTMCmdPrefix");
const ParamKey kEnterDEVudState("EnterDEVudState");
const ParamKey kCPAppName("CPAppName", "App Name");
const ParamKey kCPAppRev("CPAppRev", "App Rev");
const ParamKey kBlockIndex("BlockIndex");
const ParamKey kBlockMask("BlockMask");
const ParamKey kRxSelAntenna("Rx_Sel_Antenna");
}  // namespace CleanCalKeys

int32_t GsmRfnvRfModeOfId(GsmRfnvKind kind, int32_t id) {
    for (const GsmRfnvRecord& r : detail_CleanCalKeys::TablesOf(kind).single)
        if (r.id == id) return r.rfMode;
    return 0;
}

int32_t GsmRfnvIdOfRfMode(GsmRfnvKind kind, int32_t rfMode) {
    const GsmRfnvRecord* r = detail_CleanCalKeys::FindSingleByMode(kind, rfMode);
    return r ? r->id : 0;
}

std::string GsmRfnvNameOfRfMode(GsmRfnvKind kind, int32_t rfMode) {
    const GsmRfnvRecord* r = detail_CleanCalKeys::FindSingleByMode(kind, rfMode);
    return r ? r->name : "";
}

int32_t GsmRfnvIdOfRfModeAndChain(GsmRfnvKind kind, int32_t rfMode, int32_t chain) {
    const GsmRfnvChainRecord* r = detail_CleanCalKeys::FindChain(kind, rfMode, chain);
    return r ? r->id : 0;
}

std::string GsmRfnvNameOfRfModeAndChain(GsmRfnvKind kind, int32_t rfMode, int32_t chain) {
    const GsmRfnvChainRecord* r = detail_CleanCalKeys::FindChain(kind, rfMode, chain);
    return r ? r->name : "";
}
