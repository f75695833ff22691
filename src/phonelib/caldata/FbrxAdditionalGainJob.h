#pragma once
// Completes an ESC sweep's FBRx gain results: for every channel and FBRx
// gain state measured in the reference FBRx mode, one more record for the
// generate mode, derived by the reference-channel delta or a fixed offset.
#include <cstdint>
#include <map>
#include <vector>

#include "phonelib/caldata/EscRecordArray.h"

using EscRecordBytes = std::vector<uint8_t>;

struct FBRxGainRecordParams {
    int32_t technique; // 0 reference-channel delta, 1 fixed gain offset
    uint16_t generateMode;
    uint16_t referenceMode;
    double gainOffset;
};

class FBRxGainRecordGenerator {
public:
    explicit FBRxGainRecordGenerator(const FBRxGainRecordParams& params) : m_params(params) {}
    void Run(std::vector<EscRecordBytes>& output, const std::vector<EscRecordBytes>& group);
    double PowerDelta(uint16_t channel, uint16_t gainState) const;
    double GainRatio(uint16_t channel, uint16_t gainState) const;

private:
    void GroupRecords(const std::vector<EscRecordBytes>& group);
    bool CanGenerate() const;
    void GenerateRecords(std::vector<EscRecordBytes>& output) const;
    const EscRecordBytes& Find(uint16_t mode, uint16_t channel, uint16_t gainState) const;

    FBRxGainRecordParams m_params;
    std::map<uint16_t, std::map<uint16_t, std::map<uint16_t, EscRecordBytes>>> m_records;
};

class FbrxAdditionalGainJob {
public:
    FbrxAdditionalGainJob(EscRecordArray* destination, const EscRecordArray* source,
                          const FBRxGainRecordParams& params);
    void Run();
    void SplitSourceRecords();
    void Generate();
    void AppendToDestination();

private:
    EscRecordArray* m_destination;
    uint16_t m_capacity;
    const EscRecordArray* m_source;
    FBRxGainRecordParams m_params;
    std::vector<EscRecordBytes> m_gainGroup;
    std::vector<EscRecordBytes> m_output;
    std::vector<EscRecordBytes> m_passThrough;
};
