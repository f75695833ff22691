#pragma once
// Where the record utilities find the ESC record fields they name by role
// (the byte layout itself belongs to the phone library's ESCSweepRecord).
#include <array>
#include <cstddef>

#include "phonelib/ftm/ESCSweepRecord.h"

namespace EscRole {
constexpr size_t kRadioSetup = EscRec::kConfigSegment;   // uint8
constexpr size_t kNoOp = EscRec::kNoOpSegment;           // uint8
constexpr size_t kOpcodeLength = EscRec::kOpcodeSize;    // uint16
constexpr size_t kOpcodeMask = EscRec::kOpcode;          // uint64
constexpr size_t kInterval = EscRec::kInterval;          // uint16, microseconds
constexpr size_t kMasterDev = EscRec::kMasterDevice;     // uint8
constexpr size_t kChannel = EscRec::kChannels;           // uint32, the record's own channel
constexpr size_t kTxOption = EscRec::kTxOverrideWord;    // uint16
constexpr size_t kTxFlag = EscRec::kTxOverrideMask;      // uint8, Tx device mask
constexpr size_t kAuxTx = EscRec::kTxMeasWord;           // uint16
constexpr size_t kRxCalAction = EscRec::kRxAction;       // uint16, 0xFFFF = none
constexpr size_t kRxFlag = EscRec::kRxFlag;              // uint8
constexpr size_t kRxDeviceMask = EscRec::kRxMeasMask;    // uint8
constexpr size_t kAuxResult = EscRec::kRxAction16Res;    // uint16
constexpr size_t kRxConfigOnly = EscRec::kRxAction16Res + 2;  // uint8
constexpr size_t kDataOpcode = EscRec::kDataAreaEnd;     // uint8
constexpr size_t kTesterMeasured = EscRec::kResultsValid;  // uint8
constexpr size_t kResultExpected = EscRec::kExpectResults; // uint8, next to the tester-measured flag

// The action-enable bytes of the record's other blocks: a group of five
// and a group of two (the first byte of each block head).
constexpr std::array<size_t, 5> kActionEnableFive{EscRec::kTypedCfg, EscRec::kMaskedCfg, EscRec::kSelectCfg,
                                                  EscRec::kRxMeas, EscRec::kIdcRequest};
constexpr std::array<size_t, 2> kActionEnableTwo{EscRec::kTxOverride, EscRec::kTxMeas};

// Tx device entry d.
constexpr size_t TxOverrideKind(unsigned d) { return EscRec::TxOverrideEntry(d) + EscRec::TxOv::kType; }
constexpr size_t TxOverrideCode(unsigned d) { return EscRec::TxOverrideEntry(d) + EscRec::TxOv::kFlags; }  // uint32
constexpr size_t TxOption(unsigned d) { return EscRec::TxOverrideEntry(d) + EscRec::TxOv::kActionMask; }   // uint8
constexpr size_t PaState(unsigned d) { return EscRec::TxOverrideEntry(d) + EscRec::TxOv::kPaState; }       // 255 = unset
constexpr size_t Rgi(unsigned d) { return EscRec::TxOverrideEntry(d) + EscRec::TxOv::kRgi; }
constexpr size_t PaBias(unsigned d) { return EscRec::TxOverrideEntry(d) + EscRec::TxOv::kPaBias; }         // uint32
constexpr size_t IqGain(unsigned d) { return EscRec::TxOverrideEntry(d) + EscRec::TxOv::kIqGain; }         // uint32
constexpr size_t EnvScale(unsigned d) { return EscRec::TxOverrideEntry(d) + EscRec::TxOv::kEnvScale; }     // uint32
constexpr size_t PaCurrent(unsigned d) { return EscRec::TxOverrideEntry(d) + EscRec::TxOv::kPaCurrent; }   // uint32
constexpr size_t Delay(unsigned d) { return EscRec::TxOverrideEntry(d) + EscRec::TxOv::kDelay; }           // uint32
// Tx measurement block d, with the FBRx fields of the measurement.
constexpr size_t TxMeasFlags(unsigned d) { return EscRec::TxMeasEntry(d) + EscRec::TxMeas::kAction; }  // uint16
constexpr size_t HdetAvg(unsigned d) { return EscRec::TxMeasEntry(d) + EscRec::TxMeas::kHdetAvg; }
constexpr size_t LpmHdetAvg(unsigned d) { return EscRec::TxMeasEntry(d) + EscRec::TxMeas::kLpmHdetAvg; }
constexpr size_t FbrxGainState(unsigned d) { return EscRec::TxMeasEntry(d) + EscRec::TxMeas::kFbrxGainState; }
constexpr size_t FbrxLinearGain(unsigned d) { return EscRec::TxMeasEntry(d) + 9; }    // int16
constexpr size_t FbrxBandwidth(unsigned d) { return EscRec::TxMeasEntry(d) + 17; }    // uint8, 3 = 10 MHz reference
// Rx device entry d: its first 16-bit field is 0xFFFF when it names no device.
constexpr size_t RxDevice(unsigned d) { return EscRec::RxMeasEntry(d) + EscRec::RxMeas::kAction; }

static_assert(FbrxBandwidth(7) < EscRec::kTxPower);
} // namespace EscRole
