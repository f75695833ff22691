#include "equipment/CEquipCommTL_Simulator.h"

#include "equipment/EquipCommTLSupport.h"

void CEquipCommTL_Simulator::Query(const std::string& command, std::string& reply)
{
    if (EquipCommTLSupport::CannedReply(command, reply))
        return;
    WriteString(command);
    ReadString(reply);
}
