// Writing picture files without losing the one there: the bytes go to a new file beside the
// target (created exclusively, never through a link) and are renamed over it only when
// complete, so a failure at any step leaves the old file as it was.
#pragma once

#include <QByteArray>
#include <QString>

namespace imagefilewriter {

// `mode` -1 keeps the mode of the file being replaced (0600 for a new file). Answers false
// with the errno in `error`.
bool replace(const QString& path, const QByteArray& data, int mode = -1, int* error = nullptr);

} // namespace imagefilewriter
