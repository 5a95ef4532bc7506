/*
 * Turns a launch string into state that later calls use. setExecParameters picks a path by the -f
 * value: a scan return leaves a project identifier, a flag and a list of pictures, while a
 * show-case request leaves a project path. createProject then consumes the pictures, so the launch
 * string has to be taken before a project is made. Usage counts are taken beside this work and do
 * not change its status codes.
 */
#include "editor/main/PrintAddOnEditView.h"

#include "common/counters/SurveyWrapper.h"
#include "common/launch/AnalyzeOption.h"
#include "controls/appearance/GXPartsImage.h"
#include "editor/main/PrintMainBase.h"
#include "editor/main/ShowCaseCheck.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewStatus.h"
#include "platform/core/Bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

PrintAddOnEditView::PrintAddOnEditView(Traits traits)
    : m_traits(std::move(traits))
{
}

void PrintAddOnEditView::countUsage(const char* file, const char* counter)
{
    // A null name means no count, so an add-on may leave its counter names in Traits unset.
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
    // Counted only once the base has built the view, so a failed start adds nothing.
    if (status == kStatusOK)
        countUsage(m_traits.counterFile, m_traits.launchCounter);
    return status;
}

StatusCode PrintAddOnEditView::setExecParameters(const QString& launchOptions)
{
    if (m_traits.form == LaunchForm::None)
        return EditViewBase::setExecParameters(launchOptions);
    // Tested before the string itself, so an object that is not initialised says so even for an
    // empty launch string.
    if (initializeCounter() <= 0)
        return kStatusNotInitialized;
    if (launchOptions.isEmpty())
        return kStatusInvalidArgument;
    const QStringList options = AnalyzeOption::divideExecOption(launchOptions);
    const QString function = AnalyzeOption::optionParameter(options, QStringLiteral("f"));
    // startsWith() is true for an empty prefix, so without the isEmpty() test an add-on with no
    // scan keyword would treat every launch as a scan return.
    if (!m_traits.scanKeyword.isEmpty() && function.startsWith(m_traits.scanKeyword))
        return takeScanReturn(options);
    if (m_traits.form == LaunchForm::Short)
        return kStatusInvalidArgument;
    return takeShowCase(options);
}

StatusCode PrintAddOnEditView::takeScanReturn(const QStringList& options)
{
    // With a keyword of "Key:" and -f "Key:P1", mid(4) leaves "P1" as the project.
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
    // Without -d the return is still accepted, just with no pictures. A list that fails the checks
    // refuses the whole launch.
    const QString list = AnalyzeOption::optionParameter(options, QStringLiteral("d"));
    if (!list.isEmpty()) {
        if (QFileInfo(list).fileName() != QLatin1String("list.txt") || !ShowCaseCheck::isInside(list, folder)
            || QFileInfo(list).isSymLink())
            return kStatusInvalidArgument;
        QFile file(list);
        if (file.open(QIODevice::ReadOnly)) {
            // trimmed() also drops the "\r" of Windows line ends. Lines that name no existing file
            // are skipped without an error.
            for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (const QString path = line.trimmed(); QFileInfo(path).isFile())
                    m_scanImages.append(path);
            file.close();
            file.remove();
        }
    }
    // Set only after the checks have passed, so a refused return leaves the earlier identifier and
    // flag as they were.
    m_requesterProjectID = project;
    m_isOptionBootForScan = true;
    return kStatusOK;
}

StatusCode PrintAddOnEditView::takeShowCase(const QStringList& options)
{
    const QString function = AnalyzeOption::optionParameter(options, QStringLiteral("f"));
    // The count comes before the file checks, so a request refused further down is counted too.
    if (AnalyzeOption::execOptionInFuntionString(function) == m_traits.showCaseKeyword)
        countUsage(m_traits.counterFile, m_traits.showCaseCounter);
    if (function != m_traits.showCaseKeyword)
        return kStatusInvalidArgument;
    QFile file(AnalyzeOption::optionParameter(options, QStringLiteral("d")));
    if (file.fileName().isEmpty() || !QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return kStatusInvalidArgument;
    // At most 64 KiB are read. Without a line break indexOf() gives -1, and left(-1) returns the
    // whole text, so a file of one unterminated line works.
    const QString text = QString::fromUtf8(file.read(64 * 1024));
    const QString path = text.left(text.indexOf(QLatin1Char('\n')));
    const auto files = projectFileManager();
    if (!files)
        return kStatusInvalidArgument;
    files->resetDataRoot();
    PrintMainBase* main = printMain();
    // A null message is allowed: the check then refuses without telling the user.
    if (!ShowCaseCheck::isOpenable(main ? main->diraVudeMessage() : nullptr, path, files->pathAddOnXPrintWork(),
                                   m_traits.showCaseKeyword))
        return kStatusInvalidArgument;
    setShowCaseProjectPath(path);
    return kStatusOK;
}

StatusCode PrintAddOnEditView::createProject(QVariantMap* project)
{
    // The scanning program's return brings its pictures: they go into the returned project.
    if (m_isOptionBootForScan && !m_scanImages.isEmpty()) {
        // On failure the list is kept, so another attempt can still add the pictures.
        if (const StatusCode status = EditViewBase::createProject(project); status != kStatusOK)
            return status;
        // exchange() empties the list as it hands it over. The boot flag stays set, so it is the
        // empty list that sends the next call down the theme path.
        return addImages(std::exchange(m_scanImages, {}));
    }
    return ThemeProjectEditView::createProject(project);
}

std::shared_ptr<GXPartsImage> PrintAddOnEditView::partsImageOfWorkshopIcon()
{
    if (m_traits.iconBaseName.isEmpty())
        return EditViewBase::partsImageOfWorkshopIcon();
    return GXPartsImage::partsImageWithBaseFileName(m_traits.iconBaseName, QStringLiteral("png"),
                                                    platform::Bundle::bundleForClass(m_traits.viewClass));
}
