#include "addons/pdfedit/PDFEditBottomViewController.h"

#include "addons/pdfedit/PDFEditBundle.h"
#include "addons/pdfedit/PDFEditViewController.h"

#include "controls/appearance/GXPartsImage.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/hud/GXHUDButton.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

GXHUDButton* actionButton(QWidget* parent, const char* name, const char* image, const char* toolTip)
{
    auto* button = new GXHUDButton(parent);
    PDFEditBundle::prepareButton(button, name, QLatin1String(image), toolTip, QSize(36, 32));
    button->setFixedSize(QSize(36, 32));
    return button;
}

QPushButton* textButton(QWidget* parent, const char* name, const char* title)
{
    auto* button = new QPushButton(PDFEditBundle::localizedString(QLatin1String(title)), parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

PDFEditBottomViewController::PDFEditBottomViewController(PDFEditViewController* controller)
    : m_controller(controller)
{
    setObjectName(QStringLiteral("PDFEditBottomView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(58, 58, 58));
    setPalette(palette);
    m_addPageButton = actionButton(this, "addPageButton", "ActionButton_AddPage", "PDFEdit_AddPage");
    m_removePageButton = actionButton(this, "removePageButton", "ActionButton_DeletePage", "PDFEdit_RemovePage");
    m_moveFirstButton = actionButton(this, "moveFirstButton", "ActionButton_PDFEditPage_MoveHead", "PDFEdit_MoveHead");
    m_moveLeftButton = actionButton(this, "moveLeftButton", "ActionButton_PDFEditPage_MoveBack", "PDFEdit_MoveBack");
    m_moveRightButton = actionButton(this, "moveRightButton", "ActionButton_PDFEditPage_MoveForward", "PDFEdit_MoveForward");
    m_moveLastButton = actionButton(this, "moveLastButton", "ActionButton_PDFEditPage_MoveTail", "PDFEdit_MoveTail");
    m_rotateRightButton = actionButton(this, "rotateRightButton", "ActionButton_Rotation", "PDFEdit_Rotate");
    m_undoButton = actionButton(this, "undoButton", "ActionButton_Undo", "PDFEdit_Undo");
    m_resetButton = textButton(this, "resetButton", "PDFEdit_Reset");
    m_saveSelectedPagesButton = textButton(this, "saveSelectedPagesButton", "PDFEdit_SaveSelected");
    m_saveAllPagesButton = textButton(this, "saveAllPagesButton", "PDFEdit_SaveAll");
    m_exitButton = textButton(this, "exitButton", "PDFEdit_Exit");
    m_undoButton->setEnabled(false);
    m_resetButton->setEnabled(false);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(4);
    for (GXHUDButton* button : { m_addPageButton, m_removePageButton })
        row->addWidget(button);
    row->addSpacing(12);
    for (GXHUDButton* button : { m_moveFirstButton, m_moveLeftButton, m_moveRightButton, m_moveLastButton })
        row->addWidget(button);
    row->addSpacing(12);
    row->addWidget(m_rotateRightButton);
    row->addWidget(m_undoButton);
    row->addSpacing(12);
    row->addWidget(m_resetButton);
    row->addStretch(1);
    row->addWidget(m_saveSelectedPagesButton);
    row->addWidget(m_saveAllPagesButton);
    row->addSpacing(12);
    row->addWidget(m_exitButton);

    PDFEditViewController* c = controller;
    connect(m_addPageButton, &QAbstractButton::clicked, this, [c] { c->addPage(std::nullopt, false); });
    connect(m_removePageButton, &QAbstractButton::clicked, this, [c] { c->removePage(); });
    connect(m_moveFirstButton, &QAbstractButton::clicked, this, [c] { c->moveFirst(); });
    connect(m_moveLeftButton, &QAbstractButton::clicked, this, [c] { c->moveLeft(); });
    connect(m_moveRightButton, &QAbstractButton::clicked, this, [c] { c->moveRight(); });
    connect(m_moveLastButton, &QAbstractButton::clicked, this, [c] { c->moveLast(); });
    connect(m_rotateRightButton, &QAbstractButton::clicked, this, [c] { c->rotateRight(); });
    connect(m_undoButton, &QAbstractButton::clicked, this, [c] { c->undo(); });
    connect(m_resetButton, &QAbstractButton::clicked, this, [c] { c->reset(); });
    connect(m_saveSelectedPagesButton, &QAbstractButton::clicked, this, [c] { c->saveSelectedPages(); });
    connect(m_saveAllPagesButton, &QAbstractButton::clicked, this, [c] { c->saveAllPages(); });
    connect(m_exitButton, &QAbstractButton::clicked, this, [c] { c->close(); });
}

void PDFEditBottomViewController::updateControls(GXCollectionView* list)
{
    const qint32 n = list ? list->count() : 0;
    const GXIndexSet selected = list ? list->layoutManager()->selectedIndexes() : GXIndexSet();
    if (n > 0) {
        m_rotateRightButton->setEnabled(!selected.empty());
        m_removePageButton->setEnabled(!selected.empty());
        m_saveSelectedPagesButton->setEnabled(true);
        m_saveAllPagesButton->setEnabled(true);
    } else {
        m_rotateRightButton->setEnabled(false);
        m_removePageButton->setEnabled(false);
    }
    const bool any = !selected.empty() && n > 0;
    const bool atHead = any && selected.count(0);
    const bool atTail = any && selected.count(n - 1);
    m_moveFirstButton->setEnabled(any && !atHead);
    m_moveLeftButton->setEnabled(any && !atHead);
    m_moveRightButton->setEnabled(any && !atTail);
    m_moveLastButton->setEnabled(any && !atTail);
}
