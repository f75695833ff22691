#pragma once
// The emulated phone's FTM RF-test command family (FTM mode 105): the
// recommended radio allocation (command 4) answers one path record per
// requested path block (device 10 + n, signal path 20 + n, antenna path
// 30 + n, antenna number n, PLL id 40 + n when PLL ids are reported, n
// counting the paths of the request), and the command capability query
// (command 12) answers the scripted capability words, the radio configure
// (command 1, also its drop) and the Tx control (command 3) answer scripted
// response properties. All carry scripted FTM error codes; the property
// lists and command words of the requests are kept.
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "phone_emulator/PhoneModel.h"

namespace emu {

class RfTestEngine {
public:
    explicit RfTestEngine(PhoneModel& model);

    using Properties = std::vector<std::pair<uint32_t, uint64_t>>;
    void SetAllocationError(uint32_t ftmErrorCode);
    void SetReportsPllIds(bool reported);
    void SetExtraQueryAnswer(int32_t value);          // answer of property 17
    void SetDroppedPaths(int count);                  // the last count paths get no record
    void SetCapability(uint64_t a, uint64_t b, uint64_t c, uint64_t d, uint32_t ftmErrorCode, uint32_t secondStatus);

    void SetConfigureAnswer(Properties properties, uint32_t ftmErrorCode);
    void SetTxControlError(uint32_t ftmErrorCode);
    Properties LastConfigureRequest();
    std::pair<uint32_t, uint32_t> LastConfigureWords();
    Properties LastTxControlRequest();
    std::pair<uint32_t, uint32_t> LastTxControlWords();

    Properties LastAllocationRequest();
    Properties LastCapabilityRequest();
    std::pair<uint32_t, uint32_t> LastCapabilityWords();  // first and second word
    int AllocationQueries();

private:
    bool Handle(const Bytes& r, std::vector<Reply>& replies);

    std::mutex m_mx;
    uint32_t m_allocationError = 0;
    bool m_pll = false;
    int32_t m_extra = 0;
    int m_dropped = 0;
    uint64_t m_words[4] = {0, 0, 0, 0};
    uint32_t m_capError = 0, m_capStatus = 0;
    Properties m_allocationRequest, m_capabilityRequest;
    std::pair<uint32_t, uint32_t> m_capabilityWords{0, 0};
    int m_allocationQueries = 0;
    Properties m_configureAnswer, m_configureRequest, m_txRequest;
    uint32_t m_configureError = 0, m_txError = 0;
    std::pair<uint32_t, uint32_t> m_configureWords{0, 0}, m_txWords{0, 0};
};

} // namespace emu
