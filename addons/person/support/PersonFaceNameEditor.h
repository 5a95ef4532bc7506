// A face's own name field: laid over the name under a face's cell when the user clicks it,
// with the registered persons dropping down as the user types. Return hands the typed name,
// or the person picked from the list, to the screen; Escape or leaving the field names
// nothing. Focus in the field selects that face alone.
#pragma once

#include "addons/person/support/PersonFaceObject.h"
#include "addons/person/support/PersonNameField.h"

#include <QObject>
#include <QPointer>
#include <QPointF>

#include <functional>
#include <optional>

class GXCollectionView;

class PersonFaceNameEditor : public QObject {
    Q_OBJECT
public:
    using Named = std::function<void(const PersonFaceObjectPtr& face, const QString& text, std::optional<qint64> picked)>;

    explicit PersonFaceNameEditor(Named named);
    ~PersonFaceNameEditor() override;

    void setMaxLength(qint32 maxLength) { m_maxLength = maxLength; }
    void setComplementItems(const QList<std::shared_ptr<GXComplementItem>>& items) { m_items = items; }

    // The index of the cell whose name strip holds the point (document coordinates); -1 when none.
    static int indexOfLabelAt(GXCollectionView* grid, const QPointF& point);
    // Opens the field over the name of the face at `index`; false when the grid has no such face.
    bool beginEditing(GXCollectionView* grid, int index);
    PersonNameField* field() const { return m_field; }
    void endEditing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Named m_named;
    qint32 m_maxLength = 0;
    QList<std::shared_ptr<GXComplementItem>> m_items;
    QPointer<GXCollectionView> m_grid;
    QPointer<PersonNameField> m_field;
    PersonFaceObjectPtr m_face;
};
