// The rows of the host's information panel for an image of the project or for the project.
#include "editor/helper/CommonEditHelper.h"

#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "editor/main/PrintMainBase.h"
#include "editor/main/ResourceSelector.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/view/EditViewBase.h"

#include "platform/xml/NSXMLDocument.h"
#include "platform/xml/NSXMLElement.h"
#include "platform/xml/XPath.h"

#include "templates/utility/TemplateUtility.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace {

// titleKey is looked up in the framework's localized strings and is not the text shown. The type
// ("Date", "Time", "String" or "Rate" here) travels beside the value.
QVariantMap row(const QString& titleKey, const char* type, const QVariant& value)
{
    return { { QStringLiteral("Title"), ResourceSelector::frameworkLocalizedString(titleKey) },
             { QStringLiteral("Type"), QLatin1String(type) },
             { QStringLiteral("Value"), value } };
}

// The non-empty texts of the matches, each followed by ",", without the last ",".
QString joined(const platform::NSXMLNode* entry, const QString& query)
{
    // The texts "A", "" and "B" build "A,B,", and the chop below leaves "A,B". Without a match the
    // result is empty.
    QString out;
    for (const platform::NSXMLNode* node : platform::XPath::nodesForXPath(entry, query))
        if (const QString text = node->stringValue(); !text.isEmpty())
            out += text + QLatin1Char(',');
    if (out.endsWith(QLatin1Char(',')))
        out.chop(1);
    return out;
}

} // namespace

void CommonEditHelper::displayInformationData(const QString& imagePath, EditViewBase* editView)
{
    // Each step may yield null: no view, no main object, no host, or a host that does not offer
    // the panel. In each case the call does nothing.
    PrintMainBase* main = editView ? editView->printMain() : nullptr;
    IDiraVudeInterface* host = main ? main->diraVudeIF() : nullptr;
    auto* panel = host ? host->queryInterface<IDiraVudeInfoView>(QStringLiteral("IDiraVudeInfoView")) : nullptr;
    if (!panel)
        return;
    // Must stay isNull(): isEmpty() is also true for an empty path, which asks for the project's
    // rows.
    if (imagePath.isNull()) {
        panel->displayInfoView({});
        return;
    }
    // From here on path is either an existing file or empty, so one isEmpty() test separates image
    // rows from project rows.
    const QString path = QFileInfo::exists(imagePath) ? imagePath : QString();
    ProjectFileManager* files = editView->projectFileManager().get();
    // Without a file manager the project's date stays invalid. The same value feeds both the date
    // row and the time row.
    const QDateTime date = !path.isEmpty() ? dateFromImage(path) : files ? files->projectModificationDate() : QDateTime();
    QVariantList rows { row(QStringLiteral("InfoViewDate"), "Date", date), row(QStringLiteral("InfoViewTime"), "Time", date) };
    if (path.isEmpty()) {
        const QVariantMap info =
            editView->getProjectInfo(QString(), EditViewBase::kInfoName | EditViewBase::kInfoPaperSize).value_or(QVariantMap());
        // Prepended so that the title stands above the date and time rows already in the list; the
        // paper size follows them.
        rows.prepend(row(QStringLiteral("InfoViewTitle"), "String", info.value(QStringLiteral("name")).toString()));
        rows.append(row(QStringLiteral("InfoViewSuggestedPaper"), "String", info.value(QStringLiteral("paperSize")).toString()));
    } else {
        // These defaults stand when the photo has no source entry, so an image gets its favourite,
        // event and people rows in any case.
        QVariant favourite = QString("");
        const char* favouriteType = "String";
        QString events;
        QString people;
        const QString srcinfo = files ? files->pathAddOnXPrintWorkXPrintLmqWorkSrcinfo() : QString();
        const auto document = srcinfo.isEmpty() ? nullptr : platform::NSXMLDocument::fromFile(srcinfo);
        const QString name = QFileInfo(path).fileName();
        const platform::NSXMLNode* entry = nullptr;
        // The first entry whose original path ends in the same file name wins. Folders are
        // ignored: an entry for "/a/x.jpg" matches the image "/b/x.jpg".
        if (document)
            for (const platform::NSXMLNode* node : platform::XPath::nodesForXPath(document.get(), QStringLiteral("/src/info"))) {
                const platform::NSXMLElement* original =
                    platform::XPath::firstElementForXPath(node, QStringLiteral("originalPath"));
                if (original && QFileInfo(original->stringValue()).fileName() == name) {
                    entry = node;
                    break;
                }
            }
        if (const auto* element = dynamic_cast<const platform::NSXMLElement*>(entry)) {
            const QString rate = element->attribute(QStringLiteral("rate"));
            bool ok = false;
            const int value = rate.toInt(&ok);
            // Only a whole number from 0 to 6 turns the row into a "Rate". A missing attribute,
            // "abc" or "7" keeps the empty "String" row.
            if (!rate.isEmpty() && ok && value >= 0 && value <= 6) {
                favourite = value;
                favouriteType = "Rate";
            }
            // The leading "./" keeps both queries inside this photo's entry; the other photos'
            // events and people stay out.
            events = joined(entry, QStringLiteral("./event/name"));
            people = joined(entry, QStringLiteral("./face/person/name"));
        }
        rows.append(row(QStringLiteral("InfoViewFavorite"), favouriteType, favourite));
        rows.append(row(QStringLiteral("InfoViewEvent"), "String", events));
        rows.append(row(QStringLiteral("InfoViewPeople"), "String", people));
    }
    panel->displayInfoView(rows);
}

QString CommonEditHelper::shownImageName(const QString& imagePath)
{
    const QFileInfo file(imagePath);
    QDir folder = file.absoluteDir();
    // The tests also move folder, so their order matters. For /p/work/srcimage/a.jpg it climbs to
    // /p/work and then /p, which is used below as the project folder. A photo elsewhere keeps its
    // own name.
    if (folder.dirName() != QLatin1String("srcimage") || !folder.cdUp() || folder.dirName() != QLatin1String("work")
        || !folder.cdUp())
        return file.fileName();
    // The source entries are read again only when their file has changed.
    struct Names {
        QDateTime modified;
        // For a missing file QFileInfo reports an invalid time, equal to the default above, and
        // size 0. The -1 still differs, so a new cache entry is filled at its first use.
        qint64 size = -1;
        QHash<QString, QString> byWorkingName;
    };
    static QMutex mutex;
    static QHash<QString, Names> cache;
    const QString project = folder.absolutePath();
    const QFileInfo srcinfo(folder.filePath(QStringLiteral("work/srcinfo.xml")));
    // Held until the return because names refers into cache, where another thread's insertion
    // could move the entries.
    const QMutexLocker lock(&mutex);
    Names& names = cache[project];
    if (names.modified != srcinfo.lastModified() || names.size != srcinfo.size()) {
        // Time and size are noted before the names are read, so a change of the file during the
        // read is noticed at the next call.
        names.modified = srcinfo.lastModified();
        names.size = srcinfo.size();
        names.byWorkingName = TemplateUtility::shownImageNames(project);
    }
    return names.byWorkingName.value(file.fileName(), file.fileName());
}
