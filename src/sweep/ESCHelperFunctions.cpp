#include "sweep/ESCHelperFunctions.h"

std::string ESC_SweepTypeName(int32_t sweepType)
{
    for (const CodeText& row : kESCSweepTypeNames)
        if (row.code == sweepType)
            return row.text;
    return std::string();
}

std::string ESC_SegmentErrorText(uint64_t errorWord)
{
    for (int bit = 0; bit <= 30; ++bit)
        if ((errorWord >> bit) & 1u)
            for (const CodeText& row : kESCSegmentErrorTexts)
                if (row.code == bit)
                    return row.text;
    return "UNKNOWN ERROR CODE";
}
