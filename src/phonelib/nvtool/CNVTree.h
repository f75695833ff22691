#pragma once
// An NV tree item: a variable-size item whose value 0 is the tree's bytes.
#include <cstdint>
#include <string>

#include "phonelib/nvtool/NVItem.h"
#include "platform/xml/XmlDocument.h"

// Items that render themselves as NV tree XML.
class INVTree_XML_Writer {
public:
    virtual ~INVTree_XML_Writer() = default;
    // Appends the item's element to parent and gives it.
    virtual platform::xml::Element WriteXml(platform::xml::Element& parent) = 0;
};

// True for the ids of the unified RFNV trees (29618..29624, 30000..30013).
bool IsRfnvTreeID(uint16_t id);

class CNVTree : public NVItem, public INVTree_XML_Writer {
public:
    explicit CNVTree(uint16_t id);

    // value[index] as upper-case hexadecimal bytes separated by blanks.
    bool GetValueText(int32_t mode, int32_t radix, std::string& text, int index, bool packed) const override;
    // The length of value 0.
    int32_t GetSize() const override;
    // An NvTreeFile element, or a byte-stream NvItem when value 0 is no
    // tree that can be rendered.
    platform::xml::Element WriteXml(platform::xml::Element& parent) override;
};
