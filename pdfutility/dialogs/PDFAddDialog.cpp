#include "pdfutility/dialogs/PDFAddDialog.h"

#include "pdfutility/PdfUtilityFramework.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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
    message->setMinimumWidth(300);
    row->addWidget(message, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(pdfutilityframework::localizedString(QStringLiteral("IDS_CANCEL")), this);
    m_add = new QPushButton(pdfutilityframework::localizedString(QStringLiteral("IDS_ADD_DIALOG_ADD")), this);
    m_add->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_add);
    layout->addLayout(buttons);
}
