#pragma once
// The tester initialisation record that the initialisation nodes hand to
// their algorithms and publish for every later clean-cal node, and the
// process-wide technology of the last initialisation.
#include <compare>
#include <cstdint>

struct CRFCal_Init_Params {
    int32_t Technology = 0;
    int32_t FTM_Command_Prefix = 0;
    bool Enter_RF_Cal_State = false;
    int32_t Force_Technology = 0;
    int32_t Do_Not_Init_Test_Equipment = 0;

    auto operator<=>(const CRFCal_Init_Params&) const = default;
};

// The V3 record: the same five fields in the same order, so that readers of
// the shared data-set key may read it as the V2 form.
struct CRFCal_Init_V3_Params : CRFCal_Init_Params {
    auto operator<=>(const CRFCal_Init_V3_Params&) const = default;
};

// -1 until an initialisation ran; kept for the life of the process.
extern int32_t InitializedTechnology;
