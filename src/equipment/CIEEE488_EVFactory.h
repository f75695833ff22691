#pragma once
// The process-wide factory and cache of instrument sessions, one per
// equipment identifier (key normal form), built from the station's equipment
// keys on first request.
#include "base/RefPtr.h"
#include "equipment/CIEEE488_EV.h"
#include "repository/config/EquipmentConfigItem.h"

#include <map>
#include <memory>
#include <string>

class CIEEE488_EVFactory {
public:
    static CIEEE488_EV* getEquipment(const std::string& identifier);
    static CIEEE488_EV* getEquipmentByIndex(const std::string& stem, int index);
    static std::string getEquipmentName(CIEEE488_EV* session);
    static RefPtr<IEquipCommTL> CreateTransport(const EquipmentConfigItem& record);
    static RefPtr<IEquipCmdInterpreter> CreateCmdInterpreter(const std::string& modelName, const std::string& type,
                                                             int modelRow, int kindIndex);
    // Replaces how command interpreters are made (nullptr: the built-in
    // table's interpreter), e.g. for a test bench whose instruments need
    // command texts that the built-in table does not hold.
    using CmdInterpreterMaker = RefPtr<IEquipCmdInterpreter> (*)(const std::string& modelName, const std::string& type,
                                                                 int modelRow, int kindIndex);
    static void SetCmdInterpreterMaker(CmdInterpreterMaker maker);
    static void closeAllEquipment();
    static void releaseAllEquipment();
};

EquipmentConfigItem getEquipmentDefinition(CIEEE488_EV* session);
RefPtr<IEquipCommTL> CreateVisaTransport(const std::string& resource);
