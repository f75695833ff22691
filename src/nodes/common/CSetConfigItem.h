#pragma once
// The station-item node: stores one named value (literal, copied from
// another entry, or an operator answer) in the global repository or in the
// map shared by the station's server processes, as text, int, double or
// bool. Takes at least 50 ms.

#include <string>

#include "core/nodebase/CCommonAlgorithmManager.h"
#include "core/nodebase/CCommonAlgorithmManagerProxy.h"

class CSetConfigItemAlgorithm : public IAlgorithm {
public:
    static CSetConfigItemAlgorithm* GetInstance();

    void init(RefPtr<IDataSet>) override {}
    void run(RefPtr<IDataSet> dataSet) override;
    void exit(RefPtr<IDataSet>) override {}
    using IAlgorithm::exit;
    using IAlgorithm::init;
    using IAlgorithm::run;

    // The text to store, worked out from the members read by run.
    std::string GetValueText();

private:
    // Stores the value; the error text when nothing was stored, else empty.
    std::string Store();

    int32_t getUserInput_ = 0;
    int32_t useDefaultIfBlank_ = 0;
    int32_t byReference_ = 0;
    int32_t useIpcMap_ = 0;
    int32_t type_ = 0;
    std::string value_;
    std::string id_;
};

class CSetConfigItem : public CCommonAlgorithmManager {
public:
    CSetConfigItem();
    void BuildDataSets() override;

    int32_t useDefaultIfBlank = 0;
    int32_t getUserInput = 0;
    int32_t byReference = 0;
    int32_t useIpcMap = 0;
    int32_t configItemType = 0;
    std::string configItemValue;
    std::string configItemId;
};

class DEVud_SetConfigItem final : public CSetConfigItem {
public:
    VOVIRE_CTestClassInfo* GetClassInfo() override;
};
