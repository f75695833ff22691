#include "nodes/common/CSetConfigItem.h"

#include <cstdlib>
#include <sstream>

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "nodes/common/OperatorInput.h"
#include "nodes/common/UtilityNodeKeys.h"
#include "nodes/registry/TestClassFunctions.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"

CSetConfigItemAlgorithm* CSetConfigItemAlgorithm::GetInstance() {
    return GetSharedAlgorithm<CSetConfigItemAlgorithm>();
}

std::string CSetConfigItemAlgorithm::GetValueText() {
    if (getUserInput_) {
        OperatorInputRequest request{id_, "", "Global Log Source", id_};
        std::string answer;
        if (!RequestOperatorInput(request, answer)) return std::string();
        if (answer.empty() && useDefaultIfBlank_) return value_;
        return answer;
    }
    if (!byReference_) return value_;
    IGlobalRepository& r = *GetGlobalRepository();
    std::ostringstream text;
    switch (type_) {
        case 0: text << r.GetString(value_); break;
        case 1: text << r.GetInt(value_); break;
        case 2: text << r.GetDouble(value_); break;
        case 3: text << (r.GetBool(value_) ? "1" : "0"); break;
        default: break;
    }
    return text.str();
}

std::string CSetConfigItemAlgorithm::Store() {
    try {
        const std::string text = GetValueText();
        IGlobalRepository& r = *GetGlobalRepository();
        switch (type_) {
            case 0:
                if (useIpcMap_) r.SetSharedString(id_, text);
                else r.SetString(id_, text, 3);
                return std::string();
            case 1:
                if (useIpcMap_) r.SetSharedInt(id_, std::atoi(text.c_str()));
                else r.SetInt(id_, std::atoi(text.c_str()), 3);
                return std::string();
            case 2:
                if (useIpcMap_) r.SetSharedDouble(id_, std::atof(text.c_str()));
                else r.SetDouble(id_, std::atof(text.c_str()), 3);
                return std::string();
            case 3:
                if (useIpcMap_) return "Invalid type for IPC map";
                r.SetBool(id_, std::atoi(text.c_str()) != 0, 3);
                return std::string();
            default:
                return "Invalid Type";
        }
    } catch (CApplicationException& e) {
        e.Report();
        return e.GetName() + " " + e.GetMessageText();
    }
}

void CSetConfigItemAlgorithm::run(RefPtr<IDataSet> dataSet) {
    using namespace UtilityNodeKeys;
    dataSet->GetParameter(kGetUserInput, getUserInput_);
    dataSet->GetParameter(kByReference, byReference_);
    dataSet->GetParameter(kUseIPCMap, useIpcMap_);
    dataSet->GetParameter(kConfigItemType, type_);
    dataSet->GetParameter(kConfigItemValue, value_);
    dataSet->GetParameter(kConfigItemID, id_);
    dataSet->GetParameter(kUseDefaultIfBlank, useDefaultIfBlank_);
    const uint32_t t0 = platform::GetTickCount();

    const std::string error = Store();
    // An item that was not stored fails the node: later tests would read a
    // missing or stale value.
    if (!error.empty()) GetUIManager()->WriteError(error, true);
    dataSet->SetResultWithLowerLimit(kPass, static_cast<long>(error.empty() ? 1 : 0), 1L,
                                     IDataSet::kKeepResultCode);

    const uint32_t elapsed = platform::GetTickCount() - t0;
    if (elapsed < 50) {
        GetUIManager()->WriteDebug("Sleep " + std::to_string(50 - elapsed) + "ms", true);
        platform::SleepMs(50 - elapsed);
    }
}

CSetConfigItem::CSetConfigItem()
    : CCommonAlgorithmManager(UtilityNodeKeys::kSetConfigItemId, CSetConfigItemAlgorithm::GetInstance()) {}

void CSetConfigItem::BuildDataSets() {
    using namespace UtilityNodeKeys;
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->SetParameter(kGetUserInput, getUserInput);
    ds->SetParameter(kByReference, byReference);
    ds->SetParameter(kUseIPCMap, useIpcMap);
    ds->SetParameter(kConfigItemType, configItemType);
    ds->SetParameter(kConfigItemValue, configItemValue);
    ds->SetParameter(kConfigItemID, configItemId);
    ds->SetParameter(kUseDefaultIfBlank, useDefaultIfBlank);
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->Add(ds);
    m_dataSetCollections.Add(collection);
}

VOVIRE_CTestClassInfo* DEVud_SetConfigItem::GetClassInfo() { return FindTestClassInfo("DEVud_SetConfigItem"); }

VOVIRE_CTest* CreateDEVud_SetConfigItem() { return new DEVud_SetConfigItem(); }

void DeclareDEVud_SetConfigItem(VOVIRE_CTestClassInfo& c) {
    using N = CSetConfigItem;
    DeclareCommonTestParameters(c, false);
    c.DeclareIntegerParameter("Use default config value if user input is blank?", 2, 4, &N::useDefaultIfBlank, 0, 1,
                              "NONE",
                              "Only used if param Get user input is set to true. If this param is set to yes then "
                              "the value set for param 'Config Item Value' will be used if the user prompt is left "
                              "blank",
                              258, "");
    c.DeclareIntegerParameter("Get user input?", 2, 4, &N::getUserInput, 0, 1, "NONE", "", 258, "");
    c.DeclareIntegerParameter("By reference?", 2, 4, &N::byReference, 0, 1, "NONE", "", 258, "");
    c.DeclareIntegerParameter("Use IPC Map?", 2, 4, &N::useIpcMap, 0, 1, "", "", 4098, "");
    c.DeclareIntegerParameter("Config Item Type", 0, 4, &N::configItemType, 0, 1, "", "0=string, 1=int, 2=double",
                              256, "0 string;1 int;2 double;3 bool");
    c.DeclareStringParameterWithLimits("Config Item Value", 4, 4, &N::configItemValue, "", 1, "NONE", nullptr, "",
                                       nullptr, "", "", 0, "");
    c.DeclareStringParameterWithLimits("Config Item ID", 4, 4, &N::configItemId, "", 1, "NONE", nullptr, "", nullptr,
                                       "", "", 0, "");
}
