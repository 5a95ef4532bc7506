#include "editor/main/PrintAddOnEditView.h"

#include "common/counters/SurveyWrapper.h"
#include "common/launch/AnalyzeOption.h"
#include "controls/appearance/GXPartsImage.h"
#include "editor/helper/CommonEditHelper.h"
#include "editor/main/PrintMainBase.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewStatus.h"
#include "platform/core/Bundle.h"
#include "templates/layoutinfo/PersonGroupInfo.h"
#include "templates/theme/ThemeUtility.h"
#include "templates/utility/TemplateUtility.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <utility>

namespace {

// A free name in `folder` for a copy of `source`: its own name, else "<base>-2.<ext>" and on.
QString freeName(const QDir& folder, const QFileInfo& source)
{
    QString name = source.fileName();
    for (int n = 2; folder.exists(name); ++n)
        name = QStringLiteral("%1-%2.%3").arg(source.completeBaseName()).arg(n).arg(source.suffix());
    return name;
}

// Whether `path` lies below `folder`, links resolved where the path exists.
bool isInside(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QString root = QDir::cleanPath(folder) + QLatin1Char('/');
    if (!QDir::cleanPath(path).startsWith(root))
        return false;
    const QFileInfo real(path);
    if (!real.exists())
        return true;
    const QString realRoot = QFileInfo(folder).canonicalFilePath();
    return !realRoot.isEmpty() && real.canonicalFilePath().startsWith(realRoot + QLatin1Char('/'));
}

} // namespace

PrintAddOnEditView::PrintAddOnEditView(Traits traits)
    : m_traits(std::move(traits))
{
}

void PrintAddOnEditView::countUsage(const char* file, const char* counter)
{
    if (!file || !counter)
        return;
    SurveyWrapper survey;
    if (!survey.initialize())
        return;
    survey.initializeCounterInfo(file, nullptr, 0);
    survey.incrementCounterInfo(counter);
    survey.writeCounterInfo(file);
    survey.terminate();
}

void PrintAddOnEditView::initialize()
{
    EditViewBase::initialize();
    setIsDisplayCast(m_traits.displayCast);
}

StatusCode PrintAddOnEditView::createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView,
                                          QMenu** menu)
{
    const StatusCode status = EditViewBase::createView(ownerWindow, addOnView, controlView, menu);
    if (status == kStatusOK)
        countUsage(m_traits.counterFile, m_traits.launchCounter);
    return status;
}

StatusCode PrintAddOnEditView::setExecParameters(const QString& launchOptions)
{
    if (m_traits.form == LaunchForm::None)
        return EditViewBase::setExecParameters(launchOptions);
    if (initializeCounter() <= 0)
        return kStatusNotInitialized;
    if (launchOptions.isEmpty())
        return kStatusInvalidArgument;
    const QStringList options = AnalyzeOption::divideExecOption(launchOptions);
    const QString function = AnalyzeOption::optionParameter(options, QStringLiteral("f"));
    if (!m_traits.scanKeyword.isEmpty() && function.startsWith(m_traits.scanKeyword))
        return takeScanReturn(options);
    if (m_traits.form == LaunchForm::Short)
        return kStatusInvalidArgument;
    return takeShowCase(options);
}

StatusCode PrintAddOnEditView::takeScanReturn(const QStringList& options)
{
    const QString function = AnalyzeOption::optionParameter(options, QStringLiteral("f"));
    // The identifier comes from another process: it must name one of this add-on's projects.
    const QString project = function.mid(m_traits.scanKeyword.size());
    const auto files = projectFileManager();
    if (!files || !ProjectFileManager::isPlainName(project))
        return kStatusInvalidArgument;
    files->resetDataRoot();
    const QString folder = files->lmqPathFromProjectId(project);
    if (!QFileInfo(folder).isDir())
        return kStatusInvalidArgument;
    // The scanned images' list is taken only as the project's own "list.txt"; it is read once.
    m_scanImages.clear();
    const QString list = AnalyzeOption::optionParameter(options, QStringLiteral("d"));
    if (!list.isEmpty()) {
        if (QFileInfo(list).fileName() != QLatin1String("list.txt") || !isInside(list, folder)
            || QFileInfo(list).isSymLink())
            return kStatusInvalidArgument;
        QFile file(list);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (const QString path = line.trimmed(); QFileInfo(path).isFile())
                    m_scanImages.append(path);
            file.close();
            file.remove();
        }
    }
    m_requesterProjectID = project;
    m_isOptionBootForScan = true;
    return kStatusOK;
}

StatusCode PrintAddOnEditView::takeShowCase(const QStringList& options)
{
    const QString function = AnalyzeOption::optionParameter(options, QStringLiteral("f"));
    if (AnalyzeOption::execOptionInFuntionString(function) == m_traits.showCaseKeyword)
        countUsage(m_traits.counterFile, m_traits.showCaseCounter);
    if (function != m_traits.showCaseKeyword)
        return kStatusInvalidArgument;
    QFile file(AnalyzeOption::optionParameter(options, QStringLiteral("d")));
    if (file.fileName().isEmpty() || !QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return kStatusInvalidArgument;
    const QString text = QString::fromUtf8(file.read(64 * 1024));
    const QString path = text.left(text.indexOf(QLatin1Char('\n')));
    // Another process names the folder: only a work of this add-on is opened.
    const auto files = projectFileManager();
    if (!files)
        return kStatusInvalidArgument;
    files->resetDataRoot();
    if (!isInside(path, files->pathAddOnXPrintWork()))
        return kStatusInvalidArgument;
    setShowCaseProjectPath(path);
    PrintMainBase* main = printMain();
    return CommonEditHelper::checkProposalDataExist(main ? main->diraVudeMessage() : nullptr, path)
        ? kStatusOK
        : kStatusInvalidArgument;
}

StatusCode PrintAddOnEditView::setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                                    const QVariantList& liaisonParams)
{
    const QVariantMap params = liaisonParams.isEmpty() ? QVariantMap() : liaisonParams.front().toMap();
    // The base takes the theme only from the user's installed themes; the add-on's own come
    // here, and so do the photos, which the new project copies in.
    QVariantMap forBase = params;
    forBase.remove(QStringLiteral("theme"));
    forBase.remove(QStringLiteral("images"));
    if (const StatusCode status = EditViewBase::setLiaisonParameters(actionType, delegate, { forBase });
        status != kStatusOK)
        return status;
    const auto files = projectFileManager();
    if (!files)
        return kStatusInvalidArgument;
    files->resetDataRoot();
    const QString theme = themeFolder(params.value(QStringLiteral("theme")).toString());
    if (theme.isEmpty())
        return kStatusFailure;
    m_newProjectTheme = theme;
    m_newProjectPhotos = params.value(QStringLiteral("images")).toStringList();
    return kStatusOK;
}

