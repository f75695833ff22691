#pragma once
// A vector of numbers with a name: the columns of the data manager and the
// value lists handed to the NV store.
#include <string>
#include <vector>

template <typename T>
struct TRUX_NamedVector {
    std::string name;
    std::vector<T> values;
};

using TRUX_NamedIntVector = TRUX_NamedVector<long long>;
using TRUX_NamedDoubleVector = TRUX_NamedVector<double>;
using TRUX_NamedFloatVector = TRUX_NamedVector<float>;
