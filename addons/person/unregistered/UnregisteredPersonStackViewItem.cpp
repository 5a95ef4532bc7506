/*
 * Builds the title bar and face grid of one cluster and passes what the user does there to the
 * screen by person id. newItem makes a further item from the prototype, loadNib creates the
 * widgets and wires their callbacks, and updateTitle fills them from the info object that group()
 * returns. The screen and the title's widgets are held by QPointer, so the callbacks and
 * updateTitle test them before use.
 */
#include "addons/person/unregistered/UnregisteredPersonStackViewItem.h"

#include "addons/person/support/PersonBundle.h"
#include "addons/person/support/PersonNameField.h"
#include "addons/person/unregistered/UnregisteredPersonStackViewItemInfo.h"
#include "addons/person/unregistered/UnregisteredPersonViewController.h"

#include "controls/collection/GXCollectionView.h"

#include <QLabel>

UnregisteredPersonStackViewItem::UnregisteredPersonStackViewItem(UnregisteredPersonViewController* screen,
                                                                 const QSize& nibSize)
    : GXTitleThumbnailViewItem(nibSize)
    , m_screen(screen)
{
}

std::unique_ptr<GXTitleThumbnailViewItem> UnregisteredPersonStackViewItem::newItem() const
{
    return std::make_unique<UnregisteredPersonStackViewItem>(m_screen, prototypeSize());
}

void UnregisteredPersonStackViewItem::loadNib(QWidget* view)
{
    const QSize size = view->size();
    auto* title = new QWidget(view);
    title->setGeometry(10, 0, size.width() - 20, kTitleHeight);
    m_icon = new UnregisteredPersonPrimaryFaceButton(title);
    m_icon->setGeometry(0, 7, 20, 20);
    // The id is looked up at the moment of the press or drag and not captured here, so the
    // callbacks follow whichever cluster the item then holds. Without one a press does nothing and
    // a drag is refused.
    const auto personId = [this]() -> std::optional<qint64> {
        auto info = std::dynamic_pointer_cast<UnregisteredPersonStackViewItemInfo>(group());
        return info ? std::optional<qint64>(info->personId()) : std::nullopt;
    };
    m_icon->setOnPressed([this, personId] {
        if (m_screen && personId())
            m_screen->selectCluster(*personId());
    });
    m_icon->setDragImage([this, personId] {
        return m_screen && personId() ? m_screen->clusterDragImage(*personId()) : QImage();
    });
    m_icon->setOnWillDrag([this, personId](QMimeData* data) {
        return m_screen && personId() && m_screen->writeClusterDrag(*personId(), data);
    });
    m_nameField = new PersonNameField(title);
    m_nameField->setObjectName(QStringLiteral("oStackNameField"));
    m_nameField->setAccessibleName(PersonBundle::localizedString("Person_00038"));
    m_nameField->setGeometry(28, 5, 220, 24);
    m_nameField->setPlaceholderText(PersonBundle::localizedString("Person_00038"));
    // A limit of 0, which the screen returns when it has no resources, leaves the field's own
    // limit in place.
    if (m_screen && m_screen->nameMaxLength() > 0)
        m_nameField->setMaxLength(m_screen->nameMaxLength());
    m_nameField->setOnNamed([this](const QString& text, std::optional<qint64> picked) {
        auto info = std::dynamic_pointer_cast<UnregisteredPersonStackViewItemInfo>(group());
        if (m_screen && info)
            m_screen->nameStack(info->personId(), text, picked);
    });
    m_count = new QLabel(title);
    m_count->setGeometry(258, 5, 200, 24);
    m_count->setStyleSheet(QStringLiteral("color: rgb(170,170,170); background: transparent;"));
    auto* grid = new GXCollectionView(view, false);
    // With the 600 by 200 prototype the grid is 576 wide and 158 high: 200 less 34 for the title
    // and 8 at the bottom.
    grid->setGeometry(12, kTitleHeight, size.width() - 24, size.height() - kTitleHeight - 8);
    setTitleView(title);
    setCollectionView(grid);
}

void UnregisteredPersonStackViewItem::updateTitle()
{
    auto info = std::dynamic_pointer_cast<UnregisteredPersonStackViewItemInfo>(group());
    if (!info)
        return;
    if (m_icon)
        m_icon->setImage(info->image());
    if (m_nameField && m_screen) {
        // Replaced only when the list differs, so a refresh for a new count or icon leaves the
        // field's candidates alone.
        if (m_nameField->complementItems() != m_screen->complementItems())
            m_nameField->setComplementItems(m_screen->complementItems());
    }
    if (m_count) {
        m_count->setText(PersonBundle::localizedString("Person_00040").arg(info->objects().size()));
        // A cluster's faces are read by what its line says of them.
        if (collectionView())
            collectionView()->setAccessibleName(m_count->text());
    }
}

bool UnregisteredPersonStackViewItem::mouseWillDrag(const QPointF& point, const GXMouseEvent& event)
{
    // The button and the name field take their presses themselves.
    for (const QWidget* widget : {static_cast<QWidget*>(m_icon.data()), static_cast<QWidget*>(m_nameField.data())}) {
        // The widget's geometry is relative to the title bar, so it is shifted by the bar's
        // position first: the button at x 0 in the bar starts at x 10 in the item.
        if (widget && titleView() && QRectF(widget->geometry().translated(titleView()->pos())).contains(point))
            return false;
    }
    return GXTitleThumbnailViewItem::mouseWillDrag(point, event);
}
