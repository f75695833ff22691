#pragma once
// Renders the binary NV tree value of an NV tree item as an NvTreeFile
// element; the version 2 writer falls back to a flat byte-stream NvItem
// element when the value is no tree it can render.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/xml/XmlDocument.h"

struct NVDataTypeLayoutMember;

class CNVTree_XML_Writer {
public:
    static constexpr size_t kInflateStep = 1500000;
    static constexpr size_t kInflateLimit = 13500000;

    CNVTree_XML_Writer() = default;
    virtual ~CNVTree_XML_Writer() = default;
    CNVTree_XML_Writer(const CNVTree_XML_Writer&) = delete;
    CNVTree_XML_Writer& operator=(const CNVTree_XML_Writer&) = delete;

    // The element the written one is appended to, the item's id and value 0.
    void SetSource(const platform::xml::Element& parent, uint16_t id, const std::vector<uint8_t>& value);
    // The tree form appended to the parent; none (and nothing left behind)
    // when the value cannot be rendered as a tree.
    virtual platform::xml::Element Write();

protected:
    platform::xml::Element parent_;
    std::vector<uint8_t> raw_;
    int32_t id_ = 0;

private:
    bool Inflate();
    platform::xml::Element WriteHeader(platform::xml::Element& root);
    bool WriteNode(platform::xml::Element& nodes);
    bool WriteItem(platform::xml::Element& items);
    bool WriteMember(platform::xml::Element& parent, const NVDataTypeLayoutMember& member, int depth);
    void InitNodeTypeNames();
    bool Read16(uint16_t& value);
    bool Read32(uint32_t& value);

    std::vector<uint8_t> inflated_;
    size_t cursor_ = 0;
    uint16_t nodeCount_ = 0;
    std::map<uint32_t, std::string> nodeTypeNames_;
};

class CNVTree_XML_Writer_V2 : public CNVTree_XML_Writer {
public:
    // The tree form, else the byte-stream form; none only without a parent.
    platform::xml::Element Write() override;
    virtual platform::xml::Element WriteByteStreamItem();
};

// The name of an NV tree item: the RFNV tree name table first, then the
// definition documents.
std::string GetNVTreeItemName(int32_t id);
