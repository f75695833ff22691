#pragma once
// Base of the self-calibration result handlers. Handlers form a chain: each
// owns its successor, every operation of the base passes the call on to the
// successor and returns its answer (false at the chain's end); a handler
// kind overrides the operations that concern it, does its work and then
// passes the call on through the base operation, returning its own handled
// flag OR the rest of the chain's answer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

struct CalSeqSegment;
struct RfCalResults;

// The execute view of a segment {segment byte 89, byte 123, its execution
// information} or of a sweep record {record byte 58054, 58098, 944}. Built
// on the caller's stack for one call: a handler copies what it keeps.
struct RZCExecuteView {
    const uint8_t* executeSection = nullptr;  // activity code at +4 (16 bits)
    const uint8_t* executeExtension = nullptr;
    const void* third = nullptr;
    // The segment itself (null for a record): its payload blocks are owned
    // beside the header bytes, whose pointer slots stay zero.
    const CalSeqSegment* segment = nullptr;
};

// The build view of a segment {byte 30, byte 111} or of a sweep record
// {byte 20435, byte 58042}.
struct RZCBuildView {
    const uint8_t* buildSection = nullptr;  // activity code at +4 (16 bits); 1 radio setup
    const uint8_t* buildExtension = nullptr;
    const CalSeqSegment* segment = nullptr;  // as in the execute view
};

class RZCDatahandler {
public:
    RZCDatahandler() = default;
    RZCDatahandler(const RZCDatahandler&) = delete;
    RZCDatahandler& operator=(const RZCDatahandler&) = delete;
    // Drops the link to the successor (which goes with it when this was its
    // last owner).
    virtual ~RZCDatahandler();

    // Slot 1: the sweep's technology, band and sub-band.
    virtual void ForwardSlot1(int32_t technology, int32_t band, uint8_t subBand);
    // Slot 2: a segment's execute activity.
    virtual bool HandleSeqExecute(const RZCExecuteView* view);
    // Slot 3: a sweep record's execute activity.
    virtual bool ForwardSlot3(const RZCExecuteView* view);
    // Slot 4: a segment's build activity.
    virtual bool ForwardSlot4(const RZCBuildView* view);
    // Slot 5: a sweep record's build activity.
    virtual bool ForwardSlot5(const RZCBuildView* view);
    // Slot 6: the result record of a segment's data response.
    virtual bool ForwardSlot6(RfCalResults* const* result);
    // Slot 7: the result record of a sweep record.
    virtual bool ForwardSlot7(RfCalResults* const* result);
    // Slot 8: a segment's common-cal section (36 bytes at segment byte 135).
    virtual bool ForwardSlot8(const uint8_t* commonCal);

    // Links the handler at the chain's end; nothing when the successor is
    // that very handler.
    virtual void AppendHandler(std::shared_ptr<RZCDatahandler> handler);
    // Dismantles the chain from its end: the successor releases its own
    // successor first, then this handler drops its link.
    virtual void ReleaseChain();

    const std::shared_ptr<RZCDatahandler>& Next() const { return next; }

protected:
    std::shared_ptr<RZCDatahandler> next;
};

// Shared services of the handlers.

// A value of a packed phone-side record (little-endian, as the host).
template <class T>
T RZCReadField(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// Size of the radio-setup build payload.
constexpr size_t kRZCRadioSetupSize = 4854;
// Copies the radio-setup payload as the process's last radio setup,
// replacing the previous copy; true when a copy is current afterwards.
bool StoreLastRadioSetup(const uint8_t* payload);
// The last radio setup stored (null before the first one).
const uint8_t* LastRadioSetup();

// Bandwidth in MHz of a bandwidth-type code of the technology (0 CDMA,
// 1 WCDMA, 10 LTE, 18 NR5G SUB6); an unknown technology or code throws
// CApplicationException "GENERAL_EXCEPTION".
double GetBandwidthMHz(int32_t technology, int32_t bandwidthType);
double GetLteBandwidthMHz(int32_t bandwidthType);
double GetWcdmaBandwidthMHz(int32_t bandwidthType);
double GetNr5gSub6BandwidthMHz(int32_t bandwidthType);

// Lists of 424-byte records, each with an 8-bit key at its start.
constexpr size_t kRZCKeyedRecordSize = 424;
// True when some record's key equals key.
bool RecordListHasKey(const uint8_t* records, size_t count, uint8_t key);
// Position of the first record with the key; 0 when none has it.
size_t RecordListIndexOfKey(const uint8_t* records, size_t count, uint8_t key);

// Appends an NV ID that the phone wrote to the repository list
// "rzcNvIDList" (read when present, removed, extended, stored again with
// lifetime 3; duplicates kept).
void AppendRzcNvId(uint16_t nvId);
