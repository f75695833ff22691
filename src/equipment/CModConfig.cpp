#include "equipment/CModConfig.h"

#include "base/CApplicationException.h"

namespace detail_CModConfig {

const char* Name(uint32_t type)
{
    static const char* const kNr[] = {
        "NR INT 5MHz 30KHz SCS",  "NR INT 10MHz 30KHz SCS",  "NR INT 20MHz 30KHz SCS",  "NR INT 25MHz 30KHz SCS",
        "NR INT 30MHz 30KHz SCS", "NR INT 40MHz 30KHz SCS",  "NR INT 50MHz 30KHz SCS",  "NR INT 60MHz 30KHz SCS",
        "NR INT 80MHz 30KHz SCS", "NR INT 90MHz 30KHz SCS",  "NR INT 100MHz 30KHz SCS", "NR INT 50MHz 120KHz SCS",
        "NR INT 100MHz 120KHz SCS", "NR INT 200MHz 120KHz SCS", "NR INT 400MHz 120KHz SCS",
        "NR INT 50MHz 60KHz SCS 64RBs", "NR INT 100MHz 120KHz SCS 32RBs", "NR INT 50MHz 60KHz SCS 64RBs PLUS CW"};
    switch (type) {
    case 1: case 19: return "AM";
    case 2: case 20: return "FM";
    case 3: case 9: case 16: case 17: case 21: return "CW";
    case 4: case 22: return "IS95_FWD";
    case 5: return "IS95_REV";
    case 6: case 23: case 30: return "WCDMA";
    case 7: case 24: return "GMSK_CONT";
    case 8: return "EDGE";
    case 10: return "GSM_BURST";
    case 11: return "WCDMA_ACS";
    case 12: return "CDMA_ACS";
    case 13: return "AWGN";
    case 14: return "AWGN_WCDMA";
    case 15: return "BT";
    case 18: return "WCDMA_UL";
    case 25: return "WCDMA_DL_STD_ENHANCED";
    case 26: return "BROADCAST_WAVEFORM";
    case 27: return "BROADCAST_WAVEFORM_JAMMER";
    case 29: return "EXTERNAL_IQ";
    case 31: return "LTE ACS";
    case 32: return "GENERIC_ARB_WAVEFORM";
    case 33: return "LTE 1.4 MHz";
    case 34: return "LTE 3 MHz";
    case 35: return "LTE 5 MHz";
    case 36: return "LTE 10 MHz";
    case 37: return "VKCS 6MHz";
    case 38: return "ATSC 6MHz";
    case 39: return "HRPD FL 307K";
    case 40: return "HRPD FL 2.4M";
    case 41: return "HRPD FL 3.1M";
    case 42: return "TD-SCDMA 1.28Mcps QPSK CONT";
    case 44: return "LTE 20 MHz Single RB";
    case 45: return "WIFI 40MHz";
    case 46: return "LTE INT 20MHz";
    default: break;
    }
    if (type >= 63 && type <= 80)
        return kNr[type - 63];
    return nullptr;
}

} // namespace detail_CModConfig

std::string ModCfgTypeToName(uint32_t type)
{
    const char* name = detail_CModConfig::Name(type);
    if (!name)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "ModCfgTypeToName - Modulation type \"" + std::to_string(type) +
                                        "\" not yet supported.",
                                    __FILE__, __LINE__);
    return name;
}
