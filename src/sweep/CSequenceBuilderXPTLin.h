#pragma once
// Tx calibration builder run by the builder formation; its activities are
// not available in this build yet (see CSequenceBuilderNotAvailable).
#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderXPTLin : public CSequenceBuilderNotAvailable {
public:
    CSequenceBuilderXPTLin() : CSequenceBuilderNotAvailable("CSequenceBuilderXPTLin") {}
};
