#pragma once
// The one place that decides which agent class serves an ESC sweep type: by
// the type, the tester's capabilities and the options of sweep-parameter
// entry 0. A type without an agent yields an empty pointer (the ESC
// measurement handler then runs the sweep itself).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sweep/agents/CESCSweepAgentInterface.h"

// Makes the agent for the sweep type as a shared object, stores the test
// node in it and writes "<type name> is handled by <agent name>" (or
// "Measurement Handler") to the debug stream. Exceptions of the
// measurement-manager factory pass through.
std::shared_ptr<CESCSweepAgentInterface>& CreateESCSweepAgent(std::shared_ptr<CESCSweepAgentInterface>& out,
                                                              uint32_t sweepType, CESC* test, CESCParams* params);

// The class name of the agent that serves the sweep type; empty when the
// type has none. Reads the tester's capabilities only for the types whose
// choice depends on them, and the options of sweep-parameter entry 0.
std::string ESCSweepAgentClassFor(uint32_t sweepType, CESCParams* params);

// The creators of the agent classes built so far, by class name. A class
// the factory chooses but that has no creator yields no agent (said on the
// debug stream). Registering a name again replaces its creator; an empty
// creator removes it. Answers the creator it replaced.
using ESCSweepAgentCreator = std::function<std::shared_ptr<CESCSweepAgentInterface>()>;
ESCSweepAgentCreator RegisterESCSweepAgentClass(const std::string& className, ESCSweepAgentCreator creator);
