#pragma once
// Consistency checks of the ESC parameters (list sizes, FBRx gain-state
// switch points, the cross-sweep check items the ESC test evaluates) and the
// record of the receiver RSB calibration elements an ESC run asks for.
#include <cstdint>
#include <string>
#include <vector>

struct ESCParamBlock;

// One cross-sweep check item; the checker compares A and B by Kind.
struct ESCCrossSweepCheck {
    uint16_t SweepTypeA = 0;
    uint16_t SweepTypeB = 0;
    uint16_t IndexA = 0;
    uint16_t IndexB = 0;
    int32_t ValueA = 0;
    int32_t ValueB = 0;
    std::string ListA;
    std::string NameA;
    int32_t Kind = 0;
    std::string ListB;
    std::string NameB;
};

// One receiver RSB calibration element.
struct RsbCalElement {
    uint8_t CalType = 0;
    uint8_t Device = 0;
    uint8_t Item = 0;
    bool operator==(const RsbCalElement&) const = default;
};

// The elements a run asks for: Mode 2 and 3 log, 3 only reads; ElementCount
// is the output.
struct RsbCalRequest {
    uint16_t Mode = 0;
    uint8_t Tech = 0;
    uint8_t CalType = 0;
    uint16_t DeviceMask = 0;  // bits 0..7
    uint8_t KeyIndex = 0;
    uint8_t ItemCount = 0;
    std::vector<uint8_t> Items;
    uint16_t ElementCount = 0;
};

// Appends a message when the sizes differ.
void ESC_CheckListSizesMatch(size_t sizeA, size_t sizeB, const std::string& nameA, const std::string& nameB,
                             const std::string& context, std::vector<std::string>& errors);
// The swept points must fall where the gain states go down and rise where
// they do not.
void ESC_CheckFBGainSweptPoints(const std::vector<double>& sweptPoints, const std::vector<int32_t>& gainStates,
                                std::vector<std::string>& errors);
// The check items of the block's sweeps, in their fixed order.
std::vector<ESCCrossSweepCheck> ESC_BuildCrossSweepChecks(const ESCParamBlock& block);
// Adds the request's elements not yet recorded to the list kept in the
// global repository under "ESC_RxRSB_Validation<KeyIndex><Tech>" and sets
// ElementCount to the list's length. Throws CApplicationException without
// a repository.
void RecordRsbCalElement(RsbCalRequest& request);
