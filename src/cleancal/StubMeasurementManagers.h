#pragma once
// Measurement managers that drive no radio tester: the MS2830 and EXG
// signal generators (instruments without call-box functions) and stations
// without a supported call processor. Phone-side work runs as usual; tester
// configuration and reads do nothing or give fixed values; operations a
// calibration cannot do without refuse with the class's own texts.
#include "cleancal/IRFCalCleanMeasurementManager.h"

// The texts that tell the three classes apart.
struct StubManagerTexts {
    const char* className;
    const char* noFeature;      // ACLR, intermodulation, call-box state
    const char* gsmSelfCal;
    const char* gsmV4;
    const char* gsmRxFtmSeqCal;
    const char* retriggerLine;  // first line of the retrigger refusal
};

class StubMeasurementManager : public IRFCalCleanMeasurementManager {
public:
    explicit StubMeasurementManager(const StubManagerTexts& texts) : m_texts(texts) {}
    std::string ClassName() const override { return m_texts.className; }

    using IRFCalCleanMeasurementManager::TE_GSM_Set_Format;
    void TE_GSM_Set_Format() override {}
    void TE_Set_UL_Expected_Level(double) override {}
    void TE_Config_Tx_Power_Meas() override {}
    using IRFCalCleanMeasurementManager::TE_Measure_Tx_Power;
    double TE_Measure_Tx_Power() override { return -1.0; }
    void TE_Measure_ACLR() override {}
    void TE_Measure_Power_ACLR() override { Refuse(m_texts.noFeature, "TE_Measure_Power_ACLR"); }
    void TE_Measure_InterModulation() override { Refuse(m_texts.noFeature, "TE_Measure_InterModulation"); }
    double TE_Get_Expected_Level(double) override { return -1.0; }
    double TE_Get_Level_Limit() override { return -1.0; }
    void TE_Config_Tx_Sweep() override {}
    void TE_Start_Tx_Sweep() override {}
    void TE_Config_GSM_Self_Cal_Sweep() override { Refuse(m_texts.gsmSelfCal, "TE_Config_GSM_Self_Cal_Sweep"); }
    void TE_Get_GSM_Self_Cal_Sweep_Results() override {
        Refuse(m_texts.gsmSelfCal, "TE_Get_GSM_Self_Cal_Sweep_Results");
    }
    void TE_Wait_For_Tx_Sweep_To_Complete() override {}
    void TE_Get_Tx_Sweep_Results(std::vector<double>&) override {}
    bool TE_RxTx_Needs_Extra_DL_Tuning_Segment() override { return true; }
    void TE_Get_RxTx_Vs_Freq_Results() override {}
    void TE_Start_GSM_V4_Sweep() override { Refuse(m_texts.gsmV4, "TE_Start_GSM_V4_Sweep"); }
    void TE_End_GSM_V4_Sweep() override { Refuse(m_texts.gsmV4, "TE_End_GSM_V4_Sweep"); }
    void TE_Store_CB_State() override { Refuse(m_texts.noFeature, "TE_Store_CB_State"); }
    void TE_Load_Stored_CB_State() override { Refuse(m_texts.noFeature, "TE_Load_Stored_CB_State"); }
    void TE_Check_Short_Seg_Length_Feat_Supp() override {}
    using IRFCalCleanMeasurementManager::TE_Config_Cal_TxRx_Sweep_Retrigger;
    void TE_Config_Cal_TxRx_Sweep_Retrigger() override;
    void TE_Config_GSM_RxFtmSeqCal() override { Refuse(m_texts.gsmRxFtmSeqCal, "TE_Config_GSM_RxFtmSeqCal"); }
    void TE_Close_GSM_RxFtmSeqCal_Measure() override {
        Refuse(m_texts.gsmRxFtmSeqCal, "TE_Close_GSM_RxFtmSeqCal_Measure");
    }
    void TE_Start_GSM_RxFtmSeqCal() override { Refuse(m_texts.gsmRxFtmSeqCal, "TE_Start_GSM_RxFtmSeqCal"); }
    void TE_Get_Capabilities() override {}
    void TE_Set_DL_Off() override {}
    void LoadLossTable() override {}

private:
    [[noreturn]] void Refuse(const char* text, const char* method) const;

    const StubManagerTexts& m_texts;
};

class CRFCalCleanMeasurementManager_2830 final : public StubMeasurementManager {
public:
    static IRFCalCleanMeasurementManager* GetInstance();
    CRFCalCleanMeasurementManager_2830();
};

class CRFCalCleanMeasurementManager_EXG final : public StubMeasurementManager {
public:
    static IRFCalCleanMeasurementManager* GetInstance();
    CRFCalCleanMeasurementManager_EXG();
};

class CRFCalCleanMeasurementManager_NoCP final : public StubMeasurementManager {
public:
    static IRFCalCleanMeasurementManager* GetInstance();
    CRFCalCleanMeasurementManager_NoCP();
};
