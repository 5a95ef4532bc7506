// End to end: a work made from the collage sample theme with real photographs registered in
// a real catalog (faces sensed, persons grouped): the side files written from the catalog,
// the work created with the auto layouter, saved, reloaded, edited (pages, layouts,
// backgrounds, undo and redo) and every page drawn; and a library sensed with faces off laid
// out all the same. With LUMENO_WORK_RENDER_DIR set, the pictures of the pages are kept there.
#include "catalog/db/tests/CatalogFixtures.h"
#include "WorkFixtures.h"

#include "platform/testsupport/TestSupport.h"
#include "platform/tqv/SensingBlob.h"
#include "platform/undo/UndoManager.h"
#include "platform/xml/XPath.h"
#include "templates/theme/ThemeUtility.h"
#include "templates/utility/TemplateUtility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using platform::NSXMLDocument;
using platform::XPath;

class WorkFlow : public fixtures::FaceCatalogTest {
protected:
    // Face pictures and plain photographs; two pictures of one face make a main person.
    QStringList makeLibrary()
    {
        QStringList photos;
        for (const char* which : { "messi", "messi-shifted", "megamind60", "megamind90" }) {
            const QString path = libraryFile(QStringLiteral("%1.jpg").arg(QLatin1String(which)));
            if (fixtures::writeFacePhoto(path, QLatin1String(which)))
                photos.append(path);
        }
        const QString samples = fixtures::sampleFolder();
        for (const char* name : { "fruits.jpg", "baboon.jpg", "building.jpg", "home.jpg", "aero1.jpg", "butterfly.jpg",
                                  "HappyFish.jpg", "apple.jpg" }) {
            const QString target = libraryFile(QLatin1String(name));
            if (QFile::copy(samples + u'/' + QLatin1String(name), target))
                photos.append(target);
        }
        return photos;
    }

    // The project: the collage theme (its first slot asks for the main persons) and the
    // working copies of the photographs, whose paths go to `working`.
    QList<TemplateUtility::ImageEntry> makeProject(const QString& theme, const QString& project, const QStringList& library,
                                                   QStringList& working)
    {
        QList<TemplateUtility::ImageEntry> entries;
        EXPECT_TRUE(workfixtures::copyTheme(theme, project));
        EXPECT_TRUE(QDir().mkpath(project + "/work/srcimage"));
        for (const QString& photo : library) {
            const QString copy = project + "/work/srcimage/" + QFileInfo(photo).fileName();
            EXPECT_TRUE(QFile::copy(photo, copy));
            working.append(copy);
            entries.append({ { TemplateUtility::kOriginalFilePath, photo }, { TemplateUtility::kWorkingFilePath, copy } });
        }
        return entries;
    }
};

// The file names of the photographs in the pages' slots.
QStringList placedPhotos(WorkManager& manager, const QStringList& ids)
{
    QStringList placed;
    for (const QString& id : ids)
        for (const QVariantMap& s : *manager.pageInfos().value(id)->slotInfos)
            if (!s.value("xlink:href").toString().isEmpty())
                placed.append(QFileInfo(s.value("xlink:href").toString()).fileName());
    return placed;
}

QStringList values(const NSXMLDocument& doc, const char* query)
{
    QStringList out;
    for (const auto& n : XPath::evaluate(&doc, QLatin1String(query)).nodes)
        out.append(n.stringValue());
    return out;
}

