// A model object of a stack view: any shared object, known by its identity.
#pragma once

#include <memory>
#include <vector>

using GXStackObject = std::shared_ptr<void>;
using GXStackObjectList = std::vector<GXStackObject>;
