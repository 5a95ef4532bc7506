/*
 * Fills a five-field record from a page's name and value lists, saves it as XML, loads it back,
 * and picks or recognises the file it travels in. writeFile and walk share nothing but the
 * upper-case element names and the value attribute, so a renamed element must change in both.
 * parameterFolder answers an empty string when it refuses, and freeFilePath and isOurParameterFile
 * both turn that into a refusal of their own.
 */
#include "online/album/AlbumParameters.h"

#include "platform/core/SecureFile.h"
#include "platform/core/StandardFolders.h"
#include "platform/core/TrustedPath.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFewestArguments = 12;

// Matches by element name at any depth and does not check the enclosing block. When an element
// occurs twice, the later one in document order wins; one without a value attribute leaves the
// field as it was.
void walk(const platform::XmlElement& element, AlbumParameters* out)
{
    const QString name = element.name();
    QString* field = name == QLatin1String("U1")    ? &out->u1
                     : name == QLatin1String("U2")  ? &out->u2
                     : name == QLatin1String("P3")  ? &out->p3
                     : name == QLatin1String("P5")  ? &out->p5
                     : name == QLatin1String("P11") ? &out->p11
                                                    : nullptr;
    if (field && element.hasAttribute(QStringLiteral("value")))
        *field = element.attribute(QStringLiteral("value"));
    for (const auto& child : element.children())
        walk(child, out);
}

} // namespace

bool AlbumParameters::pickUp(const QStringList& names, const QStringList& values, AlbumParameters* out)
{
    // The threshold counts every name, known or not. It is tested before the record is cleared, so
    // a refused call leaves the old contents in place.
    if (!out || names.size() < kFewestArguments)
        return false;
    *out = {};
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& n = names[i];
        // With 12 names and 10 values, the last two names get an empty string, which also replaces
        // a value from an earlier duplicate.
        const QString value = i < values.size() ? values[i] : QString();
        if (n == QLatin1String("u1") || n == QLatin1String("U1"))
            out->u1 = value;
        else if (n == QLatin1String("u2") || n == QLatin1String("U2"))
            out->u2 = value;
        else if (n == QLatin1String("p3") || n == QLatin1String("P3"))
            out->p3 = value;
        else if (n == QLatin1String("p5") || n == QLatin1String("P5"))
            out->p5 = value;
        else if (n == QLatin1String("p11") || n == QLatin1String("P11"))
            out->p11 = value;
    }
    return true;
}

bool AlbumParameters::writeFile(const QString& path, QString* error) const
{
    // The whole document is built in memory first, so no file is created until its full length is
    // known.
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("TSPEXPI"));
    xml.writeAttribute(QStringLiteral("ver"), QStringLiteral("3.0.0.0"));
    xml.writeEmptyElement(QStringLiteral("plugin"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("TSPEX Plugin"));
    xml.writeAttribute(QStringLiteral("target"), QStringLiteral("Tessaprint EX.app"));
    // The count is written as given, not worked out from the items.
    const auto block = [&](const char* name, const char* count, std::initializer_list<std::pair<const char*, QString>> items) {
        xml.writeStartElement(QString::fromLatin1(name));
        xml.writeAttribute(QStringLiteral("start"), QStringLiteral("1"));
        xml.writeAttribute(QStringLiteral("count"), QString::fromLatin1(count));
        for (const auto& [element, value] : items) {
            xml.writeEmptyElement(QString::fromLatin1(element));
            xml.writeAttribute(QStringLiteral("value"), value);
        }
        xml.writeEndElement();
    };
    block("url", "2", { { "U1", u1 }, { "U2", u2 } });
    // The reader expects 16 here although three values follow.
    block("procparam", "16", { { "P3", p3 }, { "P5", p5 }, { "P11", p11 } });
    xml.writeEndElement();
    xml.writeEndDocument();

    const int fd = platform::SecureFile::createExclusive(path, error);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    // write may take less than it was offered: of 500 bytes it may store 300, and the next round
    // then offers the remaining 200 from offset 300.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n <= 0) {
            ::close(fd);
            // A half-written file would not parse, so it is removed.
            QFile::remove(path);
            if (error)
                *error = QStringLiteral("%1 cannot be written").arg(path);
            return false;
        }
        done += n;
    }
    return ::close(fd) == 0;
}

bool AlbumParameters::readFile(const QString& path, AlbumParameters* out, QString* error)
{
    const auto document = platform::XmlDocument::readFile(path, platform::XmlDocument::Repair::None, error);
    if (!document || !out)
        return false;
    *out = {};
    walk(document->root(), out);
    return true;
}

QString AlbumParameters::parameterFolder()
{
    const QString folder = platform::StandardFolders::runtimeFolder() + QStringLiteral("/Lumeno-album-")
        + platform::StandardFolders::userName();
    if (!platform::SecureFile::makeFolders(folder) || !platform::TrustedPath::isTrusted(folder))
        return {};
    // Either read bit is enough to refuse: mode 0750 fails because of the group's.
    if ((QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) != 0)
        return {}; // the service addresses are nobody else's business
    return folder;
}

QString AlbumParameters::freeFilePath(const QString& folder, const QString& prefix)
{
    if (folder.isEmpty())
        return {};
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    QString candidate = base + prefix + QStringLiteral(".xml");
    // exists() follows links and answers false for a dangling one, so links are tested separately.
    // If LMQ.xml is taken, n = 1 gives LMQ_0001.xml; once _0999 is taken too, n reaches 1000 and
    // the search ends. The name is only seen to be free, not reserved.
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n) {
        if (n > 999)
            return {};
        candidate = base + QStringLiteral("%1_%2.xml").arg(prefix).arg(n, 4, 10, QLatin1Char('0'));
    }
    return candidate;
}

bool AlbumParameters::isOurParameterFile(const QString& path)
{
    // Must stay in step with the names freeFilePath forms: LMQ.xml and TSPEX_0042.xml match,
    // LMQ_42.xml does not.
    static const QRegularExpression ours(QStringLiteral("^(LMQ|TSPEX)(_\\d{4})?\\.xml$"));
    const QFileInfo info(path);
    struct stat st {};
    // lstat looks at the link itself, so a symbolic link fails S_ISREG whatever it points to. Mode
    // 0600 passes the mask; 0640 leaves 040 and fails.
    if (!ours.match(info.fileName()).hasMatch() || ::lstat(QFile::encodeName(path).constData(), &st) != 0
        || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return false;
    const QString folder = parameterFolder();
    // Both sides are made canonical, so two spellings of the same folder compare equal.
    return !folder.isEmpty() && QFileInfo(info.absolutePath()).canonicalFilePath() == QFileInfo(folder).canonicalFilePath();
}
