/*
 * Keeps the ring diameters of a disc label project in step between m_diameters, the add-on's
 * settings file, which holds one record per paper, and the project's own file. loadSettings takes
 * the add-on's record for the current paper, clamps it and brings both files up to date. A change
 * from the dialog goes through refleshDisplay, which registers the undo, saves, replaces
 * m_diameters and redraws. Pages and overlays read the diameters back through
 * dicPreOuterInnerValue, so m_diameters has to be current before anything is drawn.
 */
#include "addons/disclabelprint/DiscLabelPrintDataManager.h"

#include "addons/disclabelprint/DiscLabelPrintPageManager.h"
#include "addons/disclabelprint/DiscLabelPrintSettingDialogController.h"

#include "editor/main/PrintAddOnTheme.h"
#include "editor/main/PrintPositioning.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewBase.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/undo/UndoManager.h"
#include "templates/theme/ThemeUtility.h"

#include <QDir>
#include <QFileInfo>

LUMENO_REGISTER_CLASS(DiscLabelPrintDataManager, EditDataManagerBase)

namespace {

// Top-level key in the add-on's file; below it lies one dictionary per paper name, holding the two
// diameters.
const QString kNonPrintingArea = QStringLiteral("setting_nonprinting_area");

// Diameters are stored as text with six decimals, 116 as "116.000000"; outer() and inner() turn
// them back into numbers.
QString millimetres(double value)
{
    return QString::asprintf("%f", value);
}

} // namespace

// The values follow the order of Paper's fields: disc, inner default, outer default, smallest and
// largest outer. The Small papers differ from their plain ones just in the inner default, 23
// instead of 43. An empty name also ends at the last line.
DiscLabelPrintDataManager::Paper DiscLabelPrintDataManager::paper(const QString& paperName)
{
    if (paperName == QLatin1String("Disc12cmSmall"))
        return { 120, 23, 116, 106, 118 };
    if (paperName == QLatin1String("Disc8cm"))
        return { 80, 43, 76, 66, 78 };
    if (paperName == QLatin1String("Disc8cmSmall"))
        return { 80, 23, 76, 66, 78 };
    return { 120, 43, 116, 106, 118 };
}

// Example for Disc8cm: a saved outer of 90 and no inner give 78, the paper's maximum, and 43, its
// default, with `rewrite` true.
QVariantMap DiscLabelPrintDataManager::clampedDiameters(const QString& paperName, const QVariantMap& saved,
                                                        bool* rewrite)
{
    const Paper p = paper(paperName);
    const double savedOuter = saved.value(kOuterKey).toDouble();
    const double savedInner = saved.value(kInnerKey).toDouble();
    // A missing key asks for a rewrite even though the default that replaces it needs no clamping.
    bool again = !saved.contains(kOuterKey) || !saved.contains(kInnerKey);
    double outer = savedOuter != 0 ? savedOuter : p.outerDefault;
    double inner = savedInner != 0 ? savedInner : p.innerDefault;
    const double clampedOuter = qBound(p.outerMin, outer, p.outerMax);
    const double clampedInner = qBound(kInnerMin, inner, kInnerMax);
    // Exact comparison is right here: qBound returns an inside value unchanged, so any difference
    // means it was clamped.
    again = again || clampedOuter != outer || clampedInner != inner;
    if (rewrite)
        *rewrite = again;
    return { { kOuterKey, millimetres(clampedOuter) }, { kInnerKey, millimetres(clampedInner) } };
}

DiscLabelPrintDataManager::DiscLabelPrintDataManager() = default;

bool DiscLabelPrintDataManager::hideInsertMenuItem(int menuTag) const
{
    return menuTag != 16 && EditDataManagerBase::hideInsertMenuItem(menuTag);
}

void DiscLabelPrintDataManager::overwriteEditEnabled(const QString& projectFolder)
{
    ThemeUtility::overwriteEnableEdit(projectFolder, true, true);
}

bool DiscLabelPrintDataManager::createWorkInfo(int situation, bool autoLayout)
{
    // Comes before the base's work so that the diameters are settled, and outdated thumbnails
    // gone, when it goes on.
    loadSettings();
    return EditDataManagerBase::createWorkInfo(situation, autoLayout);
}

std::shared_ptr<EditPageManagerBase> DiscLabelPrintDataManager::createAddOnPageManager()
{
    return std::make_shared<DiscLabelPrintPageManager>();
}

bool DiscLabelPrintDataManager::showDetailSettingsDialog()
{
    EditViewBase* view = editView();
    DiscLabelPrintSettingDialogController dialog;
    dialog.setParentWindow(view ? view->mainWindow() : nullptr);
    // The dialog edits this copy; on Cancel the model and both files stay as they were.
    QVariantMap record = dicPreOuterInnerValue();
    if (!dialog.showPanel(paperName(), &record))
        return false;
    updateSelectedPageObjectInfos(true);
    refleshDisplay(record);
    return true;
}

