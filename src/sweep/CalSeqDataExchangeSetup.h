#pragma once
// Host-side description of a data-exchange step that sweep agents fill when
// they push data to the phone themselves: the step's device, technology and
// channel and fourteen blocks, each with its enable byte; it owns its lists.
#include <array>
#include <cstdint>
#include <vector>

struct CalSeqDataExchangeSetup {
    uint8_t Device = 0;
    int32_t Tech = 0;
    uint32_t Channel = 0;

    struct {
        uint8_t Enable = 0;
        uint8_t Kind = 0;
        uint32_t Count1 = 0, Count2 = 0, Count3 = 0;
        std::vector<uint16_t> List1, List2, List3;
    } TableBlock;
    struct {
        uint8_t Enable = 0;
        int32_t Count = 0;
        std::vector<uint32_t> Values;
        std::vector<double> Powers;
    } SwitchBlock1;
    struct {
        uint8_t Enable = 0;
        int32_t Count = 0;
        uint8_t Extra1 = 0, Extra2 = 0;
        std::vector<uint32_t> Values;
        std::vector<double> Powers;
    } SwitchBlock2;
    struct {
        uint8_t Enable = 0;
        uint16_t LinearRegionPercent = 0;
        uint8_t EptPaState = 0, EtPaState = 0;
        int32_t EptCompressionPoint = 0, EtCompressionPoint = 0;
        uint32_t EptVdMax = 0, EtVdMax = 0;
        uint8_t CurveFitType = 0, MLineBiasOption = 0;
        std::vector<double> EptMeasPowers, EptCalcPowers, EtMeasPowers, EtCalcPowers;
    } MLineBlock;
    struct {
        uint8_t Enable = 0;
        uint32_t Channel = 0;
        uint16_t Offset1 = 0, Offset2 = 0, Offset3 = 0;
    } ChannelOffsetBlock;
    struct {
        uint8_t Enable = 0;
        uint8_t Value = 0;
        uint32_t Channel = 0;
        uint8_t PaState = 0, Option = 0;
    } PinCalBlock;
    struct {
        uint8_t Enable = 0;
        uint8_t Value = 0;
        uint8_t EntryCount = 0;
        std::vector<std::array<uint8_t, 13>> Entries;  // three 32-bit values and one byte, packed
    } EntryListBlock;
    struct {
        uint8_t Enable = 0;
        uint8_t Mode = 0;
        std::vector<double> MeasPowers, CalcPowers;
    } MLineCalcBlock;
    struct {
        uint8_t Enable = 0;
        uint8_t Action = 0, Mode = 0;
        double Value1 = 0.0, Value2 = 0.0, Value3 = 0.0;
        std::vector<double> MeasPowers, CalcPowers;
    } XptBlock;
    struct {
        uint8_t Enable = 0;
        uint16_t Flags1 = 0, Flags2 = 0;
        uint8_t CountA = 0, CountB = 0, CountD = 0, CountC = 0, CountE = 0;
        uint8_t Option = 0;
        std::vector<double> ListA, ListB, ListD;
        std::vector<uint32_t> ListCKeys;
        std::vector<double> ListCValues;
        std::vector<uint32_t> ListEKeys;
        std::vector<double> ListEValues;
    } MLineResultBlock;
    struct {
        uint8_t Enable = 0;
        uint32_t Value1 = 0, Value2 = 0;
    } CharBlock;
    struct {
        uint8_t Enable = 0;
        uint8_t Count = 0;
        std::vector<uint16_t> ListA, ListB, ListC, ListD;
    } QuadListBlock;
    struct {
        uint8_t Enable = 0;
        std::vector<std::array<uint8_t, 5>> Entries;  // the five byte values of one alignment step
    } AlignmentBlock;
    struct {
        uint8_t Enable = 0;
    } FlagBlock;
};

// Every count 0 and every list empty.
void CalSeqDataExchangeSetup_Init(CalSeqDataExchangeSetup& setup);
// Frees the memory of every list.
void CalSeqDataExchangeSetup_Release(CalSeqDataExchangeSetup& setup);
// Switches every block off (the fourteen enable bytes to 0); lists, counts
// and values keep their contents.
void CalSeqDataExchangeSetup_Clear(CalSeqDataExchangeSetup& setup);
