/*
 * Shows the field's current candidates as a two-column table and tracks which row is selected. The
 * model stores no candidates: counts, pictures and names are read from the field when the view
 * asks, so the field must change its list first and call reloadData afterwards. A click only emits
 * the action signal, which carries no row; the field then reads selectedRow to learn which
 * candidate was meant.
 */
#include "controls/text/GXComplementPopUpViewController.h"

#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXColorType0FontColors.h"
#include "controls/appearance/GXGlobalMenuColors.h"
#include "controls/text/GXComplementTextField.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPixmap>

namespace {

// Rows and columns asked of the field, as its data source.
class ComplementModel : public QAbstractTableModel {
public:
    explicit ComplementModel(GXComplementTextField* field)
        : m_field(field)
    {
    }
    int rowCount(const QModelIndex& parent) const override
    {
        // The table is flat, so a valid parent has no rows beneath it.
        return parent.isValid() ? 0 : m_field->numberOfRowsInTableView();
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (index.column() == 0 && role == Qt::DecorationRole) {
            const QImage image = m_field->tableViewObjectValue(QStringLiteral("image"), index.row()).value<QImage>();
            if (image.isNull())
                return {};
            // Fitted inside 20 by 20 without distortion: a 40 by 20 picture becomes 20 by 10.
            return QPixmap::fromImage(image.scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        if (index.column() == 1 && role == Qt::DisplayRole)
            return m_field->tableViewObjectValue(QStringLiteral("name"), index.row());
        return {};
    }
    void reload()
    {
        // The field's list has already changed by now, so nothing stands between the two calls.
        // The reset also drops the view's selection, and selectedRow gives -1 until a row is
        // chosen again.
        beginResetModel();
        endResetModel();
    }

private:
    GXComplementTextField* m_field;
};

} // namespace

GXComplementPopUpViewController::GXComplementPopUpViewController(GXComplementTextField* field)
    : m_tableView(new QTableView)
    , m_model(new ComplementModel(field))
{
    m_model->setParent(this);
    m_tableView->setModel(m_model);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->horizontalHeader()->hide();
    m_tableView->verticalHeader()->hide();
    m_tableView->setShowGrid(false);
    m_tableView->setFrameShape(QFrame::NoFrame);
    // Three rows of 24 make 72, which fits the 74 pixels left inside the field's 76-high pop-up by
    // its one-pixel margins.
    m_tableView->verticalHeader()->setDefaultSectionSize(24);
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->setColumnWidth(0, 28);
    m_tableView->setIconSize(QSize(20, 20));
    QPalette pal = m_tableView->palette();
    pal.setColor(QPalette::Base, GXBasicWindowColors::baseColor());
    pal.setColor(QPalette::Text, GXColorType0FontColors::normalColor());
    pal.setColor(QPalette::Highlight, GXGlobalMenuColors::selectBackgroundColor());
    pal.setColor(QPalette::HighlightedText, GXColorType0FontColors::selectColor());
    m_tableView->setPalette(pal);
    connect(m_tableView, &QTableView::clicked, this, [this] { emit action(); });
}

GXComplementPopUpViewController::~GXComplementPopUpViewController()
{
    // The view sits in the pop-up's layout, yet it is deleted here, while the model, a child of
    // this object, still exists. Deleting it also removes it from the pop-up's children, so the
    // pop-up does not delete it again.
    delete m_tableView;
}

void GXComplementPopUpViewController::reloadData()
{
    static_cast<ComplementModel*>(m_model)->reload();
}

int GXComplementPopUpViewController::selectedRow() const
{
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void GXComplementPopUpViewController::selectRow(int row)
{
    m_tableView->selectRow(row);
    m_tableView->scrollTo(m_model->index(row, 1));
}

void GXComplementPopUpViewController::deselectAll()
{
    m_tableView->clearSelection();
}
