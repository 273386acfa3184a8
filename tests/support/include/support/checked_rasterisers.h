#pragma once
// Each rasteriser of rasterisers.h beside its closed form on the unbounded canvas, for the
// clipping tests and the fuzz target.
#include "lines/rasterisers.h"
#include "support/reference_lines.h"
#include <vector>

struct Rasteriser {
    const RasteriserRow& row;
    // What row.draw draws on the unbounded canvas, cropped.
    reference::ClosedForm reference;
};

// Every row of kRasterisers; throws std::logic_error naming a row that has no closed form.
const std::vector<Rasteriser>& rasterisers();
