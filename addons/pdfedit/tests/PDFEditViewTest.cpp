// The PDF edit view as the host drives it, and the "PDFEdit" liaison: refused inputs, the
// reset list, the unsaved-changes question, the saved paths handed back, the controller's life.
#include "addons/pdfedit/PDFEditLiaisonExec.h"
#include "addons/pdfedit/PDFEditView.h"
#include "addons/pdfedit/PDFEditViewController.h"
#include "addons/pdfedit/tests/PDFEditTestFiles.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/settings/PreferenceSettings.h"
#include "common/ui/AlertPanel.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCacheManager.h"

#include "platform/core/TemporaryFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class Host : public platform::Object,
             public IDiraVudeInterface,
             public IDiraVudePreferences,
             public IDiraVudeViewController,
             public IDiraVudeLiaisonAction {
public:
    platform::Object* getInterface(const QString&) override { return this; }
    StatusCode getPreferences(std::unique_ptr<PreferenceSettings>* out) override
    {
        auto settings = std::make_unique<PreferenceSettings>();
        settings->setAddOnDataRoot(dataRoot);
        settings->setAddOnTempDataRoot(dataRoot + QStringLiteral("/temp"));
        *out = std::move(settings);
        return kStatusOK;
    }
    void showLeftView() override { leftShown = true; }
    void hideLeftView() override { leftShown = false; }
    StatusCode requestDestroyAddOnView(platform::Object* view) override
    {
        destroyRequests.append(view);
        return 0;
    }
    void requestDisplayMode(int) override { }
    void setEnabledMainWindow(bool) override { }
    bool displayApplicationManual() override { return false; }
    bool lockViewManagerIfNeeded() override { return false; }
    void unlockViewManager() override { }
    StatusCode requestLiaison(const QString&, const QString&, platform::Object*, const QVariantList&, QVariant*, QWidget*) override
    {
        return 0;
    }
    StatusCode notifyLiaisonEnd(platform::Object* delegate, const QVariant& result, platform::Object*) override
    {
        endedFor = delegate;
        liaisonResult = result;
        return 0;
    }
    StatusCode enumLiaisonAction(QVariantList*) override { return 0; }
    StatusCode enumActionControl(QList<std::shared_ptr<ActionControl>>*) override { return 0; }

    QString dataRoot;
    bool leftShown = true;
    QList<platform::Object*> destroyRequests;
    platform::Object* endedFor = nullptr;
    QVariant liaisonResult;
};

// Answers every alert with its default or its alternate button and keeps the texts.
class Alerts {
public:
    Alerts()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* panel = dynamic_cast<AlertPanel*>(QApplication::activeModalWidget()); panel && panel->isVisible()) {
                texts.append(panel->messageLabel()->text());
                if (pressReturn)
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : panel, Qt::Key_Return);
                else
                    (accept || !panel->alternateButton() ? panel->defaultButton() : panel->alternateButton())->click();
            }
        });
        m_timer.start();
    }
    QStringList texts;
    bool accept = true;
    bool pressReturn = false; // answer as a person who just presses Return

private:
    QTimer m_timer;
};

class EditorView : public ::testing::Test {
protected:
    testsupport::TempHome home;
    bool cache = (GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), 1 << 22), true);
    Host host;

    void SetUp() override { host.dataRoot = home.file(QStringLiteral("addon")); }
    void TearDown() override { PDFEditViewController::sharedRelease(); }
};

