/*
 * Lays out a small message dialog in its constructor: an information icon beside a wrapping text,
 * with the shared button row below.
 */
#include "pdfutility/dialogs/PDFAddDialog.h"

#include "pdfutility/PdfUtilityFramework.h"
#include "pdfutility/dialogs/DialogButtonRow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

PDFAddDialog::PDFAddDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PDFAddDialog"));
    setWindowTitle(QStringLiteral(" "));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_iconView = new QLabel(this);
    m_iconView->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    row->addWidget(m_iconView, 0, Qt::AlignTop);
    auto* message = new QLabel(pdfutilityframework::localizedString(QStringLiteral("IDS_ADD_DIALOG_MESSAGE")), this);
    message->setWordWrap(true);
    // Wrapped text could otherwise shrink to a very narrow column.
    message->setMinimumWidth(300);
    // The stretch factor gives the message all spare width, while the icon keeps its own.
    row->addWidget(message, 1);
    layout->addLayout(row);
    const dialogbuttonrow::Buttons buttons =
        dialogbuttonrow::make(this, pdfutilityframework::localizedString("IDS_ADD_DIALOG_ADD"));
    m_cancel = buttons.cancel;
    m_add = buttons.defaultButton;
    // The row has no parent until it is added to this layout.
    layout->addLayout(buttons.row);
}
