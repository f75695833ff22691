#include "phonelib/nvtool/CNVTree.h"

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
