#include "phonelib/ftm/DeviceInfoResults.h"

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/SweepStreamReader.h"

namespace detail_DeviceInfoResults {

constexpr unsigned kMaxDepth = 32;

// Copies the node's fields from the stream into the node, by their widths.
struct Fields {
    SweepStreamReader& rd;
    std::vector<uint8_t>& out;
    void Take(size_t n)
    {
        const uint8_t* p = rd.Take(n);
        out.insert(out.end(), p, p + n);
    }
    uint8_t U8()
    {
        Take(1);
        return out.back();
    }
    uint16_t U16()
    {
        Take(2);
        return static_cast<uint16_t>(out[out.size() - 2] | (out.back() << 8));
    }
    void U32(size_t n = 1) { Take(4 * n); }
};

bool ParseBody(uint8_t type, Fields& f)
{
    switch (type) {
    case 1:
        f.Take(5);
        return true;
    case 2:
        f.Take(5);
        return true;
    case 3: {
        f.U32();
        const uint8_t n = f.U8();
        f.Take(2u * n);
        return true;
    }
    case 4: {
        f.U32();
        const uint8_t n = f.U8();
        f.Take(8u * n);
        return true;
    }
    case 6: {
        f.U32();
        const uint8_t n = f.U8();
        f.U32(n);
        const uint8_t m = f.U8();
        f.Take(m);
        f.Take(2u * m * n);
        return true;
    }
    case 7:
        f.U32(3);
        return true;
    case 10: {
        f.U32();
        const uint8_t n = f.U8();
        f.Take(2);
        f.Take(8u * n);
        return true;
    }
    case 11:
    case 14:
    case 15: {
        f.U32();
        const uint8_t n = f.U8();
        for (unsigned i = 0; i < n; ++i) {
            f.U32();
            const uint8_t m = f.U8();
            f.Take((type == 15 ? 3u : 6u) * m);
        }
        return true;
    }
    case 12: {
        f.U32();
        const uint16_t n = f.U16();
        f.Take(2u * n);
        return true;
    }
    case 13: {
        f.U32();
        f.Take(2);
        const uint8_t n = f.U8();
        for (unsigned i = 0; i < n; ++i) {
            f.Take(5);
            const uint8_t m = f.U8();
            for (unsigned j = 0; j < m; ++j) {
                f.Take(1);
                const uint8_t k = f.U8();
                for (unsigned x = 0; x < k; ++x) {
                    f.Take(1);
                    const uint8_t l = f.U8();
                    f.Take(9u * l);
                }
            }
        }
        return true;
    }
    case 16: {
        f.U32();
        f.Take(2);
        const uint8_t n = f.U8();
        f.Take(15u * n);
        return true;
    }
    case 17: {
        f.U32();
        const uint8_t n = f.U8();
        for (unsigned i = 0; i < n; ++i) {
            f.Take(4);
            const uint8_t m = f.U8();
            f.Take(m + 8u * m);
        }
        return true;
    }
    case 18: {
        f.U32();
        const uint8_t n = f.U8();
        f.Take(10u * n);
        return true;
    }
    case 19: {
        f.U32();
        const uint8_t n = f.U8();
        for (unsigned i = 0; i < n; ++i) {
            f.Take(2);
            const uint8_t m = f.U8();
            f.Take(m + 4u);
        }
        return true;
    }
    case 20: {
        f.U32();
        const uint8_t n = f.U8();
        f.Take(8u * n);
        return true;
    }
    default:
        return false;  // 5, 8, 9 and 21 or more are not parsed
    }
}

std::unique_ptr<DeviceInfoNode> ParseNode(SweepStreamReader& rd, unsigned depth)
{
    auto node = std::make_unique<DeviceInfoNode>();
    node->type = rd.U8();
    node->second = rd.U8();
    node->childCount = rd.U16();
    if (node->type >= 21 || depth > kMaxDepth)
        return nullptr;
    const bool root = depth == 0;
    if (!root) {
        Fields f{rd, node->fields};
        if (!ParseBody(node->type, f))
            return nullptr;
    }
    // The root's children follow its head; containers' follow their fields.
    if (root || node->type == 1 || node->type == 2) {
        node->children.reserve(node->childCount);
        for (unsigned i = 0; i < node->childCount; ++i) {
            std::unique_ptr<DeviceInfoNode> child = ParseNode(rd, depth + 1);
            if (!child)
                return nullptr;
            node->children.push_back(std::move(child));
        }
    }
    return node;
}

} // namespace detail_DeviceInfoResults

bool ParseDeviceInfoResults(DataLogFileHandler& /*log*/, ESCSweepRecord& record, SweepStreamReader& rd)
{
    record.deviceInfo.reset();
    std::unique_ptr<DeviceInfoNode> root = detail_DeviceInfoResults::ParseNode(rd, 0);
    if (!root)
        return false;
    record.deviceInfo = std::move(root);
    return true;
}
