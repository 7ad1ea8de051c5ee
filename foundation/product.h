// Texts that name the product.
#pragma once

namespace product {

/// The application title: the caption of the main window and of every message box.
constexpr const char* kTitle = "Vyk Orvanta Plenwick v3";
/// The key below which the registry keeps the program's values.
constexpr const char* kRegistryKey = "Software\\Vyk\\Vyk Orvanta Plenwick v3\\";

}  // namespace product
