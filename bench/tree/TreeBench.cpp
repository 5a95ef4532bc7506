// Expanding a folder of the navigation tree that holds 5,000 sub-folders (every tenth with two
// of its own, every fiftieth with only a hidden one, and files beside them), side by side with
// `find DIR -mindepth 1 -maxdepth 2 -type d` on the same folder, which reads the same two
// levels. Both are timed warm, best of several runs:
//   - the folder's nodes alone (listing, the supported-folder rules, the triangles, sorting);
//   - the whole first expansion in the outline (the nodes, the tree model, the view's layout).
// Prints the times and the ratios; the target is the whole expansion within 2 x find.
//
//   tree_bench [--folders N] [--runs N]
#include "bench/BenchTargets.h"
#include "app/settings/DiraVudeSettings.h"
#include "app/tests/RecordingTreeHost.h"
#include "app/tree/FolderNodeBuilder.h"
#include "app/tree/GlobalMenuOutlineView.h"
#include "app/tree/GlobalMenuTreeModel.h"
#include "app/tree/SystemVolumes.h"
#include "app/tree/TreeViewController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

int argument(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], name) == 0)
            return std::max(1, atoi(argv[i + 1]));
    }
    return fallback;
}

bool makeTree(const QString& root, int folders)
{
    QDir dir(root);
    for (int i = 1; i <= folders; ++i) {
        const QString name = QStringLiteral("folder %1").arg(i, 4, 10, QLatin1Char('0'));
        if (!dir.mkdir(name))
            return false;
        if (i % 10 == 0 && (!dir.mkpath(name + "/a") || !dir.mkpath(name + "/b")))
            return false;
        if (i % 50 == 0 && !dir.mkpath(name + "/.hidden"))
            return false;
    }
    for (int i = 0; i < 200; ++i) {
        QFile file(dir.filePath(QStringLiteral("photo %1.jpg").arg(i)));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

double bestMs(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int folders = argument(argc, argv, "--folders", 5000);
    const int runs = argument(argc, argv, "--runs", 7);
    QTemporaryDir home;
    const QString root = home.filePath("volume/big");
    if (!QDir().mkpath(root) || !makeTree(root, folders)) {
        std::fprintf(stderr, "cannot make the folder tree\n");
        return 1;
    }

    // find, the reference: the same two levels of folders.
    int findLines = 0;
    const double findMs = bestMs(runs, [&] {
        QProcess find;
        find.start("find", { root, "-mindepth", "1", "-maxdepth", "2", "-type", "d" });
        find.waitForFinished(-1);
        findLines = int(find.readAllStandardOutput().count('\n'));
    });

    int nodes = 0;
    const double buildMs = bestMs(runs, [&] { nodes = int(FolderNodeBuilder::createSubDirectoryNodes(root).size()); });

    // The whole expansion, in an outline of the usual size.
    SystemVolumes::setMountedVolumePathsForTesting(QStringList { home.filePath("volume") });
    DiraVudeSettings settings(home.filePath("user.plist"), home.filePath("defaults.plist"));
    RecordingTreeHost host;
    host.settings = &settings;
    int rows = 0;
    // The folder's first expansion, as a user meets it: in a tree of its own each time, so that
    // nothing of an earlier expansion (the names' measured widths) is known yet.
    double expandMs = 1e300;
    for (int run = 0; run < runs; ++run) {
        TreeViewController tree(&host, nullptr);
        tree.addChildNodeAtEndOfTop(FolderNodeBuilder::createDirectoryNode());
        tree.treeView()->resize(240, 600);
        tree.treeView()->show();
        tree.expandNode(tree.itemAtIndexPath({ 0 }));
        tree.expandNode(tree.itemAtIndexPath({ 0, 0 }));
        const QPersistentModelIndex big(tree.itemAtIndexPath({ 0, 0, 0 }));
        GlobalMenuOutlineView* outline = tree.oOutlineView();
        QElapsedTimer timer;
        timer.start();
        outline->expandItem(big);
        // The view lays out and paints what the expansion shows.
        outline->viewport()->repaint();
        expandMs = std::min(expandMs, double(timer.nsecsElapsed()) / 1e6);
        rows = tree.oTreeController()->rowCount(big);
    }

    std::printf("folder with %d sub-folders (%d folders two levels deep by find)\n", folders, findLines);
    std::printf("  find -mindepth 1 -maxdepth 2 -type d   %8.2f ms\n", findMs);
    std::printf("  folder nodes (%d)                    %8.2f ms   %.2f x find\n", nodes, buildMs, buildMs / findMs);
    std::printf("  whole expansion in the outline (%d rows) %6.2f ms   %.2f x find (target <= 2): %s\n", rows, expandMs,
                expandMs / findMs, bench::target("tree: a folder's whole expansion <= 2 x find", expandMs <= 2 * findMs));
    SystemVolumes::setMountedVolumePathsForTesting(std::nullopt);
    const bool ok = nodes == folders && rows == folders;
    if (!ok)
        std::fprintf(stderr, "wrong number of nodes\n");
    return bench::targetsExitCode(ok ? 0 : 1);
}
