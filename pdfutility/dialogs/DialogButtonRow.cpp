/*
 * Builds the closing button row for a dialog and hands back the layout together with both buttons.
 */
#include "pdfutility/dialogs/DialogButtonRow.h"

#include "pdfutility/PdfUtilityFramework.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace dialogbuttonrow {

Buttons make(QWidget* window, const QString& defaultTitle)
{
    Buttons buttons;
    buttons.row = new QHBoxLayout;
    // The stretch has to come first: it takes up the spare width and so pushes the buttons to the
    // right.
    buttons.row->addStretch();
    buttons.cancel = new QPushButton(pdfutilityframework::localizedString("IDS_CANCEL"), window);
    buttons.defaultButton = new QPushButton(defaultTitle, window);
    buttons.defaultButton->setDefault(true);
    buttons.row->addWidget(buttons.cancel);
    buttons.row->addWidget(buttons.defaultButton);
    return buttons;
}

} // namespace dialogbuttonrow
