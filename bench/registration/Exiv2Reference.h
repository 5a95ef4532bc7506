// The reference reader: exiv2 reading the same metadata detail registration stores (shooting
// dates, user comment, IPTC keywords, pixel size) from each file.
#pragma once

#include <QStringList>

namespace exiv2reference {

// Reads every file; answers how many gave a shooting date.
int readAll(const QStringList& paths);

} // namespace exiv2reference
