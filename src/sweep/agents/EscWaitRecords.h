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

// A no-operation copy of the record at recordPos without Tx (PA state 255),
// Rx action or measurement, with an unmeasured, inserted copy of its tester
// step, inserted before the positions; they then name the inserted pair.
// Nothing happens at the end of either list.
void ESC_InsertIdleRecord(std::vector<ESCSweepRecord>& records, std::vector<ESCSweepRecord>::iterator& recordPos,
                          std::vector<TesterStepRecord>& steps, std::vector<TesterStepRecord>::iterator& stepPos);
// A copy of the record before the positions (the first one at the start)
// turned into a Tx set-up of its master device (PA state 0, RGI 0, the given
// PA bias, flag word 39, no HDET reading) with every Rx device off, and an
// unmeasured, inserted copy of the step before the positions, inserted at
// the positions; both positions then move past it. Nothing happens when
// either list is empty.
void ESC_InsertTxSetupRecord(std::vector<ESCSweepRecord>& records, std::vector<ESCSweepRecord>::iterator& recordPos,
                             std::vector<TesterStepRecord>& steps, std::vector<TesterStepRecord>::iterator& stepPos,
                             int32_t paBias);
