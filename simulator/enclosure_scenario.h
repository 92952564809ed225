// Reading what an enclosure processor reports beside its slots from its scenario object.
#pragma once

#include "model.h"
#include "scenario_node.h"

namespace vrxsim {

// The "ses" or "safte" object of an enclosure (defaults when it is absent); the enclosure's kind and
// slots are already read.
void readEnclosureUnits(const Node& enclosureNode, Device& enclosure);

}  // namespace vrxsim