TEST_F(WorkFlow, ThemeToSavedEditedAndDrawnPages)
{
    const QStringList library = makeLibrary();
    ASSERT_GE(library.size(), 10);
    registerAndSense();

    const QString theme = workfixtures::sampleTheme("CollagePrint");
    const QString project = m_dir.filePath("project");
    QStringList working;
    const QList<TemplateUtility::ImageEntry> entries = makeProject(theme, project, library, working);
    ASSERT_FALSE(HasFailure());

    // imageinfo.xml: full entries from the catalog, faces with their persons.
    ASSERT_TRUE(TemplateUtility::addImageInfo(entries, project));
    const auto imageInfo = NSXMLDocument::fromFile(project + "/work/imageinfo.xml");
    ASSERT_TRUE(imageInfo);
    EXPECT_EQ(values(*imageInfo, "/imageInfoList/imageInfo/@filepath").size(), library.size());
    EXPECT_EQ(values(*imageInfo, "//imageInfo[@filepath='./srcimage/fruits.jpg']/imageSize/@width"), QStringList { "512" });
    EXPECT_EQ(values(*imageInfo, "//imageInfo/capturedDate").size(), library.size());
    EXPECT_EQ(values(*imageInfo, "//imageInfo/ibSensingParam/@value").size(), library.size()) << "every photograph was sensed";
    const QStringList faced = values(*imageInfo, "//imageInfo[faceList]/@filepath");
    EXPECT_TRUE(faced.contains("./srcimage/messi.jpg")) << faced.join(", ").toStdString();
    EXPECT_FALSE(faced.contains("./srcimage/fruits.jpg"));

    // srcinfo.xml with numbered face thumbnails, twice: a photograph replaced by its corrected
    // copy brings its faces again, and the copies of one face are numbered on.
    ASSERT_TRUE(TemplateUtility::copyFaceImage(entries, project, 0));
    const QStringList thumbs = QDir(project + "/work/faceimage").entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(thumbs.isEmpty());
    for (const QString& t : thumbs)
        EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}_0001\\.[a-z]+$").match(t).hasMatch()) << t.toStdString();
    ASSERT_TRUE(TemplateUtility::deleteFaceList({ "messi.jpg" }, project));
    ASSERT_TRUE(TemplateUtility::copyFaceImage({ entries[0] }, project, 0));
    EXPECT_EQ(QDir(project + "/work/faceimage").entryList({ "*_0002.*" }, QDir::Files).size(),
              values(*imageInfo, "//imageInfo[@filepath='./srcimage/messi.jpg']/faceList/face").size());
    ASSERT_TRUE(TemplateUtility::deleteSrcinfo({ "messi.jpg" }, project)); // the first listing goes
    const auto srcInfo = NSXMLDocument::fromFile(project + "/work/srcinfo.xml");
    EXPECT_EQ(values(*srcInfo, "/src/info").size(), library.size());
    EXPECT_EQ(values(*srcInfo, "/src/WSinfo/@workType"), QStringList { "0" });

    // layoutinfo.xml: the persons of the photographs, the one seen most as a main person.
    ASSERT_TRUE(TemplateUtility::createLayoutInfo(project));
    TemplateUtility::PersonGroupMap groups;
    TemplateUtility::getPersonGroupAtLayoutInfo(project + "/work/layoutinfo.xml", &groups);
    EXPECT_FALSE(groups.isEmpty());
    EXPECT_TRUE(groups.values().contains("group1"));
    QList<QVariantMap> cast;
    ASSERT_TRUE(TemplateUtility::getPersonList(working, project, &cast));
    EXPECT_EQ(cast.size(), groups.size());

    // The work: five slots a page, the photographs flowed in by the auto layouter.
    platform::UndoManager undo;
    undo.setGroupsByEvent(false);
    WorkManager manager;
    manager.setProjectFolderPath(project);
    manager.setUndoManager(&undo);
    const QString layout = workfixtures::defaultLayout(theme);
    const QString sub = "CL_Basic";
    const auto ids = manager.createDesign(layout, working, TemplateUtility::kCollage, &sub, TemplateUtility::kNewWork,
                                          true, true, 0);
    ASSERT_TRUE(ids);
    ASSERT_EQ(ids->size(), int((library.size() + 4) / 5));
    const QStringList placed = placedPhotos(manager, *ids);
    EXPECT_EQ(placed.size(), library.size()) << "every photograph placed once";
    EXPECT_EQ(QSet<QString>(placed.begin(), placed.end()).size(), library.size());
    ThemeUtility themes;
    const auto themeInfo = themes.getThemeFromDirectory(project, "JP");
    ASSERT_TRUE(themeInfo);
    const QString pattern = themeInfo->value("DefaultPaperInfo").toMap().value("DefaultPattern").toMap().value("BackgroundFile").toString();
    manager.setDefaultBackground(pattern, themeInfo->value("DefaultBackground").toInt());
    ASSERT_TRUE(manager.saveWork());

    WorkManager reloaded;
    reloaded.setProjectFolderPath(project);
    reloaded.setUndoManager(&undo);
    ASSERT_EQ(reloaded.loadWork(), *ids);
    for (const QString& id : *ids)
        EXPECT_EQ(reloaded.pageInfos().value(id)->slotInfos, manager.pageInfos().value(id)->slotInfos) << id.toStdString();

    // Editing: pages, a layout, a background; undo and redo; the edits saved and drawn.
    auto action = [&](const std::function<void()>& f) {
        undo.beginUndoGrouping();
        f();
        undo.endUndoGrouping();
    };
    const QString other = themeInfo->value("paperInfoList").toList().last().toMap().value("DefaultLayout").toMap().value("LayoutFile").toString();
    action([&] { reloaded.addPage(layout, 1); });
    action([&] { reloaded.removePages({ reloaded.pageIdList()[1] }); });
    undo.undo();
    undo.redo();
    EXPECT_EQ(reloaded.pageIdList(), *ids);
    QStringList onFirst;
    for (const QVariantMap& s : *reloaded.pageInfos().value(ids->front())->slotInfos)
        if (!s.value("xlink:href").toString().isEmpty())
            onFirst.append(s.value("xlink:href").toString());
    action([&] { reloaded.changeLayout(other, { ids->front() }, onFirst, TemplateUtility::kCollage, 3); });
    EXPECT_EQ(reloaded.layoutWKXFileName(ids->front()), other);
    QStringList relaid;
    for (const QVariantMap& s : *reloaded.pageInfos().value(ids->front())->slotInfos)
        if (!s.value("xlink:href").toString().isEmpty())
            relaid.append(s.value("xlink:href").toString());
    std::sort(onFirst.begin(), onFirst.end());
    std::sort(relaid.begin(), relaid.end());
    EXPECT_EQ(relaid, onFirst) << "the page's photographs laid into its new layout";
    undo.undo();
    EXPECT_EQ(reloaded.layoutWKXFileName(ids->front()), layout);
    undo.redo();
    action([&] { reloaded.setUsingBackgroundFile(themeInfo->value("SolidFileName").toString(), 1, { ids->back() }); });
    action([&] { reloaded.setBackgroundColor(QColor(70, 110, 160), { ids->back() }); });
    ASSERT_TRUE(reloaded.saveWork());

    const QString out = qEnvironmentVariable("LUMENO_WORK_RENDER_DIR", m_dir.filePath("pages"));
    QDir().mkpath(out);
    for (const QString& id : reloaded.pageIdList()) {
        const QImage page = workfixtures::composePage(reloaded, id, 1.5);
        ASSERT_FALSE(page.isNull()) << id.toStdString();
        EXPECT_TRUE(page.save(out + "/" + id + ".png"));
        // Every filled slot shows its photograph.
        const WKXLayoutAnalysis* analysis = reloaded.detailedLayoutInfo(id);
        for (const WKXLayerRecord& l : analysis->drawingInfoList) {
            if (!l.control || l.control->type != WKXControlRecord::kImageSlot)
                continue;
            const QVariantMap s = reloaded.pageInfos().value(id)->slotInfos->value(l.control->entryName);
            if (s.value("xlink:href").toString().isEmpty())
                continue;
            const QRect area = QRectF(l.control->origin * 1.5, l.control->size * 1.5).toRect().adjusted(4, 4, -4, -4);
            EXPECT_GT(workfixtures::coloured(page, area), area.width() * area.height() / 3) << id.toStdString();
        }
    }
    const QImage last(out + "/" + ids->back() + ".png");
    EXPECT_EQ(last.pixelColor(3, 3), QColor(70, 110, 160)) << "the page's own colour";
}

