// The title bar and grid of one cluster: the primary-face button (press selects the cluster,
// drag drags it), the name field (the registered persons drop down as the user types) and the
// number of faces, above the faces. A press on the button or in the field starts no band.
#pragma once

#include "addons/person/support/PersonNameField.h"
#include "addons/person/unregistered/UnregisteredPersonPrimaryFaceButton.h"

#include <QLabel>

#include "controls/stack/GXTitleThumbnailViewItem.h"

#include <QPointer>

class UnregisteredPersonViewController;

class UnregisteredPersonStackViewItem : public GXTitleThumbnailViewItem {
public:
    static constexpr int kTitleHeight = 34;

    UnregisteredPersonStackViewItem(UnregisteredPersonViewController* screen, const QSize& nibSize);

    PersonNameField* nameField() const { return m_nameField; }
    UnregisteredPersonPrimaryFaceButton* primaryFaceButton() const { return m_icon; }
    // The icon, the candidates and the count again, after the cluster changed.
    void refreshTitle() { updateTitle(); }
    bool mouseWillDrag(const QPointF& point, const GXMouseEvent& event) override;

protected:
    std::unique_ptr<GXTitleThumbnailViewItem> newItem() const override;
    void loadNib(QWidget* view) override;
    void updateTitle() override;

private:
    // The screen goes before its widgets do.
    QPointer<UnregisteredPersonViewController> m_screen;
    QPointer<UnregisteredPersonPrimaryFaceButton> m_icon;
    QPointer<PersonNameField> m_nameField;
    QPointer<QLabel> m_count;
};
