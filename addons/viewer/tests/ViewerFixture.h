// What the viewer tests share: the plug-in copied into a private application folder and
// loaded through GXDetailViewHelper, as the host loads it; a catalog open in a private
// folder; a caller that places the two views in a window and records its callbacks; and
// helpers for the viewers' widgets and their messages.
#pragma once

#include "catalog/db/tests/CatalogFixtures.h"

#include "common/contract/DetailViewSettings.h"
#include "common/contract/GXDetailViewHelper.h"

#include "platform/testsupport/TestSupport.h"

#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace viewertest {

// One callback of the viewer: its "FilePath" and whether "AdditionalInformation" came along.
struct Callback {
    QString filePath;
    bool hasAdditionalInformation = false;
};

// A caller of the detail viewer: a window with the viewer's two views and a context menu whose
// items tagged 160 and 170 count their runs.
class Caller {
public:
    Caller();
    ~Caller();

    // Opens the viewer on `paths`; false when the frame refused. `prepare` may change the
    // settings first.
    bool open(const QStringList& paths, quint32 index = 0,
              const std::function<void(DetailViewSettings&)>& prepare = {});
    // Closes it as a caller does: the views go, the frame is released.
    void release();

    IDetailViewFrame* frame() const { return m_frame.get(); }
    std::shared_ptr<DetailViewSettings> settings() const { return m_settings; }
    QWidget* window() const { return m_window.get(); }
    QVariantMap views() const { return m_views; }
    // A named widget of the viewer (its detail view, control view or remote control).
    template <class T>
    T* find(const QString& name) const
    {
        for (QWidget* root : roots()) {
            if (!root)
                continue;
            if (root->objectName() == name)
                if (auto* typed = dynamic_cast<T*>(static_cast<QObject*>(root)))
                    return typed;
            for (QObject* child : root->findChildren<QObject*>(name)) {
                if (auto* typed = dynamic_cast<T*>(child))
                    return typed;
            }
        }
        return nullptr;
    }
    // The viewer kind on screen: "picture", "pdf" or "movie".
    QString viewerKind() const;
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    QList<Callback> closes;
    QList<Callback> updates;
    int deleteCommands = 0;
    int printCommands = 0;

private:
    QList<QWidget*> roots() const;

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QMenu> m_menu;
    QObject m_target;
    std::unique_ptr<IDetailViewFrame> m_frame;
    std::shared_ptr<DetailViewSettings> m_settings;
    QVariantMap m_views;
};

// A private home (settings, common folder) and a catalog whose library folder is managed.
class ViewerTest : public fixtures::CatalogTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers files of the library in the catalog at once.
    void registerFiles(const QStringList& paths);
    qint64 browseCountOf(const QString& path);

    std::unique_ptr<testsupport::TempHome> m_home;
};

// The test movies: the pattern movies of tools/common-image and the viewer's own.
QString patternMovie(const char* name);
QString viewerMovie(const char* name);
// Waits up to `ms` for `done`, running events.
bool waitFor(const std::function<bool()>& done, int ms = 3000);
// Closes the next application-modal message that appears within `ms` with its default
// button and answers its text ("" when none came). Runs `action`, which shows it.
QString answerMessage(const std::function<void()>& action, int ms = 3000);
// The frame number of a pattern movie's picture (its green level is 4 N).
int patternFrameOf(const QImage& image);

} // namespace viewertest
