#pragma once
// The RF port a tester manager routes to: the bidirectional connector, the
// output-only connector, or none chosen yet.
enum RF_PORT_ENUM : int {
    RF_PORT_MAIN = 0,
    RF_PORT_AUX = 1,
    RF_PORT_NONE = 2,
};
