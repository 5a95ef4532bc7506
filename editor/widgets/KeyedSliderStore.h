// A slider moved by the keys (arrows, Page Up and Down, Home and End) is stored as a drag of it
// is at its release: once, after the keys rest, instead of at every step.
#pragma once

#include <functional>

class QAbstractSlider;

namespace KeyedSliderStore {

constexpr int kRestMs = 400;

// `store` runs once the keys that moved `slider` have rested for kRestMs.
void attach(QAbstractSlider* slider, std::function<void()> store);

} // namespace KeyedSliderStore
