#include "rzc/ResultNumerics.h"

#include <iterator>

double TxBandwidthTypeToMHz(int32_t bandwidthType)
{
    switch (bandwidthType) {
    case 0: return 1.4;
    case 1: return 3.0;
    case 2: return 5.0;
    case 4: return 15.0;
    case 5: return 20.0;
    case 7:
    case 128: return 40.0;
    case 9: return 60.0;
    default: return 10.0;
    }
}

namespace detail_ResultNumerics {

// Steps shared by both look-ups; true when they settled the value.
bool ClampedValue(const std::map<double, int>& table, double x, int& out)
{
    if (table.empty()) {
        out = 999;
        return true;
    }
    if (!(table.begin()->first < x)) {
        out = table.begin()->second;
        return true;
    }
    if (!(table.rbegin()->first > x)) {
        out = table.rbegin()->second;
        return true;
    }
    return false;
}

} // namespace detail_ResultNumerics

void InterpolateTableValue(const std::map<double, int>& table, double x, int& out)
{
    if (detail_ResultNumerics::ClampedValue(table, x, out))
        return;
    const auto b = table.upper_bound(x);  // first key above x; not the first entry here
    const auto a = std::prev(b);
    const double value = (static_cast<double>(b->second) - a->second) * (x - a->first) / (b->first - a->first) + a->second;
    out = static_cast<int>(value);
}

void StepTableValue(const std::map<double, int>& table, double x, int& out)
{
    if (detail_ResultNumerics::ClampedValue(table, x, out))
        return;
    out = table.lower_bound(x)->second;
}

void AppendDataSetReferences(RefPtr<IDataSet> dataSet, const DataSetReferenceList& references)
{
    for (int32_t id : references.ids)
        dataSet->AddReferencedLogId(id);
}
