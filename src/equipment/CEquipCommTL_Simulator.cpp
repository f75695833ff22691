#include "equipment/CEquipCommTL_Simulator.h"

#include "equipment/EquipCommTLSupport.h"

void CEquipCommTL_Simulator::Query(const std::string& command, std::string& reply)
{
    EquipCommTLSupport::CannedOrWriteRead(*this, command, reply);
}
