/*
 * Joins each kRasterisers row to the closed form found by its id, building the list on first use.
 */
#include "support/checked_rasterisers.h"
#include <stdexcept>
#include <string>

const std::vector<Rasteriser>& rasterisers() {
    static const std::vector<Rasteriser> all = [] {
        std::vector<Rasteriser> rows;
        for (const RasteriserRow& row : kRasterisers) {
            const reference::ClosedForm form = reference::closedFormOf(row.id);
            if (!form)
                throw std::logic_error(std::string("rasteriser ") + row.id +
                                       " has no closed form in reference_lines.cpp");
            // Rasteriser keeps a reference to row, valid since kRasterisers has static storage.
            rows.push_back({row, form});
        }
        return rows;
    }();
    return all;
}
