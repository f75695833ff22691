#pragma once
// Base of the clean-cal algorithms: the three process-wide collaborators
// (UI manager, link manager, measurement manager) obtained once when the
// algorithm is made, and the operations that set up phone and tester for a
// measurement (RF mode, band, block mask, antenna, Rx path and port,
// downlink modulation).
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/nodebase/IAlgorithm.h"

struct CDVGA_Cal_Params;
struct DataOpcodeItem;
class CUIManagerV1_0;
class IRFLinkManager;
class IRFCalCleanMeasurementManager;

class CRFCalCleanCommonAlg : public IAlgorithm {
public:
    CRFCalCleanCommonAlg();
    ~CRFCalCleanCommonAlg() override;

    virtual void Load_RF_Mode(RefPtr<IDataSet> dataSet, int32_t& rfMode);
    virtual void Set_RF_Mode(int32_t rfMode, int32_t rxPath);
    virtual void Set_Band_Param(int32_t rfMode);
    virtual void Load_Block_Params(RefPtr<IDataSet> dataSet, int32_t& blockIndex, unsigned long& blockMask);
    virtual void Set_Block_Mask(int32_t blockIndex, unsigned long blockMask);
    virtual void Load_Rx_Sel_Antenna(RefPtr<IDataSet> dataSet, long& antenna);
    virtual void Set_Rx_Select_Antenna(long antenna);
    virtual void Set_Band(int32_t& band, int32_t algorithmType);
    virtual void Get_First_DS_And_Log_IDs(CDataSetCollectionList& list, RefPtr<IDataSet>& out);
    virtual void Set_Rx_Path(int32_t rxPath, int32_t requestedPort, bool setUutPath);
    virtual void Set_Digital_Mod_Type(int32_t technology, bool alternate);
    // DVGA offsets of the record's power modes through the measurement manager.
    virtual void Calibrate_DVGA(const CDVGA_Cal_Params& params, std::vector<int32_t>& offsets);

    CUIManagerV1_0* GetUI() const { return m_ui; }
    IRFLinkManager* GetLinkManager() const { return m_linkManager; }
    IRFCalCleanMeasurementManager* GetMeasurementManager() const { return m_measurementManager; }
    int32_t GetNvMode() const { return m_nvMode; }

protected:
    [[noreturn]] void ThrowMessage();
    // Refuses clearly when the constructor could not obtain a manager.
    void RequireManagers();
    void SetNvModeAndLogBand(int32_t rfMode);

    CUIManagerV1_0* m_ui = nullptr;
    IRFLinkManager* m_linkManager = nullptr;
    IRFCalCleanMeasurementManager* m_measurementManager = nullptr;
    int32_t m_nvMode = 0;
    std::ostringstream m_message;
};

// round((10 log10(raw) - expected) x 16), halves away from zero.
int32_t Calculate_GSM_Rx_Gain(int32_t raw, double expectedDbm, int32_t channel, const std::string& bandName,
                              int32_t rxPath);
// 900, 1800, 1900 or 850 for the GSM RF modes 10, 11, 12, 18; else 0.
int32_t GSM_RFModeToBandMHz(int32_t rfMode);

// GSM Rx (324-byte) and Tx (5575-byte) calibration data pushed into the phone
// as a self-calibration sweep of one record carrying five data items.
void Do_GSM_RxCal_Data_Push(uint32_t idA, int32_t idB, int32_t idC, const std::array<uint8_t, 324>& data,
                            int32_t bandMHz);
void Do_GSM_TxCal_Data_Push(uint32_t idA, int32_t idB, int32_t idC, const std::array<uint8_t, 5575>& data,
                            int32_t bandMHz);
// The five data items of a push (kind 0, 12, 32, the data, 1).
std::vector<DataOpcodeItem> GSM_Cal_Data_Push_Items(bool rx, uint32_t idA, int32_t idB, int32_t idC,
                                                    const uint8_t* data, size_t size, int32_t bandMHz);
