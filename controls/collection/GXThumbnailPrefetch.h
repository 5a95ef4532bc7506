// The pictures a start shows first, decoded at the thumbnail size on workers while the window
// is still being made. A grid item that loads one of them takes it, waiting for its decode
// when that is still under way, instead of decoding the file a second time; a file changed
// since it was read is decoded afresh. What nobody took goes at clear().
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace GXThumbnailPrefetch {

// On a worker: `choose` names the files (a folder's listing may take a while), then each is
// decoded with `decode` on a thread of its own; paths already under way are left alone.
void start(std::function<QStringList()> choose, std::function<QImage(const QString&)> decode);
// The picture of `path` when it was prefetched (waiting for its decode) and the file is still
// the one read; none for a path not chosen (yet).
std::optional<QImage> take(const QString& path);
// Waits for the choice and the decodes under way and drops every picture not taken. The wait is
// bounded: a decode that has not ended by then is let go when it ends.
void clear();

} // namespace GXThumbnailPrefetch
