/*
 * Stands in for the host application and the content web site, so that premium material code can
 * run without either. FakeHost hands itself out for the interfaces it plays, records what it is
 * asked and answers with values a test sets beforehand. ContentSite keeps a table from path to
 * reply, which addMaterial() fills with a generated XML description and a zip archive, and route()
 * answers the local server from it. Messages, liaisons and replies sit behind mutexes.
 * openCatalog() and closeCatalog() bracket the use of the shared catalog instance.
 */
#include "PremiumMaterialTestSupport.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/contract/IDiraVudeGlobalMenuNodeInfo.h"
#include "common/settings/PreferenceSettings.h"
#include "ziplib/GXZipLib.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace premiumtest {

// Names match exactly, and one that is not listed gives null, so an interface newly added to the
// class must also be listed here to be found.
platform::Object* FakeHost::getInterface(const QString& name)
{
    static const QStringList names { "IDiraVudeMessage",       "IDiraVudePreferences", "IDiraVudeLiaisonAction",
                                     "IDiraVudeViewController", "IDiraVudeInfoView",   "IDiraVudeGlobalMenu" };
    return names.contains(name) ? this : nullptr;
}

// Keeps only the text; the other arguments are dropped, and the answer comes back at once without
// any dialog.
int FakeHost::showMessage(const QString& text, const QString&, const QString&, const QString&, int)
{
    std::lock_guard guard(m_lock);
    m_messages.append(text);
    return messageAnswer;
}

// Builds a new object for each call, so a changed dataRoot shows from the next call on.
StatusCode FakeHost::getPreferences(std::unique_ptr<PreferenceSettings>* out)
{
    *out = std::make_unique<PreferenceSettings>();
    (*out)->setAddOnDataRoot(dataRoot);
    return 0;
}

StatusCode FakeHost::requestLiaison(const QString& actionType, const QString& flowType, platform::Object*,
                                    const QVariantList& liaisonParams, QVariant*, QWidget*)
{
    // The call is recorded before its answer is looked up, so one set to fail is still listed. The
    // QVariant result is never written.
    std::lock_guard guard(m_lock);
    m_liaisons.append({ actionType, flowType, liaisonParams });
    return liaisonAnswers.value(actionType, 0);
}

StatusCode FakeHost::requestDestroyAddOnView(platform::Object* view)
{
    destroyedViews.append(view);
    return 0;
}

StatusCode FakeHost::selectNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    QVariantMap attributes;
    node->getAttribute(&attributes);
    // Recorded as add-on and key, for example "CollagePrint/k1"; a missing attribute leaves its
    // side of the slash empty.
    selectedNodes.append(attributes.value(QStringLiteral("AddOnId")).toString() + QLatin1Char('/')
                         + attributes.value(QStringLiteral("Uniquekey")).toString());
    return 0;
}

// Returns and empties the list under one lock, so a message arriving meanwhile lands in this batch
// or the next, never in both or neither.
QStringList FakeHost::takeMessages()
{
    std::lock_guard guard(m_lock);
    return std::exchange(m_messages, {});
}

QList<LiaisonCall> FakeHost::takeLiaisons()
{
    std::lock_guard guard(m_lock);
    return std::exchange(m_liaisons, {});
}

QByteArray descriptionOf(const Material& m)
{
    QString sizes;
    for (const QString& size : m.paperSizes)
        sizes += QStringLiteral("<paperSize size=\"%1\"/>").arg(size);
    // Makes the three variants differ, so a test can tell which one was picked: "Spring Garden"
    // becomes "JP Spring Garden", "Spring Garden" and "Default Spring Garden".
    const auto list = [](const QString& english) {
        return QStringLiteral("<stringList><string lang=\"jp\">JP %1</string><string lang=\"en\">%1</string>"
                              "<string default=\"yes\">Default %1</string></stringList>")
            .arg(english);
    };
    // The single arg() call with all values replaces the markers in one pass, so a "%1" inside a
    // value is left alone. Values are inserted as they stand and must already be valid XML text.
    // The material's sizes go under "Other"; "JP" holds just Hagaki.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<themeExInfo>"
                          "<dxrCategory addOn=\"%1\" id=\"%2\"/><themeId id=\"%3\"/>"
                          "<themeName>%4</themeName><templateName>%5</templateName>"
                          "<artistName>%6</artistName>"
                          "<copyright><stringList><string default=\"yes\">(c) Lumeno</string></stringList></copyright>"
                          "<paperSizeInfo><region regionName=\"Other\"><paperSizeList>%7</paperSizeList></region>"
                          "<region regionName=\"JP\"><paperSizeList><paperSize size=\"Hagaki\"/></paperSizeList></region>"
                          "</paperSizeInfo><paperTypeInfo><paperType type=\"Glossy\"/></paperTypeInfo></themeExInfo>\n")
        .arg(m.addOn, m.category, m.id, list(QStringLiteral("Theme ") + m.templateName), list(m.templateName),
             list(m.artist), sizes)
        .toUtf8();
}

