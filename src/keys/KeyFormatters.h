#pragma once
// Display formatters defined with the key dictionary.

#include "keys/NodeKeyFormatters.h"
#include "keys/RfPathFormatters.h"
