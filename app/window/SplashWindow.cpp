/*
 * Paints a fixed-size, frameless start-up window by hand: background and border, then the logo if
 * there is one, the title under it and the starting text at the bottom.
 */
#include "app/window/SplashWindow.h"

#include "app/common/HostBundle.h"
#include "common/ui/InterfaceFont.h"

#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXFontColors.h"

#include <QPainter>

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setFixedSize(kWidth, kHeight);
    setWindowTitle(HostBundle::text("DiraVude_00184"));
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), GXBasicWindowColors::baseColor());
    painter.setPen(GXBasicWindowColors::lineSeparatorColor());
    // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's size, so
    // without the -1 they would fall outside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QImage logo = HostBundle::image(QStringLiteral("Splash_Logo"));
    QRect textArea = rect().adjusted(20, 20, -20, -20);
    if (!logo.isNull()) {
        const QRect logoRect(QPoint((width() - logo.width()) / 2, 36), logo.size());
        painter.drawImage(logoRect, logo);
        // The title moves below the logo: one 100 high spans 36 to 135, so the text starts at 147.
        // Without a logo it starts at 20.
        textArea.setTop(logoRect.bottom() + 12);
    }
    QFont title = interfaceFont(32);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(GXFontColors::selectColor());
    painter.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop, HostBundle::text("DiraVude_00184"));
    painter.setFont(interfaceFont(13));
    painter.setPen(GXFontColors::normalColor());
    // Measured from the whole window again, so the logo's height does not move this line.
    painter.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignHCenter | Qt::AlignBottom, HostBundle::text("Splash_Starting"));
}
