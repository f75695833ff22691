#pragma once
// Reads and writes the Rx calibration fields of one ESC sweep record per Rx
// device (0 to 7): calibrated device, LNA state with its action bit,
// alternate path, Rx measurement action, calibration type and LNA offsets.
// Holds a reference to the record and owns nothing. A device above 7 is a
// CApplicationException "GENERAL_EXCEPTION".
#include <cstdint>

#include "phonelib/ftm/ESCSweepRecord.h"

class SweepRecordWrapper {
public:
    explicit SweepRecordWrapper(ESCSweepRecord& record) : m_record(record) {}

    void SetTechnology(uint8_t value);
    void SetBand(uint16_t value);
    void SetInstance(uint8_t value);
    void SetChannel(uint32_t value);
    uint32_t GetChannel() const;
    uint16_t GetCalibrationType() const;
    // The mask byte of the Rx measurement block.
    uint8_t GetCalibratedRxDeviceMask() const;
    // True when the Rx action mask holds exactly one of the bits 0 to 7.
    bool IsSingleLNAAction() const;

    // The device's LNA state, and the Rx action mask = 1 << state.
    void SetLNAStateandAction(uint8_t device, uint8_t lnaState);
    void SetAlternatePath(uint8_t device, uint8_t path);
    // Both calibrated-device masks = 1 << device.
    void SetCalibratedRxDevice(uint8_t device);
    // Stores the type, then the device's Rx measurement action: 2 for type
    // 2, else 1.
    void SetCalibrationType(uint8_t device, uint16_t type);
    // The number (0 to 31) of the lowest set bit of the device's Rx
    // measurement action; an action of 0 is an error.
    uint32_t GetRxmeasAction(uint8_t device) const;
    uint8_t GetAlternatePath(uint8_t device) const;
    uint8_t GetLNAState(uint8_t device) const;
    // The device's LNA offset at index GetRxmeasAction(device).
    int16_t GetLNAOffset(uint8_t device) const;
    void SetLNAOffset(uint8_t device, int16_t offset);

private:
    void SetRxMeasAction(uint8_t device, uint16_t action);
    [[noreturn]] static void Fail(const char* message, const char* operation, int number);

    ESCSweepRecord& m_record;
};
