#pragma once
// The downlink side of the station's radio tester and the book of the radio
// link an algorithm sets up with it, together with the phone FTM helpers
// (UUT_) that every algorithm uses beside the tester. One object per
// process, of the class the link-manager factory chooses.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "phonelib/caldata/CalNVItemRecord.h"

class CIEEE488_EV;
class CModConfig;
class ICalibrationManager;
class ICalPathProvider;
class CUIManagerV1_0;

// The stored state of the downlink; -99999999.0 and 2 mean unknown.
class CRFCalLinkInfo {
public:
    static constexpr double kUnknown = -99999999.0;
    virtual ~CRFCalLinkInfo() = default;

    int32_t modulationType = 81;
    double dlFrequency = kUnknown;
    double ulFrequency = kUnknown;
    double dlLevel = kUnknown;
    double ulLevel = kUnknown;
    int32_t dlState = 2;
    int32_t outputPort = 2;
};

class IRFLinkManager {
public:
    IRFLinkManager();
    virtual ~IRFLinkManager();
    IRFLinkManager(const IRFLinkManager&) = delete;
    IRFLinkManager& operator=(const IRFLinkManager&) = delete;

    virtual void Reset_Link_Info() { m_linkInfo = CRFCalLinkInfo(); }
    virtual CRFCalLinkInfo Get_Link_Info() { return m_linkInfo; }
    virtual void TE_Set_Personality_To_Use(int32_t& personality, bool force);
    virtual void TE_Set_Technology(int32_t& technology, std::string& appName, std::string& appVersion) = 0;
    virtual void TE_Set_Band(int32_t& band, int32_t algorithmType, bool skipPresenceCheck);
    virtual void TE_Preset() = 0;
    virtual void TE_Set_DL_Mod_Type(CModConfig* modulation) = 0;
    virtual void TE_Set_DL_Level(double& level) = 0;
    virtual void TE_Set_DL_State(bool& on) = 0;
    virtual void TE_Set_DL_Out_Port(int32_t& port) = 0;
    virtual void TE_Set_Channel(int32_t& channel, double& dlOffsetMhz, double& ulOffsetMhz);
    virtual void TE_Config_ICI_Cal() = 0;
    virtual double TE_Get_UL_Loss() { return m_ulLoss; }
    virtual void TE_Get_Current_DLULFREQ(double& ulMhz, double& dlMhz);
    virtual void TE_Set_Current_DLULFREQ(double ulMhz, double dlMhz);
    virtual void TE_Get_Active_Personality(int32_t& personality);
    virtual void TE_Set_Digital_Mod_Type(int32_t technology, bool modulated, bool iciDownlink, bool cw);
    virtual void TE_Set_UL_Frequency(double& mhz, bool applyLoss) = 0;
    virtual void TE_Set_DL_Frequency(double& mhz, bool applyLoss) = 0;
    virtual void TE_Pre_Do_Linearizer() {}
    virtual void TE_Post_Do_Linearizer() {}
    virtual void TE_Load_Loss_Table() {}
    virtual void TE_Set_RF_In_Port(int32_t) {}
    virtual void TE_Set_Loss_Table_Ports(int32_t, int32_t) {}
    virtual void Is_Equip_Present();
    virtual void TE_Clear_Path_Losses() = 0;
    virtual void InitLTECalPersonality() { m_personality = 1; }
    virtual void InitTDSCDMACalPersonality();

    void Check_Phone_Handle();

