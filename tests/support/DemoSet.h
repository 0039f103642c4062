// Where the tests find the demo data set: the pristine set the build makes,
// never the run folder a player plays in (whose vd.ini remembers the player's
// account).
#pragma once
#include <string>

inline const std::string kDemoDir = std::string(VD_BINARY_DIR) + "/demo-pristine";
