// Writing picture files without losing the one there: the bytes go to a new file beside the
// target (created exclusively, never through a link) and are renamed over it only when
// complete, so a failure at any step leaves the old file as it was.
#pragma once

#include <QByteArray>
#include <QString>

namespace imagefilewriter {

// As `mode`: the mode of the file being replaced is kept, and a new file is private (0600).
constexpr int kKeepMode = -1;
// As `mode`: the mode of the file being replaced is kept, and a new file gets what the user's
// umask leaves of 0666, as any program's new files do: for pictures the user saves into
// folders of their own. 0600 when the umask cannot be read.
constexpr int kUserFileMode = -2;

// `mode`: a mode, or one of the two above. Answers false with the errno in `error`.
bool replace(const QString& path, const QByteArray& data, int mode = kKeepMode, int* error = nullptr);

} // namespace imagefilewriter
