// The text labels of the printer-settings tree: the HUD font, light grey on the tree's dark
// background, dimmed when their row is not usable.
#pragma once

#include "common/ui/InterfaceFont.h"

#include <QLabel>

inline QLabel* printerSettingTreeLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(interfaceFont(11));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(200, 200, 200));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(100, 100, 100));
    label->setPalette(pal);
    return label;
}
