/*
 * Stands in for the host program and for the person at the screen, so that add-on code can run in
 * a test without either. The fixture points the fake host at temporary folders and hands it to the
 * add-on's main object, which can then ask it for interfaces by name. The alert, information and
 * dialog helpers poll with timers, because a modal dialog blocks the test's own code while its
 * event loop still delivers ticks. They must therefore exist before the call that opens the
 * dialog, and be read after it.
 */
#include "editor/tests/EditorFixtures.h"

#include "common/contract/IDiraVudeGlobalMenuNodeInfo.h"
#include "common/settings/GXFolderPath.h"
#include "common/settings/PreferenceSettings.h"
#include "common/ui/AlertPanel.h"

#include "platform/testsupport/TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace edittest {

// An unset liaison or print gives null, the same answer as an unknown name.
platform::Object* FakeHost::getInterface(const QString& name)
{
    if (name == QLatin1String("IDiraVudePreferences") || name == QLatin1String("IDiraVudeGlobalMenu"))
        return this;
    if (name == QLatin1String("IDiraVudeLiaisonAction"))
        return liaison;
    if (name == QLatin1String("IDiraVudePrint"))
        return print;
    return nullptr;
}

StatusCode FakeHost::getPreferences(std::unique_ptr<PreferenceSettings>* out)
{
    // On failure `out` is left untouched.
    if (preferencesFail || !out)
        return kStatusFailure;
    auto settings = std::make_unique<PreferenceSettings>();
    settings->setAddOnDataRoot(dataRoot);
    settings->setAddOnTempDataRoot(tempRoot);
    *out = std::move(settings);
    return kStatusOK;
}

StatusCode FakeHost::deleteNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    QVariantMap attributes;
    if (node)
        node->getAttribute(&attributes);
    const QString key = attributes.value(QStringLiteral("Uniquekey")).toString();
    // A null node leaves the key empty. A successful delete takes the key out of the set, so
    // deleting the same node twice fails the second time and is recorded once.
    if (!nodes.remove(key))
        return kStatusFailure;
    deletedNodes.append(key);
    return kStatusOK;
}

AddOnFixture::AddOnFixture()
{
    host.dataRoot = home.file(QStringLiteral("addon"));
    host.tempRoot = home.file(QStringLiteral("addontemp"));
    QDir().mkpath(host.dataRoot);
    QDir().mkpath(host.tempRoot);
    // The roots must be set and their folders made before this, as the main object may ask the
    // host for them from here on.
    main.initialize(&host);
}

AddOnFixture::~AddOnFixture()
{
    // Runs in the destructor body, while the host and the temporary home, both members, still
    // exist.
    main.unInitialize();
}

AlertAnswerer::AlertAnswerer(const QString& buttonTitle)
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this, buttonTitle] {
        if (auto* panel = dynamic_cast<AlertPanel*>(QApplication::activeModalWidget()); panel && panel->isVisible()) {
            texts.append(panel->messageLabel()->text());
            QPushButton* button = panel->defaultButton();
            // An empty title, or one that matches neither button, leaves the default button
            // chosen.
            for (QPushButton* other : { panel->alternateButton(), panel->otherButton() })
                if (other && !buttonTitle.isEmpty() && other->text() == buttonTitle)
                    button = other;
            QTest::mouseClick(button, Qt::LeftButton);
        }
    });
    m_timer.start();
}

InformationNotes::InformationNotes()
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("EditInformationDialog") || !dialog->isVisible())
            return;
        QStringList shown;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                shown.append(label->text());
        texts.append(shown.join(QLatin1Char(' ')));
        dialog->accept();
    });
    m_timer.start();
}

ShownWatcher::ShownWatcher(QString objectName)
    : m_name(std::move(objectName))
{
    qApp->installEventFilter(this);
}

ShownWatcher::~ShownWatcher()
{
    qApp->removeEventFilter(this);
}

bool ShownWatcher::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the application and sees events of all its objects, so the widget check
    // must come before the cast below.
    if (event->type() == QEvent::Show && watched->isWidgetType() && watched->objectName() == m_name) {
        ++shown;
        // One non-modal showing makes this false for good. With no showing it stays true, so check
        // the count as well.
        modal = modal && static_cast<QWidget*>(watched)->isModal();
    }
    return false;
}

ModalDialogDriver::ModalDialogDriver(const QString& dialogName, std::deque<Step> steps)
    : m_name(dialogName)
    , m_steps(std::move(steps))
{
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (m_busy || !dialog || dialog->objectName() != m_name)
            return;
        if (m_steps.empty()) {
            // The count is not reset between dialogs. At 20 ms a tick, the 101st idle tick
            // rejects, after about two seconds.
            if (++m_idleTicks > 100)
                dialog->reject();
            return;
        }
        // A step may run an event loop of its own, where this timer keeps ticking; the flag stops
        // the next step from starting inside it.
        m_busy = true;
        Step step = std::move(m_steps.front());
        // Removed before it runs, so done() is already true during the last step.
        m_steps.pop_front();
        step(dialog);
        m_busy = false;
    });
    m_timer.start();
}

QString writeProposal(int slot, const QString& keyword)
{
    const QString showcase = GXFolderPath::usersShowcaseFolderPath();
    // Slot 7 gives PRInfo00007, and the work folder PRInfo00007/PRInfo00007.lmq.
    const QString name = QStringLiteral("PRInfo%1").arg(slot, 5, 10, QLatin1Char('0'));
    const QString work = showcase + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".lmq");
    QDir().mkpath(work + QStringLiteral("/work"));
    if (!keyword.isEmpty()) {
        // Only %1 and %2 are filled in; %OptionFilePath% has no digit after its percent sign and
        // stays as written.
        const QString list = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workList><info type=\"work\">"
                                            "<originalPath>%1</originalPath><launchMainAppInfo>-f=\"%2\" "
                                            "-d=\"%OptionFilePath%\"</launchMainAppInfo></info></workList>\n")
                                 .arg(work, keyword);
        testsupport::writeFile(showcase + QLatin1Char('/') + name + QStringLiteral(".xml"), list.toUtf8());
    }
    return work;
}

} // namespace edittest