TEST_F(EditorView, TheHostsRoadRefusalsResetListQuestionAndSettings)
{
    Alerts alerts;
    PDFEditView view;
    view.setDiraVudeIF(&host);
    view.initialize();
    EXPECT_EQ(view.setDataSource({}, 0), PDFEditView::kStatusNoInputFile);
    EXPECT_EQ(alerts.texts, QStringList { QStringLiteral("IDS_ERROR9_MSG_1") });
    const QString doc = pdfedittest::pdf(home, QStringLiteral("doc.pdf"), 2);
    const QString picture = pdfedittest::image(home, QStringLiteral("picture.png"));
    ASSERT_EQ(view.setDataSource({ doc, picture, doc }, 0), kStatusOK);
    PDFEditViewController* controller = PDFEditViewController::sharedController();
    EXPECT_EQ(controller->collectionView()->count(), 5);
    EXPECT_EQ(controller->resetFiles(), QStringList({ doc, picture }));
    EXPECT_EQ(controller->undoCount(), 0);
    EXPECT_FALSE(controller->changedFlag());

    QWidget window;
    QWidget* addOnView = nullptr;
    QWidget* controlView = nullptr;
    QMenu* menu = nullptr;
    ASSERT_EQ(view.createView(&window, &addOnView, &controlView, &menu), kStatusOK);
    EXPECT_EQ(addOnView, controller);
    EXPECT_TRUE(controlView && menu);
    EXPECT_FALSE(host.leftShown);
    addOnView->resize(800, 500);
    addOnView->show();
    // Every control is reached by Tab and read by a screen reader as what it does.
    for (QWidget* pane : {addOnView, controlView}) {
        for (QWidget* control : pane->findChildren<QWidget*>()) {
            const bool button = qobject_cast<QAbstractButton*>(control);
            // Scroll bars are read by their kind and moved by the list's own keys.
            if (qobject_cast<QScrollBar*>(control)
                || (!button && !qobject_cast<QAbstractSlider*>(control) && !qobject_cast<QLineEdit*>(control)))
                continue;
            const QString said = control->accessibleName().isEmpty() && button
                ? static_cast<QAbstractButton*>(control)->text()
                : control->accessibleName();
            EXPECT_FALSE(said.isEmpty()) << control->metaObject()->className() << " " << control->objectName().toStdString() << " in " << (control->parentWidget() ? control->parentWidget()->metaObject()->className() : "") << " has no name";
            EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus) << control->objectName().toStdString() << " is not reached by Tab";
        }
    }
    EXPECT_TRUE(view.canDestroyView()); // nothing changed: no question
    EXPECT_EQ(alerts.texts.size(), 1);

    controller->moveLast();
    alerts.accept = false;
    EXPECT_FALSE(view.canDestroyView());
    EXPECT_TRUE(controller->changedFlag());
    // Return takes the safe answer: the pages stay.
    alerts.pressReturn = true;
    EXPECT_FALSE(view.canDestroyView());
    EXPECT_TRUE(controller->changedFlag());
    alerts.pressReturn = false;
    alerts.accept = true;
    EXPECT_TRUE(view.canDestroyView());
    EXPECT_EQ(alerts.texts.value(1), QStringLiteral("IDS_ZNVEX_MSG_16"));
    EXPECT_TRUE(QFileInfo::exists(host.dataRoot + QStringLiteral("/PDFEdit/PDFEditSettings.plist")));
    EXPECT_TRUE(view.getResult().isEmpty());
    view.destroyView();
    EXPECT_TRUE(host.leftShown);
    view.unInitialize();
    view.unInitialize(); // one balancing call too many changes nothing
    EXPECT_FALSE(PDFEditViewController::hasSharedController());
}

TEST_F(EditorView, TheLiaisonRefusesEmptyRequestsAndHandsTheSavedPathsBack)
{
    Alerts alerts;
    PDFEditLiaisonExec liaison;
    liaison.setDiraVudeIF(&host);
    Host requester;
    EXPECT_EQ(liaison.setLiaisonParameters(QStringLiteral("PDFEdit"), &requester, {}), kStatusInvalidArgument);
    EXPECT_EQ(liaison.setLiaisonParameters(QStringLiteral("PDFEdit"), nullptr, { QStringLiteral("/x.png") }),
              kStatusInvalidArgument);
    EXPECT_FALSE(PDFEditViewController::hasSharedController());
    EXPECT_EQ(liaison.setLiaisonParameters(QStringLiteral("PDFEdit"), &requester, { home.file(QStringLiteral("gone.png")) }),
              kStatusInvalidArgument);
    EXPECT_FALSE(PDFEditViewController::hasSharedController()); // the refused files leave none behind

    const QString picture = pdfedittest::image(home, QStringLiteral("picture.png"));
    ASSERT_EQ(liaison.setLiaisonParameters(QStringLiteral("PDFEdit"), &requester, { picture }), kStatusOK);
    EXPECT_FALSE(liaison.getLiaisonResult().isValid());
    liaison.initialize();
    QWidget window;
    QWidget* addOnView = nullptr;
    QWidget* controlView = nullptr;
    QMenu* menu = nullptr;
    ASSERT_EQ(liaison.createView(&window, &addOnView, &controlView, &menu), kStatusOK);
    PDFEditViewController* controller = PDFEditViewController::sharedController();
    EXPECT_EQ(controller->pdfEditLiaisonExec(), &liaison);
    controller->addSavedPDFPaths({ home.file(QStringLiteral("a.pdf")), home.file(QStringLiteral("a.pdf")) });
    controller->close();
    EXPECT_EQ(host.endedFor, &requester);
    EXPECT_EQ(host.liaisonResult.toStringList(), QStringList(2, home.file(QStringLiteral("a.pdf"))));
    EXPECT_EQ(host.destroyRequests, QList<platform::Object*> { &liaison });
    EXPECT_TRUE(host.leftShown);
    EXPECT_TRUE(liaison.canDestroyView()); // the close cleared the mark: no second question
    liaison.unInitialize();
}

} // namespace
