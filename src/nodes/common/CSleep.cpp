#include "nodes/common/CSleep.h"

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "keys/UtilityTestIdentities.h"
#include "nodes/common/UtilityNodeKeys.h"
#include "nodes/registry/TestClassFunctions.h"
#include "platform/Clock.h"

CSleepAlgorithm* CSleepAlgorithm::GetInstance() { return GetSharedAlgorithm<CSleepAlgorithm>(); }

void CSleepAlgorithm::init(RefPtr<IDataSet> dataSet) {
    GetUIManager()->WriteStartBanner(UtilityTestIdentities::kSleep.label);
    ConfigureCallBackFromDataSet(dataSet, "Sleep");
}

void CSleepAlgorithm::run(RefPtr<IDataSet> dataSet) {
    int32_t value = 0;
    dataSet->GetParameter(UtilityNodeKeys::kSleepVal, value);
    if (value < 0)
        throw CApplicationException("GENERAL_PARAMETER_OUT_OF_BOUNDS",
                                    "Sleep Duration must not be negative: " + std::to_string(value));
    GetUIManager()->WriteDebug("Sleeping " + std::to_string(value) + " ms", true);
    platform::SleepMs(value);
}

void CSleepAlgorithm::exit(RefPtr<IDataSet>) { GetUIManager()->WriteCompleteBanner(UtilityTestIdentities::kSleep.label); }

CSleep::CSleep() : CCommonAlgorithmManager(UtilityTestIdentities::kSleep, CSleepAlgorithm::GetInstance()) {}

void CSleep::BuildDataSets() {
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->SetParameter(UtilityNodeKeys::kSleepVal, sleepDuration);
    AddCallBackSettingsToDataSet(ds);
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->Add(ds);
    m_dataSetCollections.Add(collection);
}

VOVIRE_CTestClassInfo* DEVud_Sleep::GetClassInfo() { return FindTestClassInfo("DEVud_Sleep"); }

VOVIRE_CTest* CreateDEVud_Sleep() { return new DEVud_Sleep(); }

void DeclareDEVud_Sleep(VOVIRE_CTestClassInfo& c) {
    DeclareCommonTestParameters(c, false);
    DeclareCallBackParameters(c);
    c.DeclareIntegerParameterWithLimits("Sleep Duration", 0, 4, &CSleep::sleepDuration, 1000, 1, "ms", nullptr, 0,
                                        nullptr, 0, "", 0, "");
}
