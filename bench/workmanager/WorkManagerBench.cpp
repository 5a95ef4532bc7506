// Creating a work of 400 photographs from the collage sample theme (five slots a page, the
// photographs laid in by the real auto layouter) and saving it, beside a raw pugixml pass
// over the same document traffic: the template read for the design list, the image
// information read and cut into chunks, for every page its design, the remaining image
// information, the layout information and the laid-out page parsed and the placed entries
// taken out, and every page document and the page sequence parsed and saved.
//
// The photographs are real (Debian's wallpapers and opencv-doc's pictures), sensed by the
// photo engine once before timing, and repeated to 400 entries under their own names.
// Both sides flush what they saved to disk the same way and take turns. Each time is the
// median of several runs. Targets: at most 2 s, and at most 5 times the raw XML time.
//
//   workmanager_bench [folder]   (with a folder: the project is kept there)
#include "bench/BenchTargets.h"
#include "platform/undo/UndoManager.h"
#include "templates/theme/ThemeUtility.h"
#include "templates/utility/TemplateUtility.h"
#include "workdocs/manager/WorkFolderWriter.h"
#include "workdocs/manager/WorkManager.h"
#include "wrappers/tqv/TQVHelper.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <sstream>
#include <vector>

namespace {

constexpr int kPhotos = 400;
constexpr int kRuns = 7;

template <class Fn>
double seconds(Fn fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e9;
}

QStringList realPhotos()
{
    QStringList out;
    QDirIterator walls("/usr/share/wallpapers", { "*.jpg" }, QDir::Files, QDirIterator::Subdirectories);
    while (walls.hasNext() && out.size() < 24)
        out.append(walls.next());
    for (const char* name : { "messi5.jpg", "fruits.jpg", "baboon.jpg", "building.jpg", "home.jpg", "aero1.jpg",
                              "butterfly.jpg", "HappyFish.jpg", "apple.jpg", "lena.jpg", "starry_night.jpg", "orange.jpg" }) {
        const QString p = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/") + QLatin1String(name);
        if (QFileInfo::exists(p))
            out.append(p);
    }
    out.sort();
    return out;
}

struct Sensed {
    QSize size;
    QByteArray blob;
    QList<std::shared_ptr<FacePosition>> faces;
};

Sensed sense(const QString& path)
{
    Sensed s;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    s.size = reader.size();
    const double k = std::sqrt(1e6 / std::max(1.0, double(s.size.width()) * s.size.height()));
    if (k < 1)
        reader.setScaledSize((QSizeF(s.size) * k).toSize());
    const QImage image = reader.read();
    void* exif = TQVHelper::openExifInfoWithPath(path);
    uint32_t bytes = 0;
    std::optional<TQVHelper::FacePositionList> faces;
    TQVHelper::executeSensingWithImage(&image, exif, true, &s.blob, &bytes, &faces);
    TQVHelper::closeExifInfo(exif);
    if (faces)
        for (const auto& f : *faces) {
            // Corners in the photograph's own pixels.
            auto scaled = std::make_shared<FacePosition>();
            const double back = double(s.size.width()) / std::max(1, image.width());
            scaled->setLeftTop(f->leftTop() * back);
            scaled->setRightTop(f->rightTop() * back);
            scaled->setLeftBottom(f->leftBottom() * back);
            scaled->setRightBottom(f->rightBottom() * back);
            s.faces.append(scaled);
        }
    return s;
}

// The full image information of 400 photographs and the layout information of their persons
// (a person per face of a source picture).
void writeSideFiles(const QString& project, const QStringList& sources, QStringList* images)
{
    std::vector<Sensed> sensed;
    for (const QString& p : sources)
        sensed.push_back(sense(p));
    pugi::xml_document info;
    pugi::xml_node root = info.append_child("imageInfoList");
    root.append_attribute("xmlns") = "http://lumeno.org/ns/wkx/tqv/1.0";
    root.append_attribute("xmlns:xlink") = "http://www.w3.org/1999/xlink";
    QDir().mkpath(project + "/work/srcimage");
    PersonGroupInfo persons;
    for (int i = 0; i < kPhotos; ++i) {
        const int k = i % int(sources.size());
        const Sensed& s = sensed[size_t(k)];
        const QString name = QStringLiteral("photo%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        QFile::link(sources[k], project + "/work/srcimage/" + name);
        images->append(project + "/work/srcimage/" + name);
        pugi::xml_node e = root.append_child("imageInfo");
        e.append_attribute("filepath") = ("./srcimage/" + name).toUtf8().constData();
        pugi::xml_node size = e.append_child("imageSize");
        size.append_attribute("width") = s.size.width();
        size.append_attribute("height") = s.size.height();
        pugi::xml_node date = e.append_child("capturedDate").append_child("dateTime");
        const QDateTime when = QDateTime(QDate(2023, 1, 1), QTime(10, 0)).addSecs(qint64(i) * 86400 + k * 60);
        for (const auto& [a, v] : { std::pair { "year", when.date().year() }, { "month", when.date().month() },
                                    { "day", when.date().day() }, { "hour", when.time().hour() },
                                    { "minute", when.time().minute() }, { "second", 0 } })
            date.append_attribute(a) = v;
        pugi::xml_node app = e.append_child("applicationData");
        app.append_attribute("rating") = i % 6;
        app.append_attribute("browseTime") = i % 4;
        app.append_attribute("printTimes") = 0;
        if (!s.blob.isEmpty())
            e.append_child("ibSensingParam").append_attribute("value") = s.blob.toBase64().constData();
        if (!s.faces.isEmpty()) {
            pugi::xml_node list = e.append_child("faceList");
            for (int f = 0; f < s.faces.size(); ++f) {
                const quint32 person = quint32(100 + k * 4 + f);
                if (persons.isExistPerson(person) < 0)
                    (k % 3 == 0 ? persons.addMainPerson(person) : persons.addOtherPerson(person));
                pugi::xml_node face = list.append_child("face");
                face.append_attribute("id") = person;
                face.append_attribute("manual") = "no";
                pugi::xml_node q = face.append_child("area").append_child("quadrangle");
                const auto& p = *s.faces[f];
                for (const auto& [a, v] : { std::pair { "ltx", p.leftTop().x() }, { "lty", p.leftTop().y() },
                                            { "rtx", p.rightTop().x() }, { "rty", p.rightTop().y() },
                                            { "lbx", p.leftBottom().x() }, { "lby", p.leftBottom().y() },
                                            { "rbx", p.rightBottom().x() }, { "rby", p.rightBottom().y() } })
                    q.append_attribute(a) = qint64(v);
            }
        }
    }
    info.save_file((project + "/work/imageinfo.xml").toUtf8().constData());
    QFile layout(project + "/work/layoutinfo.xml");
    layout.open(QIODevice::WriteOnly);
    layout.write(TemplateUtility::createLayoutInfoXml(persons).toUtf8());
}

std::string text(const pugi::xml_document& doc, unsigned flags)
{
    std::ostringstream out;
    doc.save(out, "    ", flags);
    return out.str();
}

// The raw pugixml pass over the document traffic of one work creation and save, each
// document parsed and saved as often as the creation does it: the template for the design
// list and for the analysis of its page; the image and layout information once; per page
// the remaining image information and the design as the layout engine reads them, the
// laid-out page written, and the remaining image information read again with the laid-out
// page, the placed entries taken out and written back; every laid-out page read, and saved
// with the page sequence, and flushed to disk as the work's save flushes its files.
void rawPass(const QString& templatePath, const QString& imageInfoPath, const QString& layoutInfoPath,
             const std::vector<std::string>& designs, const std::vector<std::string>& laidOut, const QString& out)
{
    for (int i = 0; i < 3; ++i) {
        pugi::xml_document t;
        t.load_file(templatePath.toUtf8().constData());
    }
    pugi::xml_document info, options;
    info.load_file(imageInfoPath.toUtf8().constData());
    options.load_file(layoutInfoPath.toUtf8().constData());
    const std::string layoutInfo = text(options, pugi::format_raw);
    std::vector<std::string> pool;
    {
        pugi::xml_document chunk;
        pugi::xml_node root = chunk.append_copy(info.document_element());
        while (root.first_child())
            root.remove_child(root.first_child());
        int n = 0;
        for (pugi::xml_node e : info.document_element().children("imageInfo")) {
            root.append_copy(e);
            if (++n == 100) {
                pool.push_back(text(chunk, pugi::format_raw));
                while (root.first_child())
                    root.remove_child(root.first_child());
                n = 0;
            }
        }
        if (n)
            pool.push_back(text(chunk, pugi::format_raw));
    }
    for (size_t p = 0; p < designs.size() && p < laidOut.size(); ++p) {
        for (const std::string& chunkText : pool) {
            pugi::xml_document chunk;
            chunk.load_string(chunkText.c_str());
        }
        pugi::xml_document design, engineOptions;
        design.load_string(designs[p].c_str());
        engineOptions.load_string(layoutInfo.c_str());
        pugi::xml_document page;
        page.load_string(laidOut[p].c_str());
        const std::string written = text(page, pugi::format_raw);
        std::vector<std::string> next;
        for (const std::string& chunkText : pool) {
            pugi::xml_document chunk, placedPage;
            chunk.load_string(chunkText.c_str());
            placedPage.load_string(written.c_str());
            for (const pugi::xpath_node& n : placedPage.select_nodes("//*[name()='tqv:image']/@xlink:href")) {
                if (!*n.attribute().value())
                    continue;
                for (pugi::xml_node e : chunk.document_element().children("imageInfo"))
                    if (std::strcmp(n.attribute().value(), e.attribute("filepath").value()) == 0) {
                        chunk.document_element().remove_child(e);
                        break;
                    }
            }
            if (chunk.document_element().first_child())
                next.push_back(text(chunk, pugi::format_raw));
        }
        pool = std::move(next);
    }
    QDir().mkpath(out + "/wkx");
    for (size_t p = 0; p < laidOut.size(); ++p) {
        pugi::xml_document page;
        page.load_string(laidOut[p].c_str());
        page.save_file((out + QStringLiteral("/wkx/WorkPageID%1.wkx").arg(p)).toUtf8().constData());
    }
    pugi::xml_document seq;
    pugi::xml_node contents = seq.append_child("wkx").append_child("contents");
    for (size_t p = 0; p < laidOut.size(); ++p)
        contents.append_child("page").append_attribute("id") = QStringLiteral("WorkPageID%1").arg(p).toUtf8().constData();
    seq.save_file((out + "/docseq.wkx").toUtf8().constData());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir scratch;
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : scratch.path();
    const QString project = root + "/project";
    QDir(project).removeRecursively();

    const QString addOn = QStringLiteral(LUMENO_APP_FOLDER "/AddOn/CollagePrint/template");
    const QStringList themes = QDir(addOn).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (themes.isEmpty()) {
        std::fprintf(stderr, "workmanager_bench: the collage sample theme is not staged in %s\n", qPrintable(addOn));
        return 1;
    }
    ThemeUtility utility;
    const auto theme = utility.getThemeFromDirectory(addOn + "/" + themes.front(), "JP");
    quint32 error = 0;
    QDir().mkpath(project);
    if (!theme || !utility.copyTheme(&*theme, project, &error))
        return 1;
    const QString layout = theme->value("DefaultPaperInfo").toMap().value("DefaultLayout").toMap().value("LayoutFile").toString();
    const QString pattern = theme->value("DefaultPaperInfo").toMap().value("DefaultPattern").toMap().value("BackgroundFile").toString();
    const QStringList sources = realPhotos();
    if (sources.size() < 10) {
        std::fprintf(stderr, "workmanager_bench: real photographs missing (plasma-workspace-wallpapers, opencv-doc)\n");
        return 1;
    }
    QStringList images;
    writeSideFiles(project, sources, &images);
    std::printf("%d photographs from %lld real pictures, collage theme (%s)\n", kPhotos, qlonglong(sources.size()),
                qPrintable(layout));

    // Ours: a fresh work manager creates the work and saves it.
    const QString sub = theme->value("type").toMap().value("subCategory").toString();
    int pages = 0;
    auto createAndSave = [&](std::vector<double>* creations) {
        QElapsedTimer creation;
        creation.start();
        platform::UndoManager undo;
        WorkManager manager;
        manager.setProjectFolderPath(project);
        manager.setUndoManager(&undo);
        const auto ids = manager.createDesign(layout, images, TemplateUtility::kCollage, &sub, 0, true, true, 0);
        manager.setDefaultBackground(pattern, 0);
        if (creations)
            creations->push_back(double(creation.nsecsElapsed()) / 1e9);
        if (!ids || !manager.saveWork())
            std::fprintf(stderr, "workmanager_bench: creating or saving failed\n");
        pages = ids ? int(ids->size()) : 0;
    };
    // A first run makes the documents the raw pass reads.
    createAndSave(nullptr);

    const QString templatePath = project + "/template/wkx/" + layout;
    std::vector<std::string> designs, laidOut;
    {
        const QStringList once = TemplateUtility::createDesignXmlList(templatePath, TemplateUtility::kCollage, 0, 0).value_or(QStringList());
        for (int i = 0; i < pages; ++i)
            for (const QString& d : once)
                designs.push_back(d.toStdString());
        for (const QString& f : QDir(project + "/work/wkx").entryList({ "*.wkx" }, QDir::Files)) {
            QFile file(project + "/work/wkx/" + f);
            file.open(QIODevice::ReadOnly);
            laidOut.push_back(file.readAll().toStdString());
        }
    }
    // The two take turns, so that a busy machine slows both alike.
    int rawRun = 0;
    std::vector<double> creations, rawXml, oursTimes, rawTimes;
    for (int run = 0; run < kRuns; ++run) {
        oursTimes.push_back(seconds([&] { createAndSave(&creations); }));
        // Saved means on disk, for the reference as for the work: the same flush follows the pass.
        rawTimes.push_back(seconds([&] {
            const QString out = root + QStringLiteral("/raw%1").arg(rawRun++);
            QElapsedTimer xml;
            xml.start();
            rawPass(templatePath, project + "/work/imageinfo.xml", project + "/work/layoutinfo.xml", designs, laidOut, out);
            rawXml.push_back(double(xml.nsecsElapsed()) / 1e9);
            WorkFolderWriter::flush(out);
        }));
    }
    std::sort(oursTimes.begin(), oursTimes.end());
    std::sort(rawTimes.begin(), rawTimes.end());
    const double ours = oursTimes[oursTimes.size() / 2], raw = rawTimes[rawTimes.size() / 2];
    std::sort(creations.begin(), creations.end());
    std::sort(rawXml.begin(), rawXml.end());
    for (int i = 0; i < rawRun; ++i)
        QDir(root + QStringLiteral("/raw%1").arg(i)).removeRecursively();

    const double ratio = ours / raw;
    const double creation = creations[creations.size() / 2], xml = rawXml[rawXml.size() / 2];
    std::printf("work of %d pages created and saved: %.3f s (target <= 2 s: %s); creation alone %.3f s\n", pages, ours,
                bench::target("work manager: a work made and saved <= 2 s", ours <= 2), creation);
    std::printf("raw pugixml pass over the same documents, saved: %.3f s (the pass alone %.3f s)\n", raw, xml);
    std::printf("ratio %.2f (target <= 5: %s); creation over the pass alone %.2f\n", ratio, bench::target("work manager <= 5 x raw pugixml", ratio <= 5),
                creation / xml);
    return bench::targetsExitCode();
}
