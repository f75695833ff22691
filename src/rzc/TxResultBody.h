#pragma once
// One Tx result body of a phone's Tx result record, kept compact: the body
// header, the two path-section headers, the PA-state block trailers and only
// those result entries that hold a result (an ~18 MB body usually carries a
// few hundred kilobytes of results). Accessors hand out pointers into the
// copy with the offsets of the raw layout, so the logs read fields at the
// record's own offsets.
//
// Raw Tx result record (little-endian): flags (bit 0 or bit 13: Tx results),
// second flags (bit 0: NV write requested), the 18,110,085-byte body, nine
// 3,170-byte XPT result blocks (first byte 0: absent).
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class TxResultBody {
public:
    static constexpr size_t kRecordHeaderSize = 8;
    static constexpr size_t kBodySize = 18110085;
    static constexpr size_t kXptRecordSize = 3170;
    static constexpr size_t kXptRecords = 9;
    static constexpr size_t kRecordSize = kRecordHeaderSize + kBodySize + kXptRecords * kXptRecordSize;

    static constexpr size_t kNvIdOffset = 4;
    static constexpr size_t kSectionCountOffset = 8;
    static constexpr size_t kSectionOffset = 9;
    static constexpr size_t kSectionSize = 9055038;
    static constexpr size_t kSections = 2;
    static constexpr size_t kSectionHeaderSize = 94;  // kind .. thermistor
    static constexpr size_t kPaStates = 8;
    static constexpr size_t kPaBlockSize = 1131868;
    static constexpr size_t kGroups = 29;
    static constexpr size_t kChannels = 16;
    static constexpr size_t kEntries = kGroups * kChannels;
    static constexpr size_t kEntrySize = 2439;
    static constexpr size_t kTrailerOffset = kEntries * kEntrySize;
    static constexpr size_t kTrailerSize = 172;
    static constexpr size_t kEntryChannelOffset = 11;
    static constexpr size_t kFirstPartOffset = 19;
    static constexpr size_t kFirstPartSize = 1031;
    static constexpr size_t kSecondPartOffset = 1050;

    // Section header fields.
    static constexpr size_t kSecKind = 0, kSecDevice = 2, kSecAntenna = 4, kSecSignalPath = 6, kSecPllId = 10,
                            kSecNdrState = 12, kSecStatus = 14, kSecXptStatus = 15, kSecChannels = 26,
                            kSecChannelCount = 90, kSecPaMask = 91, kSecThermistor = 92;
    // Trailer fields.
    static constexpr size_t kTrailerFcompCount = 11, kTrailerFcompRows = 12, kFcompRowSize = 20, kFcompRows = 8;
    // First data part fields.
    static constexpr size_t kStepCountMax = 64;

    // Copies what the logs read from a raw body of kBodySize bytes.
    explicit TxResultBody(const uint8_t* body);

    uint16_t NvId() const;
    void SetNvId(uint16_t id);
    uint8_t SectionCount() const { return head_[kSectionCountOffset]; }
    // The header bytes of section 0 or 1 (kSectionHeaderSize bytes).
    const uint8_t* Section(size_t section) const { return sections_[section].data(); }
    // The entry (kEntrySize bytes) of a section, PA state, group and channel
    // index; null when it holds no result (its RGI step count is 0).
    const uint8_t* Entry(size_t section, size_t paState, size_t group, size_t channelIndex) const;
    // The trailer (kTrailerSize bytes) of a section's PA-state block.
    const uint8_t* Trailer(size_t section, size_t paState) const { return trailers_[section][paState].data(); }
    // Bytes held by this copy.
    size_t HeldBytes() const;

    // Section fields.
    uint8_t Kind(size_t s) const { return sections_[s][kSecKind]; }
    uint16_t Device(size_t s) const;
    uint16_t Antenna(size_t s) const;
    uint32_t SignalPath(size_t s) const;
    uint16_t PllId(size_t s) const;
    uint16_t NdrState(size_t s) const;
    uint8_t Status(size_t s) const { return sections_[s][kSecStatus]; }
    uint8_t PaMask(size_t s) const { return sections_[s][kSecPaMask]; }
    uint16_t Thermistor(size_t s) const;
    // The channel count as sent (may exceed kChannels) and channel k.
    uint8_t ChannelCount(size_t s) const { return sections_[s][kSecChannelCount]; }
    uint32_t Channel(size_t s, size_t k) const;
    // True for a section whose signal path, device and antenna are all 0,
    // or all 0xFFFF.
    bool IsEmptySection(size_t s) const;

private:
    std::array<uint8_t, kSectionOffset> head_{};
    std::array<std::array<uint8_t, kSectionHeaderSize>, kSections> sections_{};
    std::array<std::array<std::array<uint8_t, kTrailerSize>, kPaStates>, kSections> trailers_{};
    // Entries with results by (section, PA state, entry number).
    std::map<uint32_t, std::vector<uint8_t>> entries_;
};

// The 32-bit entry channel of an entry.
uint32_t TxEntryChannel(const uint8_t* entry);
