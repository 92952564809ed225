// Reading a controller of a scenario: identity, channels, hardware, settings, alarm, battery.
#pragma once

#include "model.h"
#include "scenario_node.h"

namespace vrxsim {

Controller readController(const Node& node, TagRegistry& tags);

}  // namespace vrxsim
