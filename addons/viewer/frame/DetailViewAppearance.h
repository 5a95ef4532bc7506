// The look the viewers share: their dark backgrounds and the set-up of their centring views
// (HUD scrollers, no frame, a 10-point margin around the content).
#pragma once

#include <QColor>

class GXCenteringView;
class QWidget;

namespace DetailViewAppearance {

inline const QColor kViewerBackground {24, 24, 24};
inline const QColor kControlBackground {44, 44, 44};
inline const QColor kColumnBackground {36, 36, 36};
inline const QColor kLineColor {70, 70, 70};

void fillBackground(QWidget* widget, const QColor& color);
void prepareCenteringView(GXCenteringView* view, const QColor& background);

} // namespace DetailViewAppearance
