#include "phonelib/caldata/LineData.h"

#include <cmath>
#include <iterator>

#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_LineData {

constexpr float kLowestFloat = -3.4028235e38f;

double RoundHalfAway(double v)
{
    return std::round(v);
}
int32_t ToInt(double v)
{
    return static_cast<int32_t>(v);
}

template <typename K, typename V, typename Finish>
void BuildLine(const std::map<K, V>& source, std::map<K, V>& destination, Finish finish)
{
    if (source.empty())
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::buildLineDataReal -- Source Data is empty");
    if (source.size() < 2)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::buildLineDataReal -- Source Data has one point only");
    const auto x = [](auto it) { return static_cast<double>(it->first); };
    const auto y = [](auto it) { return static_cast<double>(it->second); };
    const auto first = source.begin();
    const auto second = std::next(first);
    const auto last = std::prev(source.end());
    const auto beforeLast = std::prev(last);
    const double lowSlope = (y(first) - y(second)) / (x(first) - x(second));
    const double lowIntercept = y(first) - x(first) * lowSlope;
    const double highSlope = (y(last) - y(beforeLast)) / (x(last) - x(beforeLast));
    const double highIntercept = y(last) - x(last) * highSlope;
    auto walk = source.begin();
    for (auto& entry : destination) {
        const double key = static_cast<double>(entry.first);
        double value;
        if (key < x(first)) {
            value = lowIntercept + lowSlope * key;
        } else if (key > x(last)) {
            value = highIntercept + highSlope * key;
        } else {
            while (walk != last && x(walk) < key)
                ++walk;
            // The segment ending at the found point; the first point uses
            // the first segment.
            auto a = walk == first ? second : walk;
            auto b = std::prev(a);
            const double s = (y(b) - y(a)) / (x(b) - x(a));
            value = y(b) - x(b) * s + s * key;
        }
        entry.second = finish(value);
    }
}

} // namespace detail_LineData

void TRUX_CalDataManager::buildLineDataReal(const std::map<double, int32_t>& source,
                                            std::map<double, int32_t>& destination, int32_t minimum, int32_t maximum)
{
    detail_LineData::BuildLine(source, destination, [&](double v) {
        double r = detail_LineData::RoundHalfAway(v);
        if (r < minimum)
            r = minimum;
        if (r > maximum)
            r = maximum;
        return detail_LineData::ToInt(r);
    });
}

void TRUX_CalDataManager::buildLineDataReal(const std::map<int32_t, double>& source,
                                            std::map<int32_t, double>& destination, int32_t minimum, int32_t maximum)
{
    detail_LineData::BuildLine(source, destination, [&](double v) {
        if (v < minimum)
            v = minimum;
        if (v > maximum)
            v = maximum;
        return v;
    });
}

float InterpolateFloatCurve(const float* xs, const float* ys, int count, float x)
{
    if (count <= 0)
        return 0.0f;
    if (count == 1)
        return ys[0];
    int i = 1;
    while (i <= count - 2 && !(x < xs[i]))
        ++i;
    if (i > count - 2)
        i = count - 1;
    const float x0 = xs[i - 1];
    const float x1 = xs[i];
    if (x1 == x0)
        return ys[i - 1];
    return ys[i - 1] + (ys[i] - ys[i - 1]) / (x1 - x0) * (x - x0);
}

float MaxFloat(const float* values, int count)
{
    float best = detail_LineData::kLowestFloat;
    for (int i = 0; i < count; ++i)
        if (values[i] > best)
            best = values[i];
    return best;
}

float ValueAtMaxFloat(const float* keys, const float* values, int count)
{
    float best = detail_LineData::kLowestFloat;
    float value = 0.0f;
    for (int i = 0; i < count; ++i)
        if (keys[i] > best) {
            best = keys[i];
            value = values[i];
        }
    return value;
}
