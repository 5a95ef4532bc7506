/*
 * Lays out a row of captioned buttons, one for each project add-on that also has a matching action
 * control, and passes a click on to the view controller with the add-on's id. buildButtons() first
 * gathers the controls by id, then walks the host's id list, so that list sets the order and the
 * controls decide which ids get a button. The button-to-id map filled there is what buttonAction()
 * looks up. Whether a button is enabled is settled at build time, so a later change shows only
 * after another buildButtons().
 */
#include "addons/gallery/ArtletTopViewController.h"

#include "addons/gallery/ArtletViewController.h"
#include "common/ui/InterfaceFont.h"

#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "controls/hud/GXActionControlAttributes.h"
#include "controls/hud/GXHUDButton.h"

#include <QHBoxLayout>
#include <QLabel>

ArtletTopViewController::ArtletTopViewController(ArtletViewController* controller)
    : m_controller(controller)
{
    setObjectName(QStringLiteral("ArtletTopView"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(10, 10, 10, 10);
    m_row->setSpacing(10);
    // The stretch stays last: cells are inserted ahead of it from index 0, which keeps them packed
    // together at the start of the row.
    m_row->addStretch(1);
    buildButtons();
}

void ArtletTopViewController::buildButtons()
{
    // The parent is the cell, so deleting it takes the button and its caption along. The list and
    // the map are cleared next because they would hold dangling pointers.
    for (GXHUDButton* button : m_buttons)
        delete button->parentWidget();
    m_buttons.clear();
    m_buttonAndAddOnId.clear();
    IDiraVudeInterface* host = m_controller->diraVudeIF();
    auto* liaison = host ? host->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction")) : nullptr;
    auto* addOns = host ? host->queryInterface<IDiraVudeAddOnController>(QStringLiteral("IDiraVudeAddOnController")) : nullptr;
    // The old buttons are gone by now, so without a host or either interface the strip stays
    // empty.
    if (!liaison || !addOns)
        return;
    QList<std::shared_ptr<ActionControl>> controls;
    liaison->enumActionControl(&controls);
    QMap<QString, std::shared_ptr<ActionControl>> byAddOn;
    for (const auto& control : controls) {
        const auto attributes = GXActionControlAttributes::attributesOf(control.get());
        if (!attributes || attributes->value(QStringLiteral("ControlType")).toString() != QLatin1String("ArtletTopButton"))
            continue;
        const QString addOnId = attributes->value(QStringLiteral("AddOnId")).toString();
        // When two controls name the same add-on, the later one wins.
        if (!addOnId.isEmpty())
            byAddOn[addOnId] = control;
    }
    QStringList ids;
    addOns->getAddOnIdWithInterface(&ids, QStringLiteral("IProjectData"));
    int position = 0;
    for (const QString& id : ids) {
        const auto control = byAddOn.value(id);
        const auto attributes = GXActionControlAttributes::attributesOf(control.get());
        // A skipped add-on does not advance the position: with ids A, B, C and no attributes for
        // B, A goes to 0 and C to 1.
        if (!attributes)
            continue;
        // The icon on the key, the caption under it.
        auto* cell = new QWidget(this);
        cell->setFixedSize(75, 70);
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto* button = new GXHUDButton(cell);
        button->setObjectName(QStringLiteral("addOnButton_") + id);
        button->setFixedSize(52, 48);
        const QString caption = GXActionControlAttributes::stringOf(*attributes, "Caption");
        button->setAccessibleName(caption);
        if (const auto parts = GXActionControlAttributes::partsImageOf(*attributes))
            button->setPartsImage(parts);
        else
            button->setText(caption);
        button->setToolTip(GXActionControlAttributes::stringOf(*attributes, "ToolTip"));
        auto* label = new QLabel(caption, cell);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setStyleSheet(QStringLiteral("color: rgb(200,200,200);"));
        label->setFont(interfaceFont(10));
        column->addWidget(button, 0, Qt::AlignHCenter);
        column->addWidget(label, 1);
        bool can = false;
        // A failed query counts as a no: the button is still shown, but disabled.
        if (control->canExecute({}, &can) != kStatusOK || !can)
            button->setEnabled(false);
        // The connection ends when the button is deleted, so the captured pointer does not outlive
        // a rebuild.
        connect(button, &QAbstractButton::clicked, this, [this, button] { buttonAction(button); });
        m_row->insertWidget(position++, cell);
        m_buttons.append(button);
        m_buttonAndAddOnId.insert(button, id);
    }
}

void ArtletTopViewController::buttonAction(GXHUDButton* sender)
{
    // A sender not in the map gives an empty id, and nothing is started.
    const QString addOnId = m_buttonAndAddOnId.value(sender);
    if (!addOnId.isEmpty())
        m_controller->performMoveLiaison(addOnId);
}