StatusCode PrintAddOnEditView::createProject(QVariantMap* project)
{
    const QString chosen = std::exchange(m_newProjectTheme, {});
    QStringList photos = std::exchange(m_newProjectPhotos, {});
    const bool scanReturn = m_isOptionBootForScan;
    if (const StatusCode status = EditViewBase::createProject(project); status != kStatusOK)
        return status;
    const auto files = projectFileManager();
    if (scanReturn && !m_scanImages.isEmpty())
        return addImages(std::exchange(m_scanImages, {}));
    // A project given back by the scanning program, or copied from another work, has its theme.
    if (QFileInfo(files->pathAddOnXPrintWorkXPrintLmqTemplate()).isDir())
        return kStatusOK;
    const QString folder = chosen.isEmpty() ? themeFolder(QString()) : chosen;
    ThemeUtility themes;
    const auto theme = folder.isEmpty() ? std::nullopt : themes.getThemeFromDirectory(folder);
    quint32 error = 0;
    if (!theme || !themes.copyTheme(&*theme, files->pathAddOnXPrintWorkXPrintLmq(), &error)
        || (!photos.isEmpty() && addImages(photos) != kStatusOK)) {
        deleteProject(false);
        return kStatusFailure;
    }
    return kStatusOK;
}

StatusCode PrintAddOnEditView::addImages(const QStringList& paths)
{
    const auto files = projectFileManager();
    if (!files || files->currentIdentifier().isNull())
        return kStatusNoProject;
    const QDir srcimage(files->pathAddOnXPrintWorkXPrintLmqWorkSrcimage());
    for (const QString& photo : paths) {
        const QFileInfo source(photo);
        if (source.isFile() && CommonEditHelper::isSupportedFileType(source.fileName()))
            QFile::copy(photo, srcimage.filePath(freeName(srcimage, source)));
    }
    // The automatic flow reads the photos from the work's information files.
    QStringList copies;
    QList<QSizeF> sizes;
    QList<QDateTime> dates;
    for (const QFileInfo& copy : srcimage.entryInfoList(QDir::Files, QDir::Name)) {
        copies.append(copy.filePath());
        sizes.append(QSizeF(QImageReader(copy.filePath()).size()));
        dates.append(copy.lastModified());
    }
    if (copies.isEmpty())
        return kStatusOK;
    const QString work = QFileInfo(srcimage.path()).path();
    auto document = TemplateUtility::createImageInfoXml(copies, sizes, dates);
    if (!document || !TemplateUtility::updatePathImageInfoXml(document.get(), QStringLiteral("./srcimage"))
        || !document->writeToFile(work + QStringLiteral("/imageinfo.xml")))
        return kStatusFailure;
    QSaveFile layout(work + QStringLiteral("/layoutinfo.xml"));
    if (!layout.open(QIODevice::WriteOnly)
        || layout.write(TemplateUtility::createLayoutInfoXml(PersonGroupInfo()).toUtf8()) < 0 || !layout.commit())
        return kStatusFailure;
    return kStatusOK;
}

QString PrintAddOnEditView::themeFolder(const QString& themeId) const
{
    const auto files = projectFileManager();
    if (!files || (!themeId.isEmpty() && !ProjectFileManager::isPlainName(themeId)))
        return {};
    QStringList roots { files->pathAddOnXPrintTemplate() };
    if (PrintMainBase* main = printMain(); main && !main->entryPluginPath().isEmpty())
        roots.append(QFileInfo(main->entryPluginPath()).path() + QStringLiteral("/template"));
    for (const QString& root : std::as_const(roots)) {
        if (root.isEmpty())
            continue;
        const QDir folder(root);
        if (!themeId.isEmpty()) {
            const QString path = folder.filePath(themeId + QStringLiteral(".lmq"));
            if (QFileInfo(path).isDir())
                return path;
            continue;
        }
        const QStringList themes = folder.entryList({ QStringLiteral("*.lmq") }, QDir::Dirs | QDir::NoDotAndDotDot,
                                                    QDir::Name);
        if (!themes.isEmpty())
            return folder.filePath(themes.front());
    }
    return {};
}

std::shared_ptr<GXPartsImage> PrintAddOnEditView::partsImageOfWorkshopIcon()
{
    if (m_traits.iconBaseName.isEmpty())
        return EditViewBase::partsImageOfWorkshopIcon();
    return GXPartsImage::partsImageWithBaseFileName(m_traits.iconBaseName, QStringLiteral("png"),
                                                    platform::Bundle::bundleForClass(m_traits.viewClass));
}
