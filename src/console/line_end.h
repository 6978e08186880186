#pragma once

namespace kelvor {

// Whether printing or writing ends the line after the item.
enum class LineEnd { No, Yes };

}  // namespace kelvor
