// The calendar add-on over a fake host in a temporary home: the data manager loads the work
// manager's plug-in from the application folder the build staged, the sample calendar theme
// is installed among the user's themes, and the host records the end of liaisons.
#pragma once

#include "addons/calendarprint/main/CalendarPrintDataManager.h"
#include "addons/calendarprint/main/CalendarPrintEditView.h"
#include "addons/calendarprint/main/CalendarPrintMain.h"
#include "addons/calendarprint/main/CalendarProposalData.h"

#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudeMessage.h"
#include "editor/tests/EditorFixtures.h"

#include <QStringList>

class EditViewBaseController;
class QMenu;
class QWidget;

#include <gtest/gtest.h>
#include <QVariantList>

namespace caltest {

QString workManagerPlugin();

class TestDataManager : public CalendarPrintDataManager {
protected:
    QString workManagerPluginPath() const override { return workManagerPlugin(); }
};

class TestEditView : public CalendarPrintEditView {
public:
    std::unique_ptr<EditDataManagerBase> newAddOnDataManager() override { return std::make_unique<TestDataManager>(); }
};

class TestProposal : public CalendarProposalData {
protected:
    std::unique_ptr<CalendarPrintDataManager> newDataManager() const override { return std::make_unique<TestDataManager>(); }
};

class TestMain : public CalendarPrintMain {
public:
    QString addonName() const override { return QStringLiteral("CalendarPrint"); }
};

class Host : public edittest::FakeHost,
             public IDiraVudeLiaisonAction,
             public IDiraVudeAddOnController,
             public IDiraVudeMessage {
public:
    int showMessage(const QString& text, const QString&, const QString&, const QString&, int) override
    {
        messages.append(text);
        return 1;
    }
    platform::Object* getInterface(const QString& name) override;
    StatusCode requestLiaison(const QString&, const QString&, platform::Object*, const QVariantList&, QVariant*,
                              QWidget*) override { return kStatusNotImplemented; }
    StatusCode notifyLiaisonEnd(platform::Object* delegate, const QVariant& result, platform::Object* instance) override;
    StatusCode enumLiaisonAction(QVariantList*) override { return kStatusNotImplemented; }
    StatusCode enumActionControl(QList<std::shared_ptr<ActionControl>>*) override { return kStatusNotImplemented; }
    StatusCode requestDestroy(platform::Object* instance) override;
    StatusCode notifyAddOnEnd(platform::Object*, const QVariant&) override { return kStatusNotImplemented; }
    StatusCode getAddOnIdWithInterface(QStringList*, const QString&) override { return kStatusNotImplemented; }
    StatusCode requestCreateInterface(platform::Object**, const QString&, const QString&) override
    {
        return kStatusNotImplemented;
    }
    StatusCode requestReleaseInterface(platform::Object*) override { return kStatusNotImplemented; }

    QStringList messages;
    QVariantList endResults;
    QList<platform::Object*> destroyRequests;
    PrintMainBase* main = nullptr;
};

// The sample theme installed for the user; its identifier.
QString installSampleTheme(const QString& dataRoot);

// Initialises `view` for `main` and creates a project of `theme` with `photos`, as the
// liaison that starts the add-on asks; `info` receives the project's identifier.
void createProject(TestEditView& view, PrintMainBase& main, const QString& theme, const QStringList& photos,
                   QVariantMap* info);
// The view's edit screen built in `window`, or null; `shownMenu` (may be null) receives the
// add-on's menu.
EditViewBaseController* openScreen(TestEditView& view, QWidget& window, QMenu** shownMenu = nullptr);

// The add-on's main object over the host, both in a temporary home.
class AddOnTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { main.unInitialize(); }

    testsupport::TempHome home;
    Host host;
    TestMain main;
    edittest::AlertAnswerer answers;
};

} // namespace caltest
