// SPDX-License-Identifier: MIT
#pragma once

#include "engine/test_seam.h"

namespace tessary::scan {

class ScanHost;

// The scanner's test seams (engine/test_seam.h); the program sets none.

// At every yield point of a search, once the host has counted it.
extern engine::TestSeam<void(ScanHost &host)> atScanYield;

} // namespace tessary::scan
