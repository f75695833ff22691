#pragma once
// The sleep node: pauses the test tree for "Sleep Duration" milliseconds,
// and again on every broadcast of a callback event it registered for.

#include "core/nodebase/CCommonAlgorithmManager.h"
#include "core/nodebase/CCommonAlgorithmManagerProxy.h"

class CSleepAlgorithm : public IAlgorithm {
public:
    static CSleepAlgorithm* GetInstance();

    void init(RefPtr<IDataSet> dataSet) override;
    // Raises "GENERAL_PARAMETER_OUT_OF_BOUNDS" for a negative duration (taken
    // as unsigned it would pause for weeks).
    void run(RefPtr<IDataSet> dataSet) override;
    void exit(RefPtr<IDataSet> dataSet) override;
    using IAlgorithm::exit;
    using IAlgorithm::init;
    using IAlgorithm::run;
};

class CSleep : public CCommonAlgorithmManager {
public:
    CSleep();
    void BuildDataSets() override;

    int32_t sleepDuration = 1000;
};

class DEVud_Sleep final : public CSleep {
public:
    VOVIRE_CTestClassInfo* GetClassInfo() override;
};
