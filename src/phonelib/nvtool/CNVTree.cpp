#include "phonelib/nvtool/CNVTree.h"

#include "phonelib/nvtool/CNVTree_XML_Writer.h"

bool IsRfnvTreeID(uint16_t id)
{
    return (id >= 29618 && id <= 29624) || (id >= 30000 && id <= 30013);
}

CNVTree::CNVTree(uint16_t id) : NVItem(id)
{
    SetKind(NVItemKind_Tree);
    SetVariableSize(true);
}

int32_t CNVTree::GetSize() const
{
    return static_cast<int32_t>(Value(0).size());
}

bool CNVTree::GetValueText(int32_t /*mode*/, int32_t /*radix*/, std::string& text, int index, bool /*packed*/) const
{
    static const char digits[] = "0123456789ABCDEF";
    text.clear();
    for (uint8_t byte : Value(index)) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
        text += ' ';
    }
    if (!text.empty())
        text.pop_back();
    return true;
}

platform::xml::Element CNVTree::WriteXml(platform::xml::Element& parent)
{
    CNVTree_XML_Writer_V2 writer;
    writer.SetSource(parent, GetID(), Value(0));
    return writer.Write();
}
