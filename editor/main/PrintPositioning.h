// The print-position information of the kinds printed on media with a printable area (disc
// labels, stickers): the picture of the layout's print position, named by the project's
// theme, and the shift allowed on each axis.
#pragma once

#include <QString>

#include <memory>

class EditDataManagerBase;
class PositioningInfo;

namespace PrintPositioning {

// The picture "template/wkx/thmb/<imageFile>" of the project with ±`limit` thousandths of a
// millimetre on both axes; none for a name that is not a plain file name (it comes from a
// theme, which can be downloaded) or a picture that cannot be read.
std::shared_ptr<PositioningInfo> fromLayoutImage(const EditDataManagerBase& data, const QString& imageFile,
                                                 double limit);
// The theme's picture name for the project's paper: of its default layout, or, with a
// `layoutFile`, of that layout; empty when the theme names none.
QString layoutImageName(const EditDataManagerBase& data, const QString& layoutFile = {});

} // namespace PrintPositioning
