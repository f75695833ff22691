#include "sweep/RxOffsetCharTableGenerator.h"

#include <unistd.h>

#include <cctype>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PathMap.h"
#include "platform/xml/XmlDocument.h"

namespace detail_RxOffsetCharTableGenerator {

// A decimal attribute: leading white space and a sign accepted, reading
// stops at the first non-digit, no digits reads as 0 (as do absurdly long
// digit runs, which are clamped instead of overflowing).
int64_t ReadInteger(const std::string& text)
{
    size_t k = 0;
    while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k])))
        ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-'))
        negative = text[k++] == '-';
    int64_t value = 0;
    for (; k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); ++k)
        if (value < (int64_t(1) << 40))
            value = value * 10 + (text[k] - '0');
    return negative ? -value : value;
}

int64_t IntAttribute(const platform::xml::Element& e, const char* name)
{
    return ReadInteger(e.Attribute(name));
}

// Copies the source's attributes and child elements, deeply, into the
// target (the format holds no texts).
void CopyInto(platform::xml::Element target, const platform::xml::Element& source)
{
    for (const auto& [attribute, value] : source.Attributes())
        target.SetAttribute(attribute, value);
    for (const platform::xml::Element& child : source.Children())
        CopyInto(target.AppendChild(child.Name()), child);
}

} // namespace detail_RxOffsetCharTableGenerator

RxOffsetCharTableGenerator& RxOffsetCharTableGenerator::GetInstance()
{
    static RxOffsetCharTableGenerator instance;
    return instance;
}

void RxOffsetCharTableGenerator::GetRxOffsets(int32_t rfMode, uint32_t device, uint32_t instance,
                                              RxCharOffsetMap& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_table.find(TableKey(rfMode, device, instance));
    if (it != m_table.end())
        out = it->second;
}

void RxOffsetCharTableGenerator::SetRxOffsets(int32_t rfMode, uint32_t device, uint32_t instance,
                                              const RxCharOffsetMap& offsets)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_table[TableKey(rfMode, device, instance)] = offsets;
}

void RxOffsetCharTableGenerator::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_table.clear();
}

bool RxOffsetCharTableGenerator::Parse(const platform::xml::Document& document)
{
    using detail_RxOffsetCharTableGenerator::IntAttribute;
    const platform::xml::Element root = document.Root();
    std::vector<std::pair<TableKey, RxCharOffsetMap>> tables;
    if (root)
        for (const platform::xml::Element& table : root.Children("RxOffsetCharTable")) {
            const TableKey key(int32_t(IntAttribute(table, "rf_mode")), uint32_t(IntAttribute(table, "chain")),
                               table.HasAttribute("instance") ? uint32_t(IntAttribute(table, "instance")) : 0u);
            RxCharOffsetMap offsets;
            for (const platform::xml::Element& group : table.Children()) {
                const auto channel = uint32_t(IntAttribute(group, "channel"));
                const auto kind = uint32_t(IntAttribute(group, "rx_cal_type"));
                for (const platform::xml::Element& entry : group.Children())
                    offsets[RxCharOffsetKey(kind, uint32_t(IntAttribute(entry, "lna")), channel,
                                            uint32_t(IntAttribute(entry, "pm")))] =
                        int16_t(IntAttribute(entry, "offset"));
            }
            tables.emplace_back(key, std::move(offsets));
        }
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [key, offsets] : tables)
        m_table[key] = std::move(offsets);
    return !m_table.empty();
}

bool RxOffsetCharTableGenerator::LoadFile(const std::string& path)
{
    platform::xml::Document document;
    try {
        document = platform::xml::Document::Load(platform::MapPath(path).string());
    } catch (const platform::xml::XmlError&) {
        return false;
    }
    return Parse(document);
}

bool RxOffsetCharTableGenerator::WriteRxOffsetCharDataXml(const RxOffsetCharData& data,
                                                          const std::string& path) const
{
    using detail_RxOffsetCharTableGenerator::CopyInto;
    using detail_RxOffsetCharTableGenerator::IntAttribute;
    namespace fs = std::filesystem;
    namespace xml = platform::xml;
    if (path.empty())
        return false;
    const fs::path target = platform::MapPath(path);
    xml::Document document;
    try {
        document = xml::Document::Load(target.string());
    } catch (const xml::XmlError&) {
        document = xml::Document::Parse("<DEVud_Data></DEVud_Data>");
    }
    xml::Element root = document.Root();
    if (!root)
        root = document.CreateRoot("DEVud_Data");

    // The last element of the name among `candidates` whose attributes match.
    auto lastMatching = [](const std::vector<xml::Element>& candidates, auto&& matches) {
        xml::Element found;
        for (const xml::Element& e : candidates)
            if (matches(e))
                found = e;
        return found;
    };
    // Moves an element found in the file to the end of the parent's
    // children, where new elements are appended too.
    auto moveToEnd = [](xml::Element parent, xml::Element element) {
        xml::Element placed = parent.AppendChild(element.Name());
        CopyInto(placed, element);
        element.Remove();
        return placed;
    };

    for (const auto& [key, offsets] : data) {
        const int32_t rfMode = std::get<0>(key);
        const uint32_t chain = std::get<1>(key);
        const uint32_t instance = std::get<2>(key);
        xml::Element table = lastMatching(root.Descendants("RxOffsetCharTable"), [&](const xml::Element& e) {
            return IntAttribute(e, "chain") == int64_t(chain) && IntAttribute(e, "rf_mode") == int64_t(rfMode) &&
                   IntAttribute(e, "instance") == int64_t(instance);
        });
        if (table) {
            table = moveToEnd(root, table);
        } else {
            table = root.AppendChild("RxOffsetCharTable");
            table.SetAttribute("chain", std::to_string(chain));
            table.SetAttribute("rf_mode", std::to_string(rfMode));
            table.SetAttribute("instance", std::to_string(instance));
        }
        for (const auto& [entryKey, offset] : offsets) {
            const uint32_t kind = std::get<0>(entryKey), lna = std::get<1>(entryKey);
            const uint32_t channel = std::get<2>(entryKey), pm = std::get<3>(entryKey);
            xml::Element group = lastMatching(table.Descendants("RxOffsetCharV1"), [&](const xml::Element& e) {
                return IntAttribute(e, "rx_cal_type") == int64_t(kind) && IntAttribute(e, "channel") == int64_t(channel);
            });
            if (group) {
                group = moveToEnd(table, group);
            } else {
                group = table.AppendChild("RxOffsetCharV1");
                group.SetAttribute("channel", std::to_string(channel));
                group.SetAttribute("rx_cal_type", std::to_string(kind));
            }
            xml::Element entry = lastMatching(group.Descendants("RxOffset"), [&](const xml::Element& e) {
                return IntAttribute(e, "lna") == int64_t(lna) && IntAttribute(e, "pm") == int64_t(pm);
            });
            if (entry) {
                entry = moveToEnd(group, entry);
                entry.SetAttribute("pm", std::to_string(pm));
                entry.SetAttribute("offset", std::to_string(offset));
            } else {
                entry = group.AppendChild("RxOffset");
                entry.SetAttribute("pm", std::to_string(pm));
                entry.SetAttribute("offset", std::to_string(offset));
                entry.SetAttribute("lna", std::to_string(lna));
            }
        }
    }

    fs::path temporary = target;
    temporary += ".saving-" + std::to_string(::getpid());
    try {
        document.Save(temporary.string());
        fs::rename(temporary, target);
    } catch (const std::exception&) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}
