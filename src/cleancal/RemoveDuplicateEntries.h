#pragma once
// Removes repeated values from a list in place: the first occurrence of
// each value stays where it is, the order of the others is kept.
#include <algorithm>
#include <vector>

template <class T>
void RemoveDuplicateEntries(std::vector<T>& values) {
    std::vector<T> kept;
    kept.reserve(values.size());
    for (const T& v : values)
        if (std::find(kept.begin(), kept.end(), v) == kept.end()) kept.push_back(v);
    values.swap(kept);
}
