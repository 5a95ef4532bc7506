/*
 * Builds project folders for tests and turns the resulting pages into pictures whose pixels can be
 * counted. A theme folder found by sampleTheme goes through copyTheme into a project, and
 * addPhotos then fills that project's work folder. The functions share no state: what passes
 * between them is the folder on disk and, for composePage, the caller's WorkManager, which must
 * already hold the page. Failures come back as empty strings, false or a null image, so the
 * calling test has to check for them.
 */
#include "WorkFixtures.h"

#include "platform/graphics/CGContext.h"
#include "platform/testsupport/TestSupport.h"
#include "templates/theme/ThemeUtility.h"
#include "templates/utility/TemplateUtility.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/layout/APPEntryElement.h"
#include "workdocs/svg/SVGSVGElement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace workfixtures {

// Folders are sorted by name and the first is taken, so the choice is the same on each run. An
// empty string means the add-on has no theme folder.
QString sampleTheme(const QString& addOn)
{
    const QDir root(qEnvironmentVariable("LUMENO_APP_DIR") + QStringLiteral("/AddOn/") + addOn + QStringLiteral("/template"));
    const QStringList themes = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return themes.isEmpty() ? QString() : root.filePath(themes.front());
}

// The checks short-circuit in order: a theme that can't be read leaves no project folder behind.
// An existing project folder is accepted, since mkpath succeeds on it.
bool copyTheme(const QString& themeFolder, const QString& project)
{
    ThemeUtility utility;
    const auto theme = utility.getThemeFromDirectory(themeFolder, QStringLiteral("JP"));
    quint32 error = 0;
    return theme && QDir().mkpath(project) && utility.copyTheme(&*theme, project, &error);
}

// A key missing at one of the nested levels yields an empty map or string, so the result is empty
// just as it is for an unreadable theme.
QString defaultLayout(const QString& themeFolder)
{
    ThemeUtility utility;
    const auto theme = utility.getThemeFromDirectory(themeFolder, QStringLiteral("JP"));
    return theme ? theme->value(QStringLiteral("DefaultPaperInfo")).toMap().value(QStringLiteral("DefaultLayout")).toMap()
                       .value(QStringLiteral("LayoutFile")).toString()
                 : QString();
}

QStringList addPhotos(const QString& project, int count)
{
    const QString folder = project + QStringLiteral("/work/srcimage");
    QDir().mkpath(folder);
    QStringList paths;
    QList<QSizeF> sizes;
    QList<QDateTime> dates;
    for (int i = 0; i < count; ++i) {
        // Every third picture is upright: indexes 2, 5, 8 and so on are 60x90, the others 120x80.
        const bool portrait = i % 3 == 2;
        QImage photo(portrait ? QSize(60, 90) : QSize(120, 80), QImage::Format_RGB32);
        // Steps of 47 degrees keep neighbouring hues far apart; index 8 gives 376, which wraps to
        // 16. Hues first repeat after 360 pictures.
        photo.fill(QColor::fromHsv((i * 47) % 360, 200, 200));
        const QString path = folder + QStringLiteral("/photo%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        photo.save(path, "JPG", 90);
        paths.append(path);
        sizes.append(QSizeF(photo.size()));
        dates.append(QDateTime(QDate(2024, 1, 1).addDays(i), QTime(12, 0)));
    }
    // The three lists are parallel: one index describes one photograph in all of them.
    auto doc = TemplateUtility::createImageInfoXml(paths, sizes, dates);
    TemplateUtility::updatePathImageInfoXml(doc.get(), QStringLiteral("./srcimage"));
    doc->writeToFile(project + QStringLiteral("/work/imageinfo.xml"));
    testsupport::writeFile(project + QStringLiteral("/work/layoutinfo.xml"),
                           TemplateUtility::createLayoutInfoXml(PersonGroupInfo()).toUtf8());
    return paths;
}

QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys drop the folder's own prefix, so snapshots of two different folders can be
        // compared. With no trailing slash on the folder, a key looks like "/work/imageinfo.xml".
        out.insert(path.mid(folder.size()), QCryptographicHash::hash(testsupport::readFile(path), QCryptographicHash::Sha1));
    }
    return out;
}

