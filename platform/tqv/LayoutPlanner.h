// The layout engine's choices: which picture goes into which empty slot of a page and how
// it is cropped. In automatic selection the largest slots are served first, each with the
// picture that scores best for it (fit of the shape, faces kept, wanted persons, the slot's
// time slice, rating, sharpness and use); otherwise the slots take the pictures in the
// order of the pool, a time slice picking the first picture taken in it. Image-select ids
// 1 to 10 vary the automatic choice repeatably.
#pragma once

#include "platform/tqv/LayoutDocuments.h"

#include <vector>

namespace tqv {

// The part of the picture cut from each edge, in 1/10000 of its width (left, right) or
// height (top, bottom).
struct Crop {
    int top = 0, bottom = 0, left = 0, right = 0;
};

struct Placement {
    size_t slot = 0;
    size_t image = 0;
    Crop crop;
};

class LayoutPlanner {
public:
    // `used` marks pictures that may not be placed (already on the page); it is updated.
    static std::vector<Placement> plan(const std::vector<LayoutSlot>& slots, const std::vector<LayoutImage>& images,
                                       const LayoutOptions& options, bool automatic, int selectId, std::vector<bool>& used);
    // The crop that gives the picture the slot's shape and keeps its faces (or its centre of
    // interest) in view; no crop for a slot of unknown shape.
    static Crop cropFor(const LayoutImage& image, const LayoutSlot& slot);
    // Score of a picture for a slot; larger is better.
    static double score(const LayoutImage& image, const LayoutSlot& slot, const LayoutOptions& options, int selectId);
    // Whether the picture was taken in one of the slot's time slices; nothing when the slot
    // has none that the layout information can place in time.
    static std::optional<bool> inTimeslice(const LayoutImage& image, const LayoutSlot& slot, const LayoutOptions& options);
};

} // namespace tqv