std::shared_ptr<PositioningInfo> DiscLabelPrintDataManager::positioningInfo() const
{
    return PrintPositioning::fromLayoutImage(*this, PrintPositioning::layoutImageName(*this), 5000);
}

// Without a paper size the name is empty, which paper() treats as a 12 cm disc.
QString DiscLabelPrintDataManager::paperName() const
{
    const auto size = paperSize();
    return size ? size->paperName() : QString();
}

QString DiscLabelPrintDataManager::addOnSettingsPath() const
{
    ProjectFileManager* files = projectFileManager();
    return files ? files->pathAddOnXPrintWorkAddOnSetting() : QString();
}

QString DiscLabelPrintDataManager::projectSettingsPath() const
{
    return PrintAddOnTheme::projectWorkFile(*this, kDetailSettingsFile);
}

// The add-on's record wins over the project's, which is just compared with it. If the add-on has
// 110 and 30 and the project 116 and 43, the project gets 110 and 30 and loses its thumbnails.
void DiscLabelPrintDataManager::loadSettings()
{
    const QString paper = paperName();
    // An unreadable or missing file counts as empty, which leads to the paper's defaults.
    const QVariantMap all = platform::PropertyList::readDictionaryFile(addOnSettingsPath()).value_or(QVariantMap());
    const QVariantMap saved = all.value(kNonPrintingArea).toMap().value(paper).toMap();
    bool rewrite = false;
    m_diameters = clampedDiameters(paper, saved, &rewrite);
    const auto project = platform::PropertyList::readDictionaryFile(projectSettingsPath());
    // Compares numbers, not text, so "116" equals "116.000000". A project without its own file
    // counts as different.
    const bool same = project && outer(*project) == outer(m_diameters) && inner(*project) == inner(m_diameters);
    if (same && !rewrite)
        return;
    // If the record just needs rewriting while the project already agrees with it, the thumbnails
    // still show the right ring and stay.
    if (!same)
        if (ProjectFileManager* files = projectFileManager()) {
            const QString cache = files->pathAddOnXPrintWorkXPrintLmqCachePage();
            // QDir takes an empty path as the current directory, which removeRecursively would
            // then delete.
            if (!cache.isEmpty()) {
                QDir(cache).removeRecursively();
                QDir().mkpath(cache);
            }
        }
    saveSettings(m_diameters);
}

bool DiscLabelPrintDataManager::saveSettings(const QVariantMap& record)
{
    const QString addOnFile = addOnSettingsPath();
    const QString projectFile = projectSettingsPath();
    // Both paths are needed before anything is written, so a missing one leaves both files alone.
    if (addOnFile.isEmpty() || projectFile.isEmpty())
        return false;
    // Reads the whole file and replaces one record, so the other papers and other settings
    // survive.
    QVariantMap all = platform::PropertyList::readDictionaryFile(addOnFile).value_or(QVariantMap());
    QVariantMap area = all.value(kNonPrintingArea).toMap();
    area.insert(paperName(), record);
    all.insert(kNonPrintingArea, area);
    QDir().mkpath(QFileInfo(addOnFile).path());
    const bool addOnWritten = platform::PropertyList::writeFile(addOnFile, all);
    // The project's file is written first in the expression so that a failed write of the add-on's
    // file doesn't skip it through the short circuit.
    return platform::PropertyList::writeFile(projectFile, record) && addOnWritten;
}

void DiscLabelPrintDataManager::refleshDisplay(const QVariantMap& record)
{
    const QVariantMap old = dicPreOuterInnerValue();
    // Undoing calls this method with the old record, which then registers the record it replaces,
    // so the change can go back and forth.
    if (platform::UndoManager* undo = undoManager())
        undo->registerUndo(this, [this, old] { refleshDisplay(old); });
    saveSettings(record);
    // Must precede the redraw, since the pages fetch their diameters from here.
    m_diameters = record;
    if (IEditViewBaseController* screen = editViewBaseController()) {
        // Every page has the same ring, so all thumbnails change, while the page view needs just
        // the current page.
        for (quint32 i = 0; i < previewCount(); ++i)
            screen->updatePageThumbnail(i);
        if (const auto current = currentPageManager())
            screen->redrawPageView(current->pageNumber());
    }
}

QVariantMap DiscLabelPrintDataManager::dicPreOuterInnerValue()
{
    // Empty means not loaded yet; loadSettings leaves two entries, so later calls skip the files.
    if (m_diameters.isEmpty())
        loadSettings();
    return m_diameters;
}
