/*
 * Runs a modal choice of page background and works out what was picked and whether it differs from
 * the current one. Showing the window builds the widgets once, reads the theme's names and
 * patterns, starts decoding photo thumbnails on the thread pool and then selects the current
 * background. A kind's tag is both its radio button id and its page index, and a list row is an
 * index into the matching item list, so these must stay in step. The chosen file, colour and photo
 * are written only when OK is pressed.
 */
#include "editor/view/BackgroundSelectDialogController.h"

#include "editor/model/SolidColorArchive.h"
#include "editor/view/EditDialogText.h"
#include "editor/view/ThemePaperThumbnails.h"

#include "controls/hud/GXColorMatrix.h"
#include "controls/hud/GXColorWell.h"
#include "controls/hud/GXColorWellCell.h"
#include "templates/theme/ThemeUtility.h"
#include "platform/imageio/PictureReader.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <QVBoxLayout>

namespace {

// The chosen thumbnail keeps its own colours, on the highlight that marks it: the style would
// tint the picture itself with the highlight, and a pattern or photo would show in colours it
// does not have.
class TileDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Fills the highlight first, then clears the selected state in a copy of the option, so that
    // the style draws the icon as an unselected one on top of that fill.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem tile(option);
        initStyleOption(&tile, index);
        if (tile.state & QStyle::State_Selected) {
            // Disabled is tested before active, so a disabled list shows the muted highlight even
            // in the active window.
            const QPalette::ColorGroup group = !(tile.state & QStyle::State_Enabled) ? QPalette::Disabled
                : (tile.state & QStyle::State_Active)                             ? QPalette::Active
                                                                                   : QPalette::Inactive;
            painter->fillRect(tile.rect, tile.palette.brush(group, QPalette::Highlight));
            tile.state &= ~QStyle::State_Selected;
        }
        // An option can come without a widget; the application's style draws it then.
        const QStyle* style = tile.widget ? tile.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &tile, painter, tile.widget);
    }
};

