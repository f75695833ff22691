#include "rzc/TxResultBody.h"

#include <cstring>

namespace detail_TxResultBody {

template <class T>
T Read(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

uint32_t EntryKey(size_t section, size_t paState, size_t entry)
{
    return static_cast<uint32_t>((section * TxResultBody::kPaStates + paState) * TxResultBody::kEntries + entry);
}

} // namespace detail_TxResultBody

TxResultBody::TxResultBody(const uint8_t* body)
{
    std::memcpy(head_.data(), body, head_.size());
    for (size_t s = 0; s < kSections; ++s) {
        const uint8_t* section = body + kSectionOffset + s * kSectionSize;
        std::memcpy(sections_[s].data(), section, kSectionHeaderSize);
        for (size_t p = 0; p < kPaStates; ++p) {
            const uint8_t* block = section + kSectionHeaderSize + p * kPaBlockSize;
            std::memcpy(trailers_[s][p].data(), block + kTrailerOffset, kTrailerSize);
            for (size_t e = 0; e < kEntries; ++e) {
                const uint8_t* entry = block + e * kEntrySize;
                if (entry[kFirstPartOffset] != 0)
                    entries_.emplace(detail_TxResultBody::EntryKey(s, p, e), std::vector<uint8_t>(entry, entry + kEntrySize));
            }
        }
    }
}

uint16_t TxResultBody::NvId() const
{
    return detail_TxResultBody::Read<uint16_t>(head_.data() + kNvIdOffset);
}

void TxResultBody::SetNvId(uint16_t id)
{
    std::memcpy(head_.data() + kNvIdOffset, &id, sizeof(id));
}

const uint8_t* TxResultBody::Entry(size_t section, size_t paState, size_t group, size_t channelIndex) const
{
    if (section >= kSections || paState >= kPaStates || group >= kGroups || channelIndex >= kChannels)
        return nullptr;
    const auto it = entries_.find(detail_TxResultBody::EntryKey(section, paState, group * kChannels + channelIndex));
    return it == entries_.end() ? nullptr : it->second.data();
}

size_t TxResultBody::HeldBytes() const
{
    return sizeof(*this) + entries_.size() * (kEntrySize + 64);
}

uint16_t TxResultBody::Device(size_t s) const
{
    return detail_TxResultBody::Read<uint16_t>(sections_[s].data() + kSecDevice);
}

uint16_t TxResultBody::Antenna(size_t s) const
{
    return detail_TxResultBody::Read<uint16_t>(sections_[s].data() + kSecAntenna);
}

uint32_t TxResultBody::SignalPath(size_t s) const
{
    return detail_TxResultBody::Read<uint32_t>(sections_[s].data() + kSecSignalPath);
}

uint16_t TxResultBody::PllId(size_t s) const
{
    return detail_TxResultBody::Read<uint16_t>(sections_[s].data() + kSecPllId);
}

uint16_t TxResultBody::NdrState(size_t s) const
{
    return detail_TxResultBody::Read<uint16_t>(sections_[s].data() + kSecNdrState);
}

uint16_t TxResultBody::Thermistor(size_t s) const
{
    return detail_TxResultBody::Read<uint16_t>(sections_[s].data() + kSecThermistor);
}

uint32_t TxResultBody::Channel(size_t s, size_t k) const
{
    return k < kChannels ? detail_TxResultBody::Read<uint32_t>(sections_[s].data() + kSecChannels + 4 * k) : 0;
}

bool TxResultBody::IsEmptySection(size_t s) const
{
    const uint32_t sig = SignalPath(s);
    const uint16_t dev = Device(s), ant = Antenna(s);
    return (sig == 0 && dev == 0 && ant == 0) || (sig == 0xFFFF && dev == 0xFFFF && ant == 0xFFFF);
}

uint32_t TxEntryChannel(const uint8_t* entry)
{
    return detail_TxResultBody::Read<uint32_t>(entry + TxResultBody::kEntryChannelOffset);
}
