#pragma once
// Small numeric helpers the result handlers share: the Tx bandwidth table,
// interpolated and stepped look-ups in a power-to-code table and copying
// data-set references.
#include <cstdint>
#include <map>
#include <vector>

#include "base/IDataSet.h"
#include "base/RefPtr.h"

// Bandwidth of a Tx bandwidth type in MHz; unknown types give 10 MHz.
double TxBandwidthTypeToMHz(int32_t bandwidthType);
// Linear interpolation of the table at x, clamped to the first and last
// values and truncated toward zero; 999 for an empty table.
void InterpolateTableValue(const std::map<double, int>& table, double x, int& out);
// The value of the first key not below x, clamped as above; 999 for an
// empty table.
void StepTableValue(const std::map<double, int>& table, double x, int& out);

// Data-set identifiers that a data set refers to.
struct DataSetReferenceList {
    std::vector<int32_t> ids;
};
// Appends every identifier of the list, in order, to the data set's
// referenced identifiers.
void AppendDataSetReferences(RefPtr<IDataSet> dataSet, const DataSetReferenceList& references);
