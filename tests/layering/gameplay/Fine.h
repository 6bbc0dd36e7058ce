#pragma once
// The gameplay may use the results screen and the state.
#include "results/ReachesUp.h"
#include "state/UsesSdl.h"
