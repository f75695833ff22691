#pragma once
// Shared pieces of the equipment tests: a temporary installation root for
// the process-wide repository and message streams, equipment entries written
// as repository keys, and emulators loaded with the dialect files.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "instrument_emulator/InstrumentEmulator.h"
#include "repository/IGlobalRepository.h"
#include "support/TempInstallRoot.h"

namespace equipment_test {

// Installed once per test program (see EquipmentTestSupport.cpp).
test_support::TempInstallRoot& InstallRoot();

inline std::string DialectPath(const std::string& file) { return std::string(RFCAL_DIALECT_DIR) + "/" + file; }

inline std::unique_ptr<instrument_emulator::InstrumentEmulator> MakeEmulator(const std::string& dialectFile)
{
    return std::make_unique<instrument_emulator::InstrumentEmulator>(
        instrument_emulator::Dialect::LoadFile(DialectPath(dialectFile)));
}

// The keys of one equipment entry, as the equipment configuration publishes
// them; fields left at their "unset" value are not written.
struct EquipmentKeys {
    EquipmentKeys(std::string id_, std::string name_, std::string type_, int linktype_)
        : id(std::move(id_)), name(std::move(name_)), type(std::move(type_)), linktype(linktype_)
    {
    }
    std::string id;
    std::string name;
    std::string type;
    int linktype = 0;
    int pad = 0;
    std::string ip;
    int inst = 0;
    int comport = 0;
    std::string comsettings;
    std::string visa;
    int addr = 0;
    std::string usrdll;
};

inline void WriteEquipmentKeys(const EquipmentKeys& k)
{
    IGlobalRepository* repo = GetGlobalRepository();
    repo->SetString(k.id + "Name", k.name, 3);
    repo->SetString(k.id + "Type", k.type, 3);
    repo->SetInt(k.id + "PAD", k.pad, 3);
    repo->SetString(k.id + "IP", k.ip, 3);
    repo->SetInt(k.id + "INST", k.inst, 3);
    repo->SetInt(k.id + "COMPORT", k.comport, 3);
    repo->SetString(k.id + "VISA", k.visa, 3);
    repo->SetInt(k.id + "ADDR", k.addr, 3);
    repo->SetInt(k.id + "LINKTYPE", k.linktype, 3);
    if (!k.comsettings.empty())
        repo->SetString(k.id + "COMSETTINGS", k.comsettings, 3);
    if (!k.usrdll.empty())
        repo->SetString(k.id + "usrdll", k.usrdll, 3);
    else
        repo->RemoveValue(k.id + "usrdll");
}

} // namespace equipment_test
