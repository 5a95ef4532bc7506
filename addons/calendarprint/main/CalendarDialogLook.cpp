/*
 * Builds the shared parts of the calendar's dialogs from Qt widgets. A caller takes the dialog and
 * its background view from makeDialog, puts its fields on the view and adds the closing buttons,
 * whose clicks end the controller's modal run. Colours are read once, when a dialog or style is
 * made.
 */
#include "addons/calendarprint/main/CalendarDialogLook.h"

#include "addons/calendarprint/main/CalendarPrintTexts.h"

#include "common/ui/GXSettingDialogView.h"
#include "common/ui/ModalWindowController.h"
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXFontColors.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The caller owns the dialog; the view is its child, so the pointer handed out through background
// dies with it.
std::unique_ptr<QDialog> CalendarDialogLook::makeDialog(const QString& title, QWidget** background)
{
    auto dialog = std::make_unique<QDialog>();
    dialog->setWindowTitle(title);
    auto* view = new GXSettingDialogView(dialog.get());
    auto* outer = new QVBoxLayout(dialog.get());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(view);
    QPalette palette = view->palette();
    palette.setColor(QPalette::WindowText, GXFontColors::normalColor());
    palette.setColor(QPalette::Text, GXFontColors::normalColor());
    palette.setColor(QPalette::Base, GXBasicWindowColors::baseColor());
    view->setPalette(palette);
    *background = view;
    return dialog;
}

QString CalendarDialogLook::fieldStyle(const QString& widgetClass)
{
    // name() gives "#rrggbb", so any alpha in these colours is lost.
    return QStringLiteral("%1 { background: %2; color: %3; border: 1px solid %4; padding: 1px 4px; }")
        .arg(widgetClass, GXBasicWindowColors::areaBackgroundColor().name(), GXFontColors::normalColor().name(),
             GXBasicWindowColors::lineSeparatorColor().name());
}

void CalendarDialogLook::addClosingButtons(QBoxLayout* layout, QWidget* background, ModalWindowController* controller)
{
    auto* closing = new QHBoxLayout;
    auto* cancel = new QPushButton(CalendarPrintTexts::text(QStringLiteral("SettingDialog_Cancel")), background);
    auto* ok = new QPushButton(CalendarPrintTexts::text(QStringLiteral("SettingDialog_OK")), background);
    ok->setDefault(true);
    closing->addStretch();
    closing->addWidget(cancel);
    closing->addWidget(ok);
    layout->addLayout(closing);
    // The background is the connection's context, so the connection ends with it; the controller
    // is held as a plain pointer and must outlive the clicks.
    QObject::connect(ok, &QPushButton::clicked, background, [controller] { controller->stopModalWithCode(1); });
    QObject::connect(cancel, &QPushButton::clicked, background, [controller] { controller->stopModalWithCode(0); });
}
