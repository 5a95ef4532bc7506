// A print-project add-on as the tests see it: a main object named "CalendarPrint" over a fake
// host whose preferences point the add-on data roots into a temporary folder, and whose
// navigation tree records the nodes it is asked to delete.
#pragma once

#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudePreferences.h"
#include "editor/main/PrintMainBase.h"
#include "editor/model/IEditViewBaseController.h"

#include "platform/testsupport/TestSupport.h"

#include <QApplication>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

#include <memory>

class QDialog;
class QWidget;

namespace edittest {

class FakeHost : public platform::Object,
                 public IDiraVudeInterface,
                 public IDiraVudePreferences,
                 public IDiraVudeGlobalMenu {
public:
    platform::Object* getInterface(const QString& name) override;
    StatusCode getPreferences(std::unique_ptr<PreferenceSettings>* out) override;

    StatusCode createNode(const IDiraVudeGlobalMenuNodeInfo*, const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode deleteNode(const IDiraVudeGlobalMenuNodeInfo* node) override;
    StatusCode updateNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode updateGroupNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode selectNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode selectFolderNode(const QString&) override { return 0; }

    QString dataRoot;
    QString tempRoot;
    bool preferencesFail = false;
    // Project identifiers the tree holds; deleting any other one fails, as for a missing node.
    QSet<QString> nodes;
    QStringList deletedNodes;
    // Answers "IDiraVudeLiaisonAction" when set.
    platform::Object* liaison = nullptr;
    // Answers "IDiraVudePrint" when set.
    platform::Object* print = nullptr;
};

class TestPrintMain : public PrintMainBase {
public:
    QString addonName() const override { return QStringLiteral("CalendarPrint"); }
};

// The edit screen as the data model sees it, showing nothing: the view and the data model it
// was given; tests override what they watch.
class QuietScreen : public IEditViewBaseController {
public:
    EditViewBase* editView() const override { return view; }
    EditDataManagerBase* dataManager() const override { return data; }
    void finishOperation() override { }
    void showPreview(quint32) override { }
    void redrawPageView(quint32) override { }
    void updatePageThumbnail(quint32) override { }
    void finishObjectAddMode() override { }
    void isEnabledChangeActionButtons(bool, quint32) override { }
    void refleshPageTab(quint32, quint32, const QString&) override { }
    bool pageViewIsFitting() const override { return true; }
    QPointF pageViewCenter() const override { return {}; }
    void focusPageStripIfWindowHasFocus() override { }
    IMaterialList* materialList() const override { return nullptr; }

    EditViewBase* view = nullptr;
    EditDataManagerBase* data = nullptr;
};

// The data roots and the users' folders inside one temporary home.
class AddOnFixture {
public:
    AddOnFixture();
    ~AddOnFixture();
    QString work() const { return host.dataRoot + QStringLiteral("/CalendarPrint/work"); }

    testsupport::TempHome home;
    FakeHost host;
    TestPrintMain main;
};

// Answers every modal alert with its default button (or the button of that title) and keeps
// its text.
class AlertAnswerer {
public:
    explicit AlertAnswerer(const QString& buttonTitle = {});
    QStringList texts;

private:
    QTimer m_timer;
};

// Answers every information dialog of the editor (its "do not show again" left off) with OK
// and keeps its text.
class InformationNotes {
public:
    InformationNotes();
    QStringList texts;

private:
    QTimer m_timer;
};

// Counts the showings of a widget of one object name (a wait window comes and goes between
// two ticks of any timer).
class ShownWatcher : public QObject {
public:
    explicit ShownWatcher(QString objectName);
    ~ShownWatcher() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    int shown = 0;
    // It was modal every time.
    bool modal = true;

private:
    QString m_name;
};

// Plays steps on the modal dialog of that object name while it runs, one step a tick. A dialog
// that outlives its steps (a step that failed) is rejected, not left to hang.
class ModalDialogDriver {
public:
    using Step = std::function<void(QDialog*)>;
    ModalDialogDriver(const QString& dialogName, std::deque<Step> steps);
    bool done() const { return m_steps.empty(); }

private:
    QString m_name;
    std::deque<Step> m_steps;
    QTimer m_timer;
    bool m_busy = false;
    int m_idleTicks = 0;
};

// A proposed work in the Showcase folder as the proposal run leaves it: the slot's work folder
// (with its "work" folder) and, for a non-empty `keyword`, the slot's list file naming the
// work and its launch keyword. The work folder's path.
QString writeProposal(int slot, const QString& keyword);

} // namespace edittest