// Makes a single horizontal strip that scrolls sideways instead of wrapping. Its height is fixed
// at the icon side plus 36: 132 for the 96 pixel patterns and 111 for the 75 pixel photos. The
// caller gives the list its parent by adding it to a layout.
QListWidget* thumbnailRow(const QString& name, int iconSide)
{
    auto* list = new QListWidget;
    list->setItemDelegate(new TileDelegate(list));
    list->setObjectName(name);
    // Icons only: the list mode highlights the chosen thumbnail itself.
    list->setViewMode(QListView::ListMode);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(false);
    list->setIconSize(QSize(iconSide, iconSide));
    list->setSpacing(4);
    list->setUniformItemSizes(true);
    list->setFixedHeight(iconSide + 36);
    list->setMovement(QListView::Static);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragEnabled(false);
    list->setAcceptDrops(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return list;
}

// Called on pool threads, so it works with QImage and leaves the QPixmap to the main thread. The
// scaled size is set before reading and keeps the proportions: 4000 x 3000 becomes 75 x 56. When
// the size cannot be told in advance, the picture is read without scaling.
QImage pictureThumbnail(const QString& path)
{
    platform::PictureReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(QSize(75, 75), Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

BackgroundSelectDialogController::BackgroundSelectDialogController() = default;

BackgroundSelectDialogController::~BackgroundSelectDialogController()
{
    // Tells queued decoding tasks to give up; the destructor does not wait for them. The flag is
    // null if the window was never loaded.
    if (m_cancelThumbnails)
        *m_cancelThumbnails = true;
    deactivateColorPanel();
}

void BackgroundSelectDialogController::showWindow()
{
    // The content has to exist before the base class shows the window. Loading happens once, so a
    // second show keeps the controls as they were left.
    windowDidLoad();
    ModalWindowController::showWindow();
}

// Gives null before the window is built and for a tag that has no row.
QRadioButton* BackgroundSelectDialogController::kindButton(int tag) const
{
    return m_kinds ? qobject_cast<QRadioButton*>(m_kinds->button(tag)) : nullptr;
}

// A kind counts as offered when the theme supplied its file name, or at least one pattern for
// kPattern. Before loadLists has run, every kind is therefore refused.
bool BackgroundSelectDialogController::offersKind(int tag) const
{
    switch (tag) {
    case kPattern:
        return !m_patterns.isEmpty();
    case kSolid:
        return !m_solidName.isEmpty();
    case kUser:
        return !m_userName.isEmpty();
    case kNone:
        return !m_noneName.isEmpty();
    default:
        return false;
    }
}

// Creates the widgets only; lists and selection are filled in later. Widgets made without a parent
// get one when their layout or the page stack takes them in, so the dialog owns the whole tree and
// the raw member pointers are valid only as long as it lives.
void BackgroundSelectDialogController::buildWindow()
{
    const auto text = [this](const char* key) { return editDialogText(m_dataManager, QLatin1String(key)); };
    auto dialog = std::make_unique<QDialog>(parentWindow());
    dialog->setObjectName(QStringLiteral("BackgroundSelectDialog"));
    dialog->setWindowTitle(text("BackgroundSelectTitle"));
    dialog->resize(640, 300);
    auto* column = new QVBoxLayout(dialog.get());
    auto* body = new QHBoxLayout;
    column->addLayout(body, 1);

    // Kind rows, top to bottom: none, pattern, solid colour, photo.
    auto* kinds = new QVBoxLayout;
    m_kinds = new QButtonGroup(dialog.get());
    const std::pair<int, const char*> rows[] = { { kNone, "BackgroundKindNone" },
                                                 { kPattern, "BackgroundKindPattern" },
                                                 { kSolid, "BackgroundKindSolid" },
                                                 { kUser, "BackgroundKindUser" } };
    for (const auto& [tag, key] : rows) {
        auto* button = new QRadioButton(text(key));
        button->setObjectName(QStringLiteral("kind%1").arg(tag));
        // The kind tag becomes the button id, which kindButton looks up and idClicked reports.
        m_kinds->addButton(button, tag);
        kinds->addWidget(button);
    }
    kinds->addStretch(1);
    body->addLayout(kinds);

    m_pages = new QStackedWidget;
    auto* pageColumn = new QVBoxLayout;
    pageColumn->addWidget(m_pages);
    pageColumn->addStretch(1);
    body->addLayout(pageColumn, 1);
    m_patternList = thumbnailRow(QStringLiteral("patternList"), 96);
    m_pictureList = thumbnailRow(QStringLiteral("pictureList"), 75);
    // Each list is read by the kind that shows it.
    m_patternList->setAccessibleName(text("BackgroundKindPattern"));
    m_pictureList->setAccessibleName(text("BackgroundKindUser"));
    auto* solid = new QWidget;
    auto* solidColumn = new QVBoxLayout(solid);
    m_presetRow = new QRadioButton(text("BackgroundPresetColor"));
    m_presetRow->setObjectName(QStringLiteral("presetColors"));
    m_freeRow = new QRadioButton(text("BackgroundFreeColor"));
    m_freeRow->setObjectName(QStringLiteral("freeColor"));
    // A group of its own keeps this pair independent of the kind rows and supplies the ids 0 and 1
    // that doDefaultOrOptionColorMatrix expects.
    auto* colorRows = new QButtonGroup(solid);
    colorRows->addButton(m_presetRow, 0);
    colorRows->addButton(m_freeRow, 1);
    m_matrix = new GXColorMatrix(3, 6);
    m_matrix->setCellSize(QSizeF(24, 24));
    m_matrix->setIntercellSpacing(QSizeF(4, 4));
    m_matrix->initCellsColorPatternA();
    m_well = new GXColorWell;
    m_matrix->setObjectName(QStringLiteral("presetColorMatrix"));
    m_matrix->setAccessibleName(m_presetRow->text());
    m_well->setAccessibleName(m_freeRow->text());
    solidColumn->addWidget(m_presetRow);
    auto* matrixRow = new QHBoxLayout;
    matrixRow->addSpacing(20);
    matrixRow->addWidget(m_matrix);
    matrixRow->addStretch(1);
    solidColumn->addLayout(matrixRow);
    solidColumn->addWidget(m_freeRow);
    auto* wellRow = new QHBoxLayout;
    wellRow->addSpacing(20);
    wellRow->addWidget(m_well);
    wellRow->addStretch(1);
    solidColumn->addLayout(wellRow);
    solidColumn->addStretch(1);
    auto* none = new QLabel;
    // Page order follows the kind tags.
    m_pages->addWidget(m_patternList);
    m_pages->addWidget(solid);
    m_pages->addWidget(m_pictureList);
    m_pages->addWidget(none);

    m_allPages = new QCheckBox(text("LayoutChangeAllPages"));
    m_allPages->setObjectName(QStringLiteral("changeAllPages"));
    column->addWidget(m_allPages);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(text("ThemeCancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    m_okButton = new QPushButton(text("CommonEdit_00110"));
    m_okButton->setObjectName(QStringLiteral("ok"));
    m_okButton->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_okButton);
    column->addLayout(buttons);

    // Each connection uses the sending widget or group as its context, so it ends with the window.
    // The lambdas capture this, so the controller must outlive the widgets' signals. idClicked
    // reports user clicks but not setChecked, which is why windowDidLoad calls the handlers
    // itself.
    QObject::connect(m_kinds, &QButtonGroup::idClicked, m_kinds, [this](int tag) { backgroundTypeAction(tag); });
    QObject::connect(colorRows, &QButtonGroup::idClicked, colorRows, [this](int tag) { doDefaultOrOptionColorMatrix(tag); });
    QObject::connect(m_allPages, &QCheckBox::toggled, m_allPages, [this](bool on) { m_forSinglePage = !on; });
    QObject::connect(m_okButton, &QPushButton::clicked, m_okButton, [this] { okButtonAction(); });
    QObject::connect(m_matrix, &GXColorMatrix::cellSelected, m_matrix, [this] { updateOkButton(); });
    QObject::connect(m_patternList, &QListWidget::currentRowChanged, m_patternList, [this] { updateOkButton(); });
    QObject::connect(cancel, &QPushButton::clicked, cancel, [this] { cancelButtonAction(); });
    setWindow(std::move(dialog));
}

// Fills the names and patterns from the theme and starts the photo thumbnails. Without a data
// manager, project folder or readable theme the names stay empty and no kind is offered, though
// the photos are still listed. Patterns are appended, so this must run only once.
void BackgroundSelectDialogController::loadLists()
{
    if (m_dataManager && !m_projectFolderPath.isEmpty()) {
        ThemeUtility themes;
        const QString language = m_dataManager->language();
        const auto theme = language.isEmpty() ? themes.getThemeFromDirectory(m_projectFolderPath)
                                              : themes.getThemeFromDirectory(m_projectFolderPath, language);
        if (theme) {
            m_solidName = theme->value(QStringLiteral("SolidFileName")).toString();
            m_userName = theme->value(QStringLiteral("UserFileName")).toString();
            m_noneName = theme->value(QStringLiteral("NoneBgFileName")).toString();
            m_patterns += ThemePaperThumbnails::items(
                *theme, m_dataManager->paperName(), m_dataManager->paperOrientation(), m_projectFolderPath,
                { "PatternList", "BackgroundFile", "BackgroundThumbnailFile", "/template/bg/thmb/" });
        }
    }
    // One list row per pattern, in the same order, because okButtonAction uses the row as an index
    // into m_patterns.
    for (const ThumbnailViewItemInfo& item : m_patterns)
        new QListWidgetItem(QIcon(QPixmap::fromImage(item.image)), QString(), m_patternList);
    // A project holds up to 1000 photos: their thumbnails are decoded on the pool and shown as
    // they come, so that the dialog opens at once.
    QPixmap blank(75, 75);
    blank.fill(QColor(235, 235, 235));
    const QIcon placeholder(blank);
    for (const QString& path : m_materials) {
        // Record and row are added together, so row i in the list, m_pictures[i] and
        // m_materials[i] all stand for the same photo.
        m_pictures.append(PictureThumbnail { path, QImage() });
        new QListWidgetItem(placeholder, QString(), m_pictureList);
    }
    // The flag is shared with the tasks, since one of them may still be running after this object
    // has gone.
    m_cancelThumbnails = std::make_shared<std::atomic<bool>>(false);
    const QPointer<QListWidget> list = m_pictureList;
    for (int i = 0; i < m_materials.size(); ++i)
        QThreadPool::globalInstance()->start([cancel = m_cancelThumbnails, list, i, path = m_materials.at(i)] {
            // A task that has not started decoding when the dialog goes ends here; one already
            // decoding finishes, and its image is dropped by the second check.
            if (*cancel)
                return;
            const QImage image = pictureThumbnail(path);
            // Pixmaps and list items may be touched only on the main thread, so the result is
            // queued there. The flag and the list are checked again because the dialog may have
            // gone in the meantime. A null image leaves the grey placeholder in place.
            QMetaObject::invokeMethod(qApp, [cancel, list, i, image] {
                if (*cancel || !list || image.isNull())
                    return;
                if (QListWidgetItem* item = list->item(i))
                    item->setIcon(QIcon(QPixmap::fromImage(image)));
            }, Qt::QueuedConnection);
        });
}

// Sets up the window once: build, load, hide the rows not offered, set defaults, then select the
// current background. The order matters, as the file name can be matched only after loadLists has
// read the theme's names.
void BackgroundSelectDialogController::windowDidLoad()
{
    if (m_loaded)
        return;
    m_loaded = true;
    buildWindow();
    loadLists();
    for (int tag : { kNone, kPattern, kSolid, kUser })
        kindButton(tag)->setVisible(offersKind(tag));
    // Row 0 is the starting choice in both lists. It stays when the current background is of
    // another kind or its file is not found in the list.
    if (m_patternList->count() > 0)
        m_patternList->setCurrentRow(0);
    if (m_pictureList->count() > 0)
        m_pictureList->setCurrentRow(0);

    m_selectedDefaultColor = true;
    m_presetRow->setChecked(true);
    // Checking the button from code does not fire idClicked, so the matrix and the well are
    // enabled or disabled by hand.
    doDefaultOrOptionColorMatrix(0);
    if (m_current.color && m_current.color->isValid())
        m_well->setColor(*m_current.color);
    // Matches the "all pages" box, which starts unchecked and sends no signal until it is toggled.
    m_forSinglePage = true;

    const QString& file = m_current.file;
    int kind = kPattern;
    // Names missing from the theme are empty strings, so an empty current file must not be
    // compared with them: it would match as "none". It falls through to the pattern kind instead.
    if (!file.isEmpty() && file == m_noneName) {
        kind = kNone;
    } else if (!file.isEmpty() && file == m_solidName) {
        kind = kSolid;
        // A tag other than kNoPresetColorTag means that the page's colour came from the preset
        // matrix, and that cell is selected again. Otherwise the free colour row is chosen, with
        // the well already showing the colour.
        const bool preset = m_current.defaultColorTag != kNoPresetColorTag;
        m_selectedDefaultColor = preset;
        (preset ? m_presetRow : m_freeRow)->setChecked(true);
        if (preset)
            m_matrix->selectCell(m_matrix->cellWithTag(m_current.defaultColorTag));
        doDefaultOrOptionColorMatrix(preset ? 0 : 1);
    } else if (!file.isEmpty() && file == m_userName) {
        kind = kUser;
        // A page photo that is no longer among the materials leaves row 0 selected.
        for (int i = 0; i < m_pictures.size() && !m_current.imagePath.isEmpty(); ++i)
            if (m_pictures[i].fileFullPath == m_current.imagePath) {
                m_pictureList->setCurrentRow(i);
                break;
            }
    } else {
        // A file matching none of the theme's names or patterns also ends here, with the first
        // pattern selected.
        for (int i = 0; i < m_patterns.size() && !file.isEmpty(); ++i)
            if (m_patterns[i].fileName == file) {
                m_patternList->setCurrentRow(i);
                break;
            }
    }
    // A kind the theme lacks falls to the first one it offers.
    if (!offersKind(kind))
        for (int tag : { kNone, kPattern, kSolid, kUser })
            if (offersKind(tag)) {
                kind = tag;
                break;
            }
    // If the theme offers nothing, kind is still kPattern; its empty list then keeps OK disabled.
    kindButton(kind)->setChecked(true);
    backgroundTypeAction(kind);
}

// Switches to a kind, whether the user clicked its row or windowDidLoad chose it. Tags outside 0
// to 3 are ignored, so m_backgroundType holds a valid kind.
void BackgroundSelectDialogController::backgroundTypeAction(int tag)
{
    if (tag < kPattern || tag > kNone)
        return;
    m_backgroundType = tag;
    if (QRadioButton* button = kindButton(tag))
        button->setChecked(true);
    if (m_pages)
        m_pages->setCurrentIndex(tag);
    updateOkButton();
}

// Patterns need a current row that exists in m_patterns, and solid colours need either the free
// row or a selected cell. Photo and none count as a choice without further checks. Before the
// button exists the call does nothing.
void BackgroundSelectDialogController::updateOkButton()
{
    if (!m_okButton)
        return;
    bool choice = true;
    if (m_backgroundType == kPattern)
        choice = m_patternList->currentRow() >= 0 && m_patternList->currentRow() < m_patterns.size();
    else if (m_backgroundType == kSolid)
        choice = m_freeRow->isChecked() || m_matrix->selectedCell();
    m_okButton->setEnabled(choice);
}

// Makes exactly one of the matrix and the well usable. Going to the presets also hides the colour
// dialog, which would otherwise stay open for a disabled well. Another tag changes neither and
// only refreshes OK.
void BackgroundSelectDialogController::doDefaultOrOptionColorMatrix(int tag)
{
    if (tag == 1) {
        m_matrix->setEnabled(false);
        m_well->setEnabled(true);
    } else if (tag == 0) {
        m_matrix->setEnabled(true);
        m_well->setEnabled(false);
        deactivateColorPanel();
    }
    updateOkButton();
}

// The colour dialog is shared and not part of this window, so closing the window would not hide
// it. Every way of ending the dialog comes through here.
void BackgroundSelectDialogController::deactivateColorPanel()
{
    if (!m_well)
        return;
    m_well->deactivate();
    GXColorWell::sharedColorDialog()->hide();
}

// Collects the choice, compares it with the current background and ends the modal run with code 1.
// Earlier results are cleared first, so that, for example, a colour from a previous OK does not
// remain beside a photo. A missing cell or pattern row returns without stopping the modal run,
// which leaves the dialog open.
void BackgroundSelectDialogController::okButtonAction()
{
    QString file;
    m_selectedColor.reset();
    m_selectedImage = QString();
    m_selectedDefaultColorTag = 0;
    bool chosePreset = false;
    switch (m_backgroundType) {
    case kUser: {
        file = m_userName;
        const int row = m_pictureList->currentRow();
        // Without a selected photo this is an empty string but not a null one, since null stands
        // for "no photo background chosen".
        m_selectedImage = row >= 0 && row < m_pictures.size() ? m_pictures[row].fileFullPath : QString(QLatin1String(""));
        break;
    }
    case kSolid:
        file = m_solidName;
        if (m_freeRow->isChecked()) {
            // A colour with no RGB form cannot be drawn: the dialog ends as cancelled, so that
            // neither the shown page nor every page is changed.
            if (!m_well->color().isValid()) {
                m_isChanged = false;
                deactivateColorPanel();
                stopModalWithCode(0);
                return;
            }
            m_selectedColor = m_well->color();
            // The free colour gets the no-preset tag even if it equals a preset colour.
            m_selectedDefaultColorTag = kNoPresetColorTag;
        } else {
            GXColorWellCell* cell = m_matrix->selectedCell();
            if (!cell) {
                m_isChanged = false;
                return;
            }
            m_selectedColor = cell->cellColor();
            m_selectedDefaultColorTag = cell->tag();
            chosePreset = true;
        }
        break;
    case kPattern: {
        const int row = m_patternList->currentRow();
        if (row < 0 || row >= m_patterns.size()) {
            m_isChanged = false;
            return;
        }
        file = m_patterns[row].fileName;
        break;
    }
    // Only kNone reaches this, because backgroundTypeAction limits the kind to the four tags.
    default:
        file = m_noneName;
        break;
    }
    m_selectedFile = file;
    // Counts as changed until shown to be the same; a different file name settles it without
    // further comparison.
    m_isChanged = true;
    if (file == m_current.file) {
        if (m_backgroundType == kUser) {
            m_isChanged = m_selectedImage != m_current.imagePath;
        } else if (m_backgroundType == kSolid) {
            // Like is compared with like: preset with preset by tag, free with free by archived
            // colour data. Page preset 3 and chosen preset 3 give no change, while going from
            // preset 3 to a free colour stays a change even if both look alike.
            if (m_selectedDefaultColor && chosePreset)
                m_isChanged = m_selectedDefaultColorTag != m_current.defaultColorTag;
            else if (!m_selectedDefaultColor && !chosePreset)
                m_isChanged = !m_current.color
                    || SolidColorArchive::archivedData(*m_selectedColor) != SolidColorArchive::archivedData(*m_current.color);
        } else {
            // Patterns and none are fully described by their file name, so the same name means the
            // same background.
            m_isChanged = false;
        }
    }
    deactivateColorPanel();
    stopModalWithCode(1);
}

// Ends with code 0 and leaves the selected file, colour, photo and preset tag untouched, as only
// okButtonAction writes them.
void BackgroundSelectDialogController::cancelButtonAction()
{
    deactivateColorPanel();
    stopModalWithCode(0);
}
