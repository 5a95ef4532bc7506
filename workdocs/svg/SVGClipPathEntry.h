// One outline of a clip path as the element-data walk reports it: the path, in the
// coordinates of the element the walk started at, and its rule (0 nonzero, 1 even-odd).
// The walk gives one list of these per clip path met, the outermost first.
#pragma once

#include "workdocs/foundation/PathContainer.h"

#include <vector>

struct SVGClipPathEntry {
    PathContainer clipPath;
    int rule = 0;
};

using SVGClipPathList = std::vector<std::vector<SVGClipPathEntry>>;
