// What the print add-ons read of their open project's theme.
#pragma once

#include <QString>

class EditDataManagerBase;

namespace PrintAddOnTheme {

// The "subCategory" of the theme's "type"; empty without a theme.
QString subCategory(const EditDataManagerBase& data);

} // namespace PrintAddOnTheme
