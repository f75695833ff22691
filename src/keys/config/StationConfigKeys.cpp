#include "keys/config/StationConfigKeys.h"

const char* ItemGroupNameForType(int typeCode) {
    switch (typeCode) {
        case 0: return StationConfigKeys::StringItems;
        case 1: return StationConfigKeys::DoubleItems;
        case 2: return StationConfigKeys::LongItems;
        case 3: return StationConfigKeys::BoolItems;
        default: return "";
    }
}