    // Phone FTM helpers.
    void UUT_Set_Command_Code(uint16_t code);
    void UUT_Set_Calibration_State(bool on, int32_t attempts, int32_t delayMs);
    void UUT_Set_FTM_Mode_ID(int32_t technology, int32_t path);
    void UUT_Set_RF_Mode(int32_t rfMode, int32_t path);
    void UUT_Set_Rx_Path(int32_t path);
    void UUT_Set_Rx_Path_Only(int32_t path);
    void UUT_ReSet_Rx_Path();
    void UUT_Set_UL_Channel(int32_t channel);
    void UUT_Set_Block_Mask(uint16_t index, uint32_t mask);
    void UUT_Set_PA_Range(uint16_t range);
    void UUT_Set_PA_State(uint8_t state);
    void UUT_Set_PDM(uint16_t type, uint16_t value);
    void UUT_Set_Gain_Tx_Index(uint16_t index);
    void UUT_Set_LNA_Range(uint8_t range);
    void UUT_Rx_Select_Antenna(int32_t antenna);
    void UUT_Switch_Tx_Antenna(int32_t antenna);
    void UUT_Set_Tx_State(bool on);
    void UUT_Set_Linear_PA_Range(uint16_t range);
    void UUT_SetRGI(uint16_t rgi, uint8_t modulationType);
    void UUT_GSM_Set_RGI(uint16_t rgi);
    void UUT_GSM_Rx_Burst(uint8_t slot, uint16_t rxFunction);
    void UUT_GSM_Rx_Continuous(uint8_t slot, uint16_t rxFunction);
    void UUT_GSM_Set_PA_DAC_Input(uint16_t value);
    void UUT_Commit_RF_NV(int32_t rfMode);
    void UUT_Set_Tx_Enh_Cal_Action(uint8_t action);
    void UUT_Set_SMPS_PA_Bias_Override(uint8_t on);
    void UUT_Set_SMPS_PA_Bias_Val(uint16_t value);
    void UUT_Set_RF_Power_Mode(uint8_t mode);
    void UUT_SET_MULTI_CARRIER_TX(uint16_t enable, uint32_t carrierMask);
    bool UUT_GSM_Set_SMPS_PDM(uint16_t pdm);
    bool UUT_GSM_Set_AMAMTable_DC_Offset(int32_t dcOffset);
    void UUT_Set_Rx_Path_For_Mode(int32_t path, uint16_t chainMode, bool skipChain);
    void UUT_Set_ULCA_Channel(uint16_t channel, int32_t path);
    void UUT_Set_Multi_Channel(uint16_t channel0, uint16_t channel1, int32_t path);
    void UUT_Set_Multi_Channel_Enh(const int32_t* channels, int32_t count);
    void UUT_Set_MultiChan_Multi_Tune(const std::vector<int32_t>& channels, uint8_t device, int32_t value);
    bool UUT_SetTxLTEBandwidth(uint16_t bandwidth);
    bool UUT_SetTxLTEBandwidth_U16(uint16_t bandwidth, int32_t path);
    bool UUT_SetRxLTEBandwidth(uint16_t bandwidth);
    bool UUT_SetRxLTEBandwidth_U16(uint16_t bandwidth, int32_t path);
    bool UUT_SetLTEWaveform(uint16_t waveform, uint16_t puschRbs, int32_t pucchRbs, uint16_t puschStartRb);
    bool UUT_StopLTEWaveform();
    void UUT_Set_TxWaveform(int32_t type);
    void UUT_Set_VCTCXO_PDM(int32_t setting);
    void UUT_Set_Tunable_Cap(uint8_t value, int32_t technology, int32_t path);
    void UUT_GSM_Set_Tx_Frame_Matrix(uint8_t slot, uint8_t enabled, double powerDbm, int32_t mcs);
    void UUT_EDGE_Continuous_Tone_Tx();
    void UUT_EDGE_Continuous_RandomData_Tx();
    // Writes one NV item produced by the calibration data manager; byte count
    // bytes of its data go to the phone.
    void UUT_NV_Write(CalNVItemRecord record, int32_t byteCount);

    // Mode id of (technology, Rx path); -1 when unsupported.
    static int32_t FtmModeIdFor(int32_t technology, int32_t path);

    // State read by tests and by the tester classes.
    int32_t GetTechnology() const { return m_technology; }
    int32_t GetPersonality() const { return m_personality; }
    int32_t GetBand() const { return m_band; }
    int32_t GetFtmModeId() const { return m_ftmModeId; }
    int32_t GetRxPath() const { return m_rxPath; }
    void* GetPhoneHandle() const { return m_phoneHandle; }
    bool GetDisplayFlag() const { return m_displayFlag; }
    CIEEE488_EV* GetSession() const { return m_session; }

protected:
    // Throws the message stream's text as the general exception.
    [[noreturn]] void ThrowMessage();
    // The pattern's failure: API + " API failed." + parameter text + full name.
    [[noreturn]] void ThrowApiFailure(const std::string& api, const std::string& parameters, const std::string& helper);

    std::ostringstream m_message;
    CIEEE488_EV* m_session = nullptr;
    ICalPathProvider* m_calPathManager = nullptr;
    ICalibrationManager* m_calibrationManager = nullptr;
    void* m_phoneHandle = nullptr;
    CRFCalLinkInfo m_linkInfo;
    int32_t m_technology = -1;
    int32_t m_personality = -1;
    CUIManagerV1_0* m_uiManager = nullptr;
    int32_t m_band = -1;
    int32_t m_ftmModeId = -1;
    int32_t m_rxPath = 0;
    double m_lossFrequency = 0.0;
    double m_ulLoss = 0.0;
    int32_t m_algorithmType = 0;
    bool m_displayFlag = false;
};
