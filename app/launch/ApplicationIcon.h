// The application's icon from the icon theme, for all its windows. Looking it up loads the
// theme's index (3-4 ms), so a start sets it once the main window is up, or before a window
// it opens earlier (the welcome window of a first start).
#pragma once

namespace ApplicationIcon {

// Sets the icon the first time; later calls do nothing.
void install();

} // namespace ApplicationIcon
