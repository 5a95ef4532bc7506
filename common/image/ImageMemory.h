// Memory checks before large pixel buffers are made: every buffer of the image utilities is
// probed first, and none may exceed one cap, however much the machine would hand out.
#pragma once

#include <QtGlobal>

namespace imagememory {

inline constexpr qint64 kMaxBufferBytes = qint64(1) << 30;

// True when `bytes` (more than 0, at most the cap) can be allocated at this moment.
bool probe(qint64 bytes);

} // namespace imagememory