// Builds the folder on disk, zips it and returns the bytes, or an empty array if zipping fails.
// The temporary folder goes away on return, so the archive is read into memory first.
QByteArray archiveOf(const QString& topFolder, const QColor& colour, int extraBytes)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(topFolder);
    QDir().mkpath(folder);
    QFile theme(folder + QStringLiteral("/theme.xml"));
    theme.open(QIODevice::WriteOnly);
    theme.write("<theme><layoutList/></theme>\n");
    // Closed here because the object outlives the zipping, and buffered text might otherwise not
    // be on disk yet.
    theme.close();
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(colour);
    picture.save(folder + QStringLiteral("/thumbnail.jpg"), "JPEG");
    if (extraBytes > 0) {
        // Noise does not compress: the archive grows by about as much.
        QByteArray noise(extraBytes, Qt::Uninitialized);
        // The fixed seed gives the same noise every run. The top byte of each step is taken, as
        // the low bits of such a generator repeat quickly; the first step gives 0xD3.
        quint32 x = 12345;
        for (char& c : noise) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 24);
        }
        QFile extra(folder + QStringLiteral("/background.bin"));
        extra.open(QIODevice::WriteOnly);
        extra.write(noise);
    }
    // Placed beside the zipped folder, not in it, so that the archive does not take in itself.
    const QString zip = dir.filePath(QStringLiteral("material.zip"));
    if (ziplib::GXZipLib::zipFiles(QFile::encodeName(folder).toStdString(), QFile::encodeName(zip).toStdString()) != 0)
        return {};
    QFile file(zip);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

ContentSite::ContentSite()
    : server([this](const testhttp::Request& request) { return route(request); })
{
}

void ContentSite::addMaterial(const Material& material, const QByteArray& archive)
{
    testhttp::Reply description;
    description.contentType = "application/xml";
    description.pieces = { descriptionOf(material) };
    testhttp::Reply zip;
    zip.contentType = "application/zip";
    zip.pieces = { archive };
    // Both replies go in under one lock, so no request finds the description without its archive.
    // Id "T001" gives "/desc/T001.xml" and "/zip/T001.zip"; adding the same id again replaces
    // both.
    std::lock_guard guard(m_lock);
    m_replies.insert("/desc/" + material.id.toUtf8() + ".xml", description);
    m_replies.insert("/zip/" + material.id.toUtf8() + ".zip", zip);
}

void ContentSite::setReply(const QByteArray& path, const testhttp::Reply& reply)
{
    std::lock_guard guard(m_lock);
    m_replies.insert(path, reply);
}

// Matches by prefix: "/zip/" counts requests for every archive, and "/zip/T001" would count
// "/zip/T0012.zip" too.
int ContentSite::hits(const QByteArray& prefix) const
{
    int count = 0;
    for (const testhttp::Request& r : server.requests())
        count += r.path.startsWith(prefix) ? 1 : 0;
    return count;
}

// Looks for the exact path and returns a copy made under the lock, so a later setReply() cannot
// alter a reply already handed out.
testhttp::Reply ContentSite::route(const testhttp::Request& request)
{
    std::lock_guard guard(m_lock);
    const auto it = m_replies.constFind(request.path);
    if (it != m_replies.cend())
        return *it;
    testhttp::Reply missing;
    missing.status = 404;
    missing.pieces = { "not here" };
    return missing;
}

// The thumbnail folder is set before the database is opened, and success is read from the
// catalog's own state afterwards.
bool openCatalog(const QString& folder)
{
    CORVEXHelper* catalog = CORVEXHelper::instance();
    QDir().mkpath(folder);
    catalog->setThumbnailFolderPath(folder);
    catalog->initializeDBWithPath(folder + QStringLiteral("/imgdata"));
    return catalog->isCatalogOpen();
}

void closeCatalog()
{
    // The database is closed before the instance is given up, and only if there is one.
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance())
        catalog->terminateDB();
    CORVEXHelper::terminate();
}

} // namespace premiumtest
