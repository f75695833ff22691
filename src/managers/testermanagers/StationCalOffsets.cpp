#include "managers/testermanagers/StationCalOffsets.h"

#include "base/CApplicationException.h"
#include "managers/testermanagers/TesterPortCodes.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace StationCalOffsets {

void LoadReceiveOffsets(ICalibrationManager& calibration, int32_t firstPort, int32_t secondPort, LossTable& first,
                        LossTable& second)
{
    calibration.GetCalOffsets(TesterPortCodes::ReceiveCalPath(firstPort), first);
    calibration.GetCalOffsets(TesterPortCodes::ReceiveCalPath(secondPort), second);
    if (first.empty() && second.empty())
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "Failed to obtain station cal offsets for call box path.  Please ensure the set "
                                    "cal config test node was run.",
                                    "", -1, "");
    if (first.empty())
        first = second;
    else if (second.empty())
        second = first;
}

} // namespace StationCalOffsets
