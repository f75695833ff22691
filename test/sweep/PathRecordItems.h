#pragma once
// Items of RF path records for the sweep tests.
#include "base/CGenericData.h"
#include "keys/rfpath/BandPathRecord.h"

template <class T>
void PutPathItem(BandPathRecord& r, const ParamKey& key, T value)
{
    r.items[key] = CParameter(new CGenericData<T>(value));
}
