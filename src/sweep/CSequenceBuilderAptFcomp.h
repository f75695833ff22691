#pragma once
// Tx calibration builder run by the builder formation; its activities are
// not available in this build yet (see CSequenceBuilderNotAvailable).
#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderAptFcomp : public CSequenceBuilderNotAvailable {
public:
    CSequenceBuilderAptFcomp() : CSequenceBuilderNotAvailable("CSequenceBuilderAptFcomp") {}
};