namespace {

// The photograph of a slot record, cropped as the record says and turned by its angle.
QImage slotPicture(const QVariantMap& slot, QSizeF pixels)
{
    QImageReader reader(slot.value(QStringLiteral("xlink:href")).toString());
    // Must be set before read(), so that width, height and crop refer to the upright picture.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return image;
    const QVariantMap crop = slot.value(QStringLiteral("tqv:crop")).toMap();
    const double w = image.width(), h = image.height();
    // Crop values are ten-thousandths cut from each edge. At width 1200, left 1000 and right 2000
    // keep 840 pixels starting at x 120. A record without a crop keeps everything.
    const QRectF kept(w * crop.value(QStringLiteral("left")).toDouble() / 10000, h * crop.value(QStringLiteral("top")).toDouble() / 10000,
                      w * (1 - (crop.value(QStringLiteral("left")).toDouble() + crop.value(QStringLiteral("right")).toDouble()) / 10000),
                      h * (1 - (crop.value(QStringLiteral("top")).toDouble() + crop.value(QStringLiteral("bottom")).toDouble()) / 10000));
    image = image.copy(kept.toAlignedRect());
    if (const int angle = slot.value(QStringLiteral("angle")).toInt(); angle % 360 != 0)
        image = image.transformed(QTransform().rotate(-angle));
    // The size is held to at least 1x1 because scaling to an empty size would give a null image.
    return image.scaled(pixels.toSize().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage composePage(WorkManager& manager, const QString& pageId, qreal scale)
{
    const WKXLayoutAnalysis* analysis = manager.detailedLayoutInfo(pageId);
    const WKXPageRecordPtr record = manager.pageInfos().value(pageId);
    if (!analysis || !record)
        return QImage();
    const QSizeF size = record->tree->pageSize();
    // Rounded up so that a fractional edge isn't cut off: 595.3 points at 1.5 is 892.95, hence 893
    // pixels.
    QImage image(QSize(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QString project = manager.projectFolderPath();
    WKXReferenceScope scope(project + QStringLiteral("/work/wkx"), { project });
    const APPEntryTable& entries = record->entryElementInfo();
    auto drawLayer = [&](SVGElement* layer) {
        // The cast also yields null for a null layer, so an absent layer is simply skipped.
        if (auto* svg = dynamic_cast<SVGSVGElement*>(layer)) {
            platform::CGContext context(&image);
            context.scaleCTM(scale, scale);
            svg->drawRect(QRectF(QPointF(), size), context, &entries);
        }
    };
    if (analysis->backgroundInfo && record->background && record->background->bgXMLDocument()) {
        WKXPageDocument* bg = record->background->bgXMLDocument();
        const WKXControlRecord& place = *analysis->backgroundInfo;
        const QSizeF bgSize = bg->pageSize();
        // An empty background size would divide by zero in the scale below.
        if (!bgSize.isEmpty()) {
            platform::CGContext context(&image);
            context.scaleCTM(scale, scale);
            context.translateCTM(place.origin.x(), place.origin.y());
            context.scaleCTM(place.size.width() / bgSize.width(), place.size.height() / bgSize.height());
            bg->draw(context);
        }
    }
    for (const WKXLayerRecord& layer : analysis->drawingInfoList) {
        drawLayer(layer.back);
        if (const auto& c = layer.control) {
            // An image slot with no slot record falls through to the entry branch.
            if (c->type == WKXControlRecord::kImageSlot && record->slotInfos && record->slotInfos->contains(c->entryName)) {
                // Sized in pixels beforehand, so the painter's scale doesn't enlarge a coarser
                // picture: 100x80 points at 1.5 becomes 150x120.
                const QImage picture = slotPicture(record->slotInfos->value(c->entryName), c->size * scale);
                if (!picture.isNull()) {
                    QPainter painter(&image);
                    painter.scale(scale, scale);
                    painter.translate(c->origin);
                    painter.rotate(c->rotate);
                    painter.drawImage(QRectF(QPointF(), c->size), picture);
                }
            } else if (APPEntryElement* entry = entries.value(c->entryName)) {
                platform::CGContext context(&image);
                context.scaleCTM(scale, scale);
                context.translateCTM(c->origin.x(), c->origin.y());
                context.concatCTM(QTransform().rotate(c->rotate));
                entry->drawWhole(QRectF(QPointF(), c->size), context, &entries);
            }
        }
        drawLayer(layer.front);
    }
    return image;
}

int coloured(const QImage& image, const QRect& area)
{
    int n = 0;
    // Clipping keeps pixelColor within the image; an area wholly outside counts 0.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The three channel distances are summed: (235,235,235) gives exactly 60 and isn't
            // counted, (234,235,235) gives 61 and is.
            if (std::abs(c.red() - 255) + std::abs(c.green() - 255) + std::abs(c.blue() - 255) > 60)
                ++n;
        }
    return n;
}

} // namespace workfixtures
