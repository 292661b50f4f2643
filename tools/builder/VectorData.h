// Vector sprite data as the runtime reads it (format version 8): in a SPRT
// entry after the page entries, or whole as a ".zvs" file.
#pragma once

#include <cstdint>
#include <vector>

#include "builder/GameDescription.h"

// The data alone (the ".zvs" form). Bitmaps and gradients name entries by
// their index in `entries`; nothing is resolved here.
std::vector<uint8_t> VectorData_Encode(const VectorDesc& vector);
