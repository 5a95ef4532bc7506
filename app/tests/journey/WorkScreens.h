// The way into a print work's edit screen that journeys of several screens take.
#pragma once

#include <QString>

namespace journey {

class Session;

// The collage's edit screen from the photos of a folder: the main window on the folder, all
// of its photos chosen in the grid, then Print Works, Collage; back once the material list
// holds every photo.
void openCollageFromFolder(Session& app, const QString& folder);

} // namespace journey
