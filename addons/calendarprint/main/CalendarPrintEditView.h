// The view the host shows for a calendar project. Launch options serve the scanning
// program's return and the proposal add-on's show case ("QDK_DispWorkWSCalendar" with a -d
// file naming a proposed work); a new project takes the liaison's theme (or the add-on's
// first) and photos. The edit screen's file menu offers the calendar settings.
#pragma once

#include "editor/view/ThemeProjectEditView.h"

#include <QString>
#include <QStringList>

class CalendarPrintEditView : public ThemeProjectEditView {
public:
    static inline const QString kScanKeyword = QStringLiteral("ZUL_WorkShop_CalendarPrint:");
    static inline const QString kShowCaseKeyword = QStringLiteral("QDK_DispWorkWSCalendar");

    StatusCode createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu) override;
    StatusCode setExecParameters(const QString& launchOptions) override;
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override;
    std::shared_ptr<GXPartsImage> partsImageOfWorkshopIcon() override;

    // The folder the show case may name: proposed works live in this add-on's work folder.
    QString showCaseRoot() const;
};
