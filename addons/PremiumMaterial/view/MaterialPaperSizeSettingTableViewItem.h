// One row of the paper-size window: the localised name shown and the id handed back.
#pragma once

#include <QString>

struct MaterialPaperSizeSettingTableViewItem {
    QString displayName = QStringLiteral("");
    QString paperSizeId = QStringLiteral("");
};