// With face detection off the catalog's layout data is made without faces: the work is laid
// out from it all the same, every photograph placed once.
TEST_F(WorkFlow, PhotographsSensedWithFacesOffAreLaidOutAllTheSame)
{
    const QStringList library = makeLibrary();
    ASSERT_GE(library.size(), 10);
    setPreferences(true);
    registerAndSense();

    const QString theme = workfixtures::sampleTheme("CollagePrint");
    const QString project = m_dir.filePath("project");
    QStringList working;
    const QList<TemplateUtility::ImageEntry> entries = makeProject(theme, project, library, working);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(TemplateUtility::addImageInfo(entries, project));
    const auto imageInfo = NSXMLDocument::fromFile(project + "/work/imageinfo.xml");
    ASSERT_TRUE(imageInfo);
    EXPECT_EQ(values(*imageInfo, "//imageInfo/ibSensingParam/@value").size(), library.size()) << "every photograph was sensed";
    EXPECT_TRUE(values(*imageInfo, "//imageInfo[faceList]/@filepath").isEmpty());
    // The face photograph's data says that no faces were sought (the layout crops it to its
    // centre of interest).
    const QStringList messi = values(*imageInfo, "//imageInfo[@filepath='./srcimage/messi.jpg']/ibSensingParam/@value");
    ASSERT_EQ(messi.size(), 1);
    const QByteArray bytes = QByteArray::fromBase64(messi.front().toLatin1());
    const auto blob = tqv::SensingBlob::decode(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    ASSERT_TRUE(blob);
    EXPECT_FALSE(blob->flags & tqv::SensingBlob::kFlagFacesSought);
    EXPECT_TRUE(blob->faces.empty());
    ASSERT_TRUE(TemplateUtility::copyFaceImage(entries, project, 0));
    ASSERT_TRUE(TemplateUtility::createLayoutInfo(project));

    platform::UndoManager undo;
    WorkManager manager;
    manager.setProjectFolderPath(project);
    manager.setUndoManager(&undo);
    const QString sub = "CL_Basic";
    const auto ids = manager.createDesign(workfixtures::defaultLayout(theme), working, TemplateUtility::kCollage, &sub,
                                          TemplateUtility::kNewWork, true, true, 0);
    ASSERT_TRUE(ids);
    const QStringList placed = placedPhotos(manager, *ids);
    EXPECT_EQ(placed.size(), library.size()) << "every photograph placed once";
    EXPECT_EQ(QSet<QString>(placed.begin(), placed.end()).size(), library.size());
}

} // namespace
