// Memory checks before large pixel buffers are made: every buffer of the image utilities is
// probed first, and none may exceed one cap, however much the machine would hand out. And large
// pictures let go away from the window's thread.
#pragma once

#include <QtGlobal>

class QImage;

namespace imagememory {

inline constexpr qint64 kMaxBufferBytes = qint64(1) << 30;

// True when `bytes` (more than 0, at most the cap) can be allocated at this moment.
bool probe(qint64 bytes);

// Lets go of `image` on a worker: the last holder of a large picture gives its memory back to
// the system (pages unmapped, the heap trimmed), which takes milliseconds the main thread
// should not spend between two of the user's clicks. A null picture is let go at once.
void releaseOnWorker(QImage image);

} // namespace imagememory
