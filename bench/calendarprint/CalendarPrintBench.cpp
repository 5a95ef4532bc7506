// Refreshing the cells of a twelve-month calendar made from the sample calendar theme (51
// calendar entries a page: year, month, weekday names, a day grid with double cells), as a
// settings change does, beside raw pugixml on the same twelve page documents: each entry's
// type found with an XPath query and the day numbers written into its texts. Each time is the
// median of several runs. Target: at most 200 ms, and at most 10 times the raw XML time.
#include "bench/BenchTargets.h"
#include "addons/calendarprint/workmanager/CalendarPrintWorkManager.h"

#include "templates/theme/ThemeUtility.h"
#include "workdocs/format/WKXPageDocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Odd, so the sorted times have a true middle: of nine, index 9 / 2 = 4 has four on either side.
constexpr int kRuns = 9;

// Calls fn kRuns times in a row on the same captured state, so whatever one run changes the next
// one sees; both callers below rely on that.
template <class Fn>
double medianSeconds(Fn fn)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        times.push_back(double(t.nsecsElapsed()) / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the QGuiApplication is constructed, which picks its platform then; a
    // value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir root(QStringLiteral(LUMENO_APP_FOLDER "/AddOn/CalendarPrint/template"));
    const QStringList themes = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (themes.isEmpty()) {
        std::fprintf(stderr, "no sample calendar theme in %s\n", qPrintable(root.path()));
        return 1;
    }
    // Declared before the work manager, so it is destroyed after it: the folder is still there for
    // as long as the manager lives.
    QTemporaryDir project;
    ThemeUtility utility;
    const auto theme = utility.getThemeFromDirectory(root.filePath(themes.front()));
    quint32 error = 0;
    // The order matters: theme is dereferenced only once it is known to hold a value.
    if (!theme || !utility.copyTheme(&*theme, project.path(), &error))
        return 1;
    QDir(project.path()).mkpath(QStringLiteral("work"));
    CalendarPrintWorkManager work;
    work.setProjectFolderPath(project.path());
    const QString subCategory = QStringLiteral("Cal_1M");
    const QString layout = theme->value(QStringLiteral("DefaultPaperInfo")).toMap().value(QStringLiteral("DefaultLayout")).toMap()
                               .value(QStringLiteral("LayoutFile")).toString();
    // The page count is checked because the printed figure speaks of 12 pages.
    if (!work.createDesign(layout, {}, 2, &subCategory, 0, false, false, 0) || work.pageIdList().size() != 12)
        return 1;
    QVariantMap settings = work.calendarInfo().value_or(QVariantMap());
    settings.insert(QStringLiteral("baseMonth"), 1);
    settings.insert(QStringLiteral("calendarType"), 1);
    settings.insert(QStringLiteral("span"), 12);
    int year = 2020;
    const double ours = medianSeconds([&] {
        // Raised before use, so the nine runs refresh 2021 to 2029 and none repeats the year
        // before it.
        settings.insert(QStringLiteral("baseYear"), ++year);
        work.updateCalendar(settings, false);
    });

    std::vector<std::string> pages;
    for (const QString& id : work.pageIdList())
        pages.push_back(work.pageInfos().value(id)->tree->xmlDataForSaving().toStdString());
    std::vector<pugi::xml_document> documents(pages.size());
    // Parsed outside the timing, as the queries below are compiled outside it: the raw time holds
    // only evaluating them and writing texts.
    for (size_t i = 0; i < pages.size(); ++i)
        documents[i].load_string(pages[i].c_str());
    const pugi::xpath_query entries("/wkx/child::*/page/app/entry");
    const pugi::xpath_query type("./param/property[@key='calEntryType']");
    const pugi::xpath_query texts("./descendant::*[self::fstext or self::stext]");
    int written = 0;
    const double raw = medianSeconds([&] {
        for (pugi::xml_document& document : documents)
            for (const pugi::xpath_node& entry : entries.evaluate_node_set(document)) {
                const pugi::xpath_node property = type.evaluate_node(entry);
                if (!property)
                    continue;
                const std::string value = property.node().attribute("value").value();
                for (const pugi::xpath_node& text : texts.evaluate_node_set(entry)) {
                    // Writes what follows the first four characters: a six-character value gives
                    // its last two. With four or fewer, or no value attribute, it writes "1".
                    text.node().text().set(value.size() > 4 ? value.c_str() + 4 : "1");
                    // Adds up over all runs, hence the division by kRuns where it is printed.
                    ++written;
                }
            }
    });
    // Both limits are in seconds. They meet at a raw time of 20 ms: at 15 ms the ratio is the
    // tighter one (150 ms), at 30 ms the fixed 200 ms is.
    const bool met = ours <= 0.2 && ours <= 10 * raw;
    std::printf("calendar refresh of 12 pages: %.1f ms; raw pugixml queries and writes: %.2f ms; ratio %.1f (%d texts); "
                "target %s\n",
                ours * 1e3, raw * 1e3, raw > 0 ? ours / raw : 0.0, written / kRuns,
                bench::target("calendar refresh <= 200 ms and <= 10 x raw pugixml", met));
    return bench::targetsExitCode();
}
