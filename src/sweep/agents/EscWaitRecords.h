#pragma once
// Radio-configuration and wait stretches inserted into a classic ESC sweep
// while it is being built.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/Sweep.h"

namespace EscWaitField {
// Fields of the inserted records that only this step writes.
constexpr size_t kRadioSetupValue = EscRec::kNoOpSegment + 1;  // uint8
constexpr size_t kTxMeasMode = EscRec::kRadioReserved;          // uint16
} // namespace EscWaitField

// Inserts, in front of the template record at recordPos and its tester step
// at stepPos, one radio-configuration record followed by the wait (no-op)
// records the duration needs, each with a tester step on which the tester
// does not measure. With firstPieceMode the first record covers up to
// 60000 us of the duration, otherwise one template segment length. On return
// both positions name the last inserted record and step (right before the
// template). Positions outside the lists, and a template segment length of
// 0 that would need wait records, throw CApplicationException.
void Generate_ESC_Opcodes(std::vector<ESCSweepRecord>& records, size_t& recordPos,
                          std::vector<TesterStepRecord>& steps, size_t& stepPos, uint8_t configRadio,
                          uint8_t radioSetupValue, uint8_t radioDevice2, uint8_t radioDevice3, uint16_t txMeasMode,
                          uint32_t durationUs, bool firstPieceMode);
