#pragma once
// One instrument of the station's equipment configuration: its logical name
// (role and instance number, in key normal form), model and type, the link
// that reaches it and a few common options. Filled from the equipment
// configuration file or from the automation client's equipment methods.
#include <cstdint>
#include <string>

// Kind of link of an instrument. The equipment configuration sets GPIB, TCP/IP,
// serial, VISA and simulator; the session layer picks the user library from
// `usrdll`.
enum EquipCommTL_Type : int32_t {
    EQUIP_COMM_TL_NONE = -1,
    EQUIP_COMM_TL_GPIB = 0,
    EQUIP_COMM_TL_TCPIP = 1,
    EQUIP_COMM_TL_RS232 = 2,
    EQUIP_COMM_TL_VISA = 3,
    EQUIP_COMM_TL_USER_DLL = 4,
    EQUIP_COMM_TL_SIMULATOR = 5,
};

struct EquipmentConfigItem {
    std::string identifier;      // logical name, key normal form
    std::string name;            // model name
    std::string type;            // instrument type text
    bool faded = false;
    int32_t board_id = -1;       // GPIB board; -1 = not given
    int32_t pad = -1;            // GPIB primary address
    int32_t sad = -1;            // GPIB secondary address; -1 = not given
    int32_t filterIndex = 0;     // a Windows long: 32 bits
    std::string ip;
    int32_t inst = 0;
    int32_t comport = -1;
    std::string comsettings;
    std::string visa;
    EquipCommTL_Type linktype = EQUIP_COMM_TL_NONE;
    int32_t cmdDelay = 0;
    std::string language;        // comma-separated command languages
    std::string usrdll;          // user transport library
    int32_t addr = 0;            // simulated instrument address
};
