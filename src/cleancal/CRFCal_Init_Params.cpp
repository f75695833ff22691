#include "cleancal/CRFCal_Init_Params.h"

int32_t InitializedTechnology = -1;
