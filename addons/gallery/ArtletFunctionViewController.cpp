/*
 * Turns two buttons into the same tagged commands that the gallery's menu uses, so opening and
 * copying have one code path in the main view. Clicks go out through the view controller;
 * selection changes come back through itemDidSelectionChange.
 */
#include "addons/gallery/ArtletFunctionViewController.h"

#include "addons/gallery/ArtletBundle.h"
#include "addons/gallery/ArtletMainViewController.h"
#include "addons/gallery/ArtletViewController.h"

#include <QHBoxLayout>
#include <QPushButton>

ArtletFunctionViewController::ArtletFunctionViewController(ArtletViewController* controller)
    : m_controller(controller)
{
    setObjectName(QStringLiteral("ArtletFunctionView"));
    m_editButton = new QPushButton(ArtletBundle::localizedString(QStringLiteral("Artlet_Edit")), this);
    m_editButton->setObjectName(QStringLiteral("editButton"));
    m_duplicateAndEditButton = new QPushButton(ArtletBundle::localizedString(QStringLiteral("Artlet_CopyEdit")), this);
    m_duplicateAndEditButton->setObjectName(QStringLiteral("duplicateAndEditButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->addStretch(1);
    row->addWidget(m_editButton);
    row->addWidget(m_duplicateAndEditButton);
    connect(m_editButton, &QPushButton::clicked, this,
            [this] { m_controller->menuItemActionWithTag(ArtletMainViewController::kTagOpen); });
    connect(m_duplicateAndEditButton, &QPushButton::clicked, this,
            [this] { m_controller->menuItemActionWithTag(ArtletMainViewController::kTagDuplicateAndEdit); });
    // Starts with an empty selection so that both buttons are disabled until a selection is
    // reported.
    itemDidSelectionChange({});
}

void ArtletFunctionViewController::itemDidSelectionChange(const std::vector<std::shared_ptr<ArtletMainViewItemInfo>>& items)
{
    // Several selected projects also enable the buttons; the command itself then shows the warning
    // instead of opening one.
    m_editButton->setEnabled(!items.empty());
    m_duplicateAndEditButton->setEnabled(!items.empty());
}
