#pragma once
// One RF path as the phone reports it: its items by RF path key, the packed
// path key the band-path collection computes for it, and the indexes of its
// associated Rx and Tx paths.

#include <cstdint>
#include <map>

#include "base/IDataSet.h"
#include "base/ParamKey.h"

struct BandPathRecord {
    std::map<ParamKey, CParameter, ParamKeyLess> items;
    uint32_t pathKey = 0;
    int32_t associatedRxIndex = -1;
    int32_t associatedTxIndex = -1;
};
