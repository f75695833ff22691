#pragma once

// Band and channel arithmetic: conversions between RF modes, band types,
// calibration NV mode ids, technologies and band numbers; band and technology
// names; uplink/downlink channels and frequencies in both directions; channel
// validity. Frequencies are in MHz unless a name says Hz; -999.0 means no
// frequency. Failing operations throw CTRUX_Exception ("GENERAL_EXCEPTION",
// code -1).

#include <cstdint>
#include <string>
#include <vector>

struct CBandHelperTables;

class CBandHelper
{
public:
    // LTE band parameters: F = F_low + 0.1 x (N - N_Offs) for each link.
    struct LTEBandParameters
    {
        double NOffsDL = 0.0;
        double NOffsUL = 0.0;
        double FDLLow = 0.0;
        double FULLow = 0.0;
    };

    CBandHelper();
    virtual ~CBandHelper();
    CBandHelper(const CBandHelper&) = delete;
    CBandHelper& operator=(const CBandHelper&) = delete;

    // --- Band tables (built once per process on first use; thread-safe)
    static void BuildChannelTables();
    static void BuildNR5GRasterTable();
    static void BuildLTEBandwidthTable();
    // The process-wide tables, read-only; builds nothing by itself.
    static const CBandHelperTables& Tables();

    // --- Band type, RF mode and technology enumerations
    static int NVModeToRFMode(int bandType);
    static int RFModeToNVMode(int rfMode);
    static int NVModeToTechnology(int bandType);
    static int RFModeToTechnology(int rfMode);
    static int FTMRFTechToTechFamily(int ftmRFTech);
    static int NormalizeGSMBandNumber(int bandNumber, int technologyFamily);
    static int TechnologyFromString(const std::string& name);
    static int NR5GBandwidthFromString(const std::string& text);
    static std::string BandNameFromNVMode(int bandType);

    // --- Per-band constants and frequency-to-channel helpers
    static LTEBandParameters GetLTEBandParameters(int bandType);
    // The channel counted from the first uplink channel of its band for NV
    // mode ids 172 and 174 (RFNV bands 20065 and 20070); other ids keep it.
    static int BandRelativeChannel(int nvModeId, int channel);
    static std::int32_t LTEDLULChannelOffset(int bandType);
    static std::int32_t NR5GDLULChannelOffset(int bandType);
    static std::int32_t DLULChannelOffset(int bandType);
    static double LTEDuplexMHz(int bandType);
    static std::int32_t LTEDuplexHz(int bandType);
    static std::int32_t NR5GDuplexMHz(int bandType);
    static double WCDMADuplexMHz(int bandType);
    static std::int64_t WCDMADuplexHz(int bandType);
    static bool IsTimeDivisionBand(int bandType);
    static bool IsTimeDivisionRFMode(int rfMode);
    static std::int32_t GSMFrequencyToChannel(double frequencyMHz, int bandType, bool isUplink);
    static std::int32_t LTEFrequencyToChannel(double frequencyMHz, int bandType, bool isUplink);
    static std::int32_t NR5GFrequencyToChannel(double frequencyMHz, int bandType);
    static double WCDMAULFrequency(int bandType, int uarfcn);
    static std::int32_t WLANChannelToFrequency(int channel);
    static int LTEULChannelOffsetForRFMode(int rfMode, int channel);
    static int LTEULChannelOffsetForNVModeId(int nvModeId, int channel);

    // --- Band number, RF mode, technology and bandwidth conversions
    static std::string GetBandNamefromNVMode(int nvModeId);
    static std::vector<int> RFModeToNVModeIds(int rfMode);
    static bool IsNVModeIdOfRFMode(int rfMode, int nvModeId);
    static int TechFamilyToFTMRFTech(int technologyFamily);
    static std::string TechnologyToString(int technologyFamily);
    static std::string LTEBandwidthToString(int index);
    static std::string LTEBandwidthIndexToString(int index);
    static int LTEBandwidthToKHz(int index);
    static int SUB6BandwidthToKHz(int index);
    static int BandwidthToKHz(int technologyFamily, int index);
    static std::string SUB6BandwidthToString(int index);
    static std::string XPTModeToString(int xptMode);
    static int LTEULChannelToBand(std::uint32_t ulChannel);
    static int BandNumberToBandType(int bandNumber, int technologyFamily);
    static int RFModeToBandNumber(int rfMode);
    static int RFModeToBandNumberGSMByMHz(int rfMode);
    static int BandNumberToRFMode(int bandNumber, int technologyFamily);
    static int BandNameToBandType(const std::string& name, int technologyFamily);

    // --- Channel and frequency arithmetic
    static double CalculateULFrequency(int bandType, int channel, bool skipCheck);
    static double CalculateDLFrequency(int bandType, int channel, bool skipCheck);
    static double LTE_CalculateFrequency(int bandType, int earfcn, bool uplink);
    static std::uint64_t ULFrequencyToDLFrequency(int bandType, std::uint64_t ulHz);
    static int AddFrequencyToULChannel(int rfMode, int ulChannel, double deltaMHz);
    static bool GetBandFrequencyRange(int bandType, bool uplink, double& minMHz, double& maxMHz);

    // --- Channel validity and UL/DL channel mapping
    static bool IsChannelInBandRanges(int bandType, int channel);
    static bool IsValidChannel(int bandType, int channel);
    static bool IsValidDLChannel(int bandType, int channel);
    static bool GetBandChannelRange(int bandType, int element, int& lo, int& hi);
    static bool GetMidChannel(int bandType, int element, int& mid);
    static bool GetFirstULRange(int bandType, int& lo, int& hi);
    static int WCDMAULChannelToBandType(int channel);
    static bool IsLTEBandwidthSupported(int rfMode, int bandwidthIndex);
    static int CalculateDLChan(int bandType, int ulChannel);
    static int CalculateULChan(int bandType, int dlChannel);
    static int CalculateNVDLChan(int bandType, int ulChannel);

    // --- Frequency to channel
    static bool FrequencyToChannel(int& channel, int technology, const std::int64_t& frequencyHz, int bandType,
                                   bool uplink);
    static int CDMAFrequencyToChannel(double mhz, int bandType, bool uplink);
    static int WCDMAFrequencyToChannel(double mhz, int bandType, bool uplink);
    static int LTEFrequencyToChannelWithReference(int referenceChannel, double mhz, int bandType, bool uplink);

private:
    static CBandHelper& Instance();
    void BuildChannels();
    void BuildRaster();
    void BuildBandwidths();

    CBandHelperTables* m_tables;
};
