#pragma once
// The tester initialisation nodes that open a calibration tree
// (DEVud_V2_Init and DEVud_Init_V3): they put the tester into the
// technology's personality, read its capabilities and loss tables, give the
// phone its FTM command code and optionally its calibration state, and
// publish the initialisation record for every later clean-cal node.
#include <string>

#include "cleancal/CRFCalCleanCommonAlg.h"
#include "cleancal/CRFCalCleanCommonAlgManager.h"
#include "cleancal/CRFCal_Init_Params.h"

class CRFCal_Init_Alg : public CRFCalCleanCommonAlg {
public:
    void init(RefPtr<IDataSet> dataSet) override;
    void run(RefPtr<IDataSet> dataSet) override;
    void exit(RefPtr<IDataSet> dataSet) override;
    using IAlgorithm::exit;
    using IAlgorithm::init;
    using IAlgorithm::run;

    virtual void Init_DEVud(const CRFCal_Init_Params& params, std::string& appName, std::string& appRevision);
    virtual void Log_Init_DEVud(const CRFCal_Init_Params& params, RefPtr<IDataSet> dataSet,
                                const std::string& appName, const std::string& appRevision);

protected:
    virtual const char* ClassName() const { return "CRFCal_Init_Alg"; }
    // Switches the shared RF path of a multi-phone station; the V2 form also
    // resets the link manager's Rx path for GSM.
    void Setup_Multiplexer(int32_t technology, bool resetGsmRxPath);
    // Turns call processors 2 and 3 off once per process; failures are
    // swallowed so the next initialisation tries again.
    static void TurnOffOtherCallProcessors();
};

class CRFCal_Init_V3_Alg final : public CRFCal_Init_Alg {
public:
    void Init_DEVud(const CRFCal_Init_Params& params, std::string& appName, std::string& appRevision) override;

protected:
    const char* ClassName() const override { return "CRFCal_Init_V3_Alg"; }
};

class CRFCal_Init : public CRFCalCleanCommonAlgManager {
public:
    CRFCal_Init();
    // The algorithm's input: environment values, references, the record;
    // also published in the repository as the initialisation data set.
    void BuildDataSets() override;
    virtual void FillParams();

    int32_t m_ftmCommandPrefix = 0;
    int32_t m_forceTechnology = 0;
    int32_t m_initTechnology = 0;
    int32_t m_doNotInitTestEquipment = 0;

protected:
    CRFCal_Init(std::shared_ptr<IAlgorithm> algorithm);
    CRFCal_Init_Params m_params;
};

class CRFCal_Init_V3 : public CRFCal_Init {
public:
    CRFCal_Init_V3();
};

class DEVud_V2_Init final : public CRFCal_Init {
public:
    VOVIRE_CTestClassInfo* GetClassInfo() override;
};

class DEVud_Init_V3 final : public CRFCal_Init_V3 {
public:
    VOVIRE_CTestClassInfo* GetClassInfo() override;
};

VOVIRE_CTest* CreateDEVud_V2_Init();
void DeclareDEVud_V2_Init(VOVIRE_CTestClassInfo& record);
VOVIRE_CTest* CreateDEVud_Init_V3();
void DeclareDEVud_Init_V3(VOVIRE_CTestClassInfo& record);
