/*
 * Runs a modal panel that is built once and refilled for each run. runModalDialog fills the
 * controls and blocks in exec until ok or cancel ends it with 1 or 0. Only ok copies the controls
 * into the stored language and combine flag, so after a cancel these still hold their earlier
 * values.
 */
#include "app/preferences/LanguageSelectController.h"

#include "app/common/DialogLook.h"
#include "app/common/HostBundle.h"
#include "app/controller/DiraVudeController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Escape and the window's close button arrive at reject, and the override sends them through the
// owner's cancel so that the warning flag is cleared as well. The owner ends the dialog with done,
// which does not call reject, so the two cannot loop.
class LanguagePanel : public QDialog {
public:
    explicit LanguagePanel(LanguageSelectController* owner)
        : m_owner(owner)
    {
    }
    void reject() override { m_owner->cancel(); }

private:
    LanguageSelectController* m_owner;
};

} // namespace

const QList<LanguageSelectController::Language>& LanguageSelectController::languages()
{
    // The order here is the order in the popup. The code travels as item data, so moving an entry
    // does not change what a stored code selects.
    static const QList<Language> table {
        { QStringLiteral("DiraVude_00135"), 14 }, { QStringLiteral("DiraVude_00134"), 0 },
        { QStringLiteral("DiraVude_00136"), 1 },  { QStringLiteral("DiraVude_00138"), 4 },
        { QStringLiteral("DiraVude_00137"), 3 },  { QStringLiteral("DiraVude_00139"), 8 },
        { QStringLiteral("DiraVude_00140"), 10 }, { QStringLiteral("DiraVude_00141"), 5 },
        { QStringLiteral("DiraVude_00147"), kPolish }, { QStringLiteral("DiraVude_00149"), 49 },
        { QStringLiteral("DiraVude_00152"), 52 },
    };
    return table;
}

LanguageSelectController::LanguageSelectController(DiraVudeController& host)
    : m_host(host)
{
    // The panel has no parent widget, so the destructor has to delete it; its controls go with it.
    auto* window = new LanguagePanel(this);
    m_window = window;
    window->setObjectName(QStringLiteral("LanguagePanel"));
    window->setWindowTitle(HostBundle::text("Preference_LanguageTitle"));
    DialogLook::apply(window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(20, 16, 20, 14);
    auto* form = new QFormLayout;
    m_languagePopup = new QComboBox(window);
    m_languagePopup->setObjectName(QStringLiteral("oLanguagePopup"));
    form->addRow(HostBundle::text("Preference_Language"), m_languagePopup);
    layout->addLayout(form);
    m_combineCheckButton = new QCheckBox(HostBundle::text("Preference_CombineText"), window);
    m_combineCheckButton->setObjectName(QStringLiteral("oCombineCheckButton"));
    layout->addWidget(m_combineCheckButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancelButton = new QPushButton(HostBundle::text("DiraVude_00186"), window);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto* okButton = new QPushButton(HostBundle::text("DiraVude_00185"), window);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    layout->addLayout(buttons);
    QObject::connect(okButton, &QPushButton::clicked, window, [this] { ok(); });
    QObject::connect(cancelButton, &QPushButton::clicked, window, [this] { cancel(); });
    // Connected to clicked rather than toggled, so that setting the box in runModalDialog does not
    // raise the warning.
    QObject::connect(m_combineCheckButton, &QCheckBox::clicked, window, [this] { combineCheck(); });
    // Set-up: an empty list and no warning shown yet.
    m_languagePopup->clear();
    m_msgAppeared = false;
}

LanguageSelectController::~LanguageSelectController()
{
    delete m_window.data();
}

qint32 LanguageSelectController::runModalDialog(QWidget*, qint32 regionCode, bool combineFlag)
{
    m_combineCheckButton->setChecked(combineFlag);
    // The panel outlives a run, so without clearing, each run would add the languages again.
    m_languagePopup->clear();
    for (const Language& language : languages())
        m_languagePopup->addItem(HostBundle::text(language.titleKey), language.code);
    // A stored 42 is looked up as 88 and finds Polish; no entry has the code 42, so unmapped it
    // would show English. Confirming then stores 88.
    const qint32 code = regionCode == kFormerPolish ? kPolish : regionCode;
    int index = m_languagePopup->findData(code);
    // A code of no entry shows the engine's default language, English.
    if (index < 0)
        index = m_languagePopup->findData(0);
    m_languagePopup->setCurrentIndex(index);
    m_window->setWindowModality(Qt::ApplicationModal);
    return m_window->exec();
}

void LanguageSelectController::ok()
{
    m_ocrCombine = m_combineCheckButton->isChecked();
    m_ocrLanguage = m_languagePopup->currentData().toInt();
    // Cleared on both ways out, so the next run can warn again.
    m_msgAppeared = false;
    m_window->done(1);
    closePanel();
}

void LanguageSelectController::cancel()
{
    m_msgAppeared = false;
    m_window->done(0);
    closePanel();
}

void LanguageSelectController::combineCheck()
{
    // The warning belongs to switching the option off, and appears at most once in a run.
    if (m_combineCheckButton->isChecked() || m_msgAppeared)
        return;
    m_host.showMessageWithID(kCombineWarning, m_window);
    m_msgAppeared = true;
}

void LanguageSelectController::closePanel()
{
    // done has already hidden the panel, so this changes nothing after ok or cancel; the panel
    // stays alive for the next run.
    m_window->hide();
}
