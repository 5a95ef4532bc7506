// The photo engine as the wrappers reach it: loaded at the first call instead of with the
// program (with OpenCV and the face networks it is the largest set of libraries the catalog
// would bring to every start), every call through its table.
//
// When the engine cannot be loaded the table is one of stand-ins that fail as the engine does
// when it cannot work: the setters and getters answer false, zero or null and put
// TLB_RESULT_OTHER into the record's error, QBAlloc throws TLBException of kind 11, the face
// detector is not ready (the reason is the loading problem) and no layout engine object is
// made. So every wrapper operation fails through its own error path; the problem is logged
// once.
#pragma once

#include "platform/tqv/TqvEngineFunctions.h"

#include <QString>

namespace tqvwrapper {

// The engine's table, or the stand-ins; loads the engine at the first call.
const tqv::EngineFunctions& engine();
// Empty when the engine is loaded; else why it cannot be.
QString engineProblem();

} // namespace tqvwrapper
