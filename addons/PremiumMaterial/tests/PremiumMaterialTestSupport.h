// What the premium material tests share: the host as the add-on sees it (messages, liaisons,
// info rows and node selections recorded; the data root handed out with the preferences),
// a catalog in a private folder, and the content site's stand-in on the loopback address,
// serving material descriptions and archives made with our zip library.
#pragma once

#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudeMessage.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/util/tests/LocalHttpServer.h"
#include "platform/core/Object.h"
#include "platform/testsupport/TestSupport.h"

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <mutex>

namespace premiumtest {

struct LiaisonCall {
    QString action;
    QString flow;
    QVariantList params;
};

class FakeHost : public platform::Object,
                 public IDiraVudeInterface,
                 public IDiraVudeMessage,
                 public IDiraVudePreferences,
                 public IDiraVudeLiaisonAction,
                 public IDiraVudeViewController,
                 public IDiraVudeInfoView,
                 public IDiraVudeGlobalMenu {
public:
    explicit FakeHost(const QString& dataRoot)
        : dataRoot(dataRoot)
    {
    }
    platform::Object* getInterface(const QString& name) override;

    int showMessage(const QString& text, const QString&, const QString&, const QString&, int) override;
    StatusCode getPreferences(std::unique_ptr<PreferenceSettings>* out) override;
    StatusCode requestLiaison(const QString& actionType, const QString& flowType, platform::Object*,
                              const QVariantList& liaisonParams, QVariant*, QWidget*) override;
    StatusCode notifyLiaisonEnd(platform::Object*, const QVariant&, platform::Object*) override { return 0; }
    StatusCode enumLiaisonAction(QVariantList*) override { return 0; }
    StatusCode enumActionControl(QList<std::shared_ptr<ActionControl>>*) override { return 0; }
    void showLeftView() override { }
    void hideLeftView() override { }
    StatusCode requestDestroyAddOnView(platform::Object* view) override;
    void requestDisplayMode(int mode) override { displayModes.append(mode); }
    void setEnabledMainWindow(bool) override { }
    bool displayApplicationManual() override { return false; }
    bool lockViewManagerIfNeeded() override { return false; }
    void unlockViewManager() override { }
    void displayInfoView(const QVariantList& rows) override { infoRows = rows; }
    StatusCode createNode(const IDiraVudeGlobalMenuNodeInfo*, const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode deleteNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode updateNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode updateGroupNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode selectNode(const IDiraVudeGlobalMenuNodeInfo* node) override;
    StatusCode selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode selectFolderNode(const QString&) override { return 0; }

    QStringList takeMessages();
    QList<LiaisonCall> takeLiaisons();

    QString dataRoot;
    // The answer of each liaison action; 0 for the rest.
    QHash<QString, StatusCode> liaisonAnswers;
    // The answer to every question.
    int messageAnswer = 1;
    QList<int> displayModes;
    QVariantList infoRows;
    QStringList selectedNodes;
    QList<platform::Object*> destroyedViews;

private:
    std::mutex m_lock;
    QStringList m_messages;
    QList<LiaisonCall> m_liaisons;
};

// One material as the site describes it.
struct Material {
    QString id = QStringLiteral("T001");
    QString addOn = QStringLiteral("CollagePrint");
    QString category = QStringLiteral("c1t2d3");
    QString templateName = QStringLiteral("Spring Garden");
    QString artist = QStringLiteral("Ana Artist");
    QStringList paperSizes { QStringLiteral("A4"), QStringLiteral("L") };
};
QByteArray descriptionOf(const Material& material);
// A zip archive (our own writer) of a folder "template" with a theme file and a thumbnail of
// the given colour, or of a folder of another name.
QByteArray archiveOf(const QString& topFolder = QStringLiteral("template"), const QColor& colour = Qt::darkCyan,
                     int extraBytes = 0);

// The content site: "/page" (the page that calls the bridge), "/desc/<id>.xml", "/zip/<id>.zip".
class ContentSite {
public:
    ContentSite();
    QUrl url(const QString& path) const { return server.url(path); }
    void addMaterial(const Material& material, const QByteArray& archive);
    // Replies of a path replaced by the test.
    void setReply(const QByteArray& path, const testhttp::Reply& reply);
    int hits(const QByteArray& prefix) const;

    testhttp::LocalHttpServer server;

private:
    testhttp::Reply route(const testhttp::Request& request);
    mutable std::mutex m_lock;
    QHash<QByteArray, testhttp::Reply> m_replies;
};

// A catalog opened in `folder` through the shared facade.
bool openCatalog(const QString& folder);
void closeCatalog();

} // namespace premiumtest
