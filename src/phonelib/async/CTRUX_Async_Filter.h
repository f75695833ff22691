#pragma once
// Filters a listener applies to the items the dispatcher offers it: debug
// messages by subsystem level masks and texts, logs by log code, event
// reports (and single events) by event id.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "phonelib/diag/DlixTypes.h"

class CTRUX_Async_Event;

// The library's counted holder.
template <typename T>
using CTRUX_RefPtr = std::shared_ptr<T>;

class CTRUX_Async_Filter {
public:
    virtual ~CTRUX_Async_Filter() = default;
    virtual bool Accept(uint32_t size, const uint8_t* packet) = 0;
    virtual CTRUX_Async_Filter* Clone() const = 0;
};

class CTRUX_Async_MessageFilter : public CTRUX_Async_Filter {
public:
    bool Accept(uint32_t size, const uint8_t* packet) override;
    CTRUX_Async_Filter* Clone() const override { return new CTRUX_Async_MessageFilter(*this); }
    void Clear();
    void AddText(const std::string& text);
    void AddSubsystemMask(uint16_t subsystemId, uint32_t levelMask);

private:
    struct SubsystemMask {
        uint16_t subsystemId;
        uint32_t levelMask;
    };
    std::vector<std::string> m_texts;
    std::vector<SubsystemMask> m_masks;
};

class CTRUX_Async_LogFilter : public CTRUX_Async_Filter {
public:
    bool Accept(uint32_t size, const uint8_t* packet) override;
    CTRUX_Async_Filter* Clone() const override { return new CTRUX_Async_LogFilter(*this); }
    void Clear() { m_codes.clear(); }
    void AddId(uint16_t logCode) { m_codes.insert(logCode); }

private:
    std::set<uint16_t> m_codes;
};

class CTRUX_Async_EventFilter : public CTRUX_Async_Filter {
public:
    bool Accept(uint32_t size, const uint8_t* packet) override;
    CTRUX_Async_Filter* Clone() const override { return new CTRUX_Async_EventFilter(*this); }
    virtual bool AcceptEvent(const CTRUX_Async_Event& event);
    void AddId(uint16_t eventId) { m_ids.insert(eventId); }

private:
    std::set<uint16_t> m_ids;
};

// Sets the phone's runtime message mask of one subsystem id (low 16 bits of
// the level mask); true when the phone answered within a second.
bool TRUX_SetExtendedMessageMask(DLIX_HANDLE handle, uint32_t levelMask, uint16_t subsystemId);
