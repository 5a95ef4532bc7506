/*
 * Asks the user to agree to something before going on, and reports the choice as the dialog
 * result: 1 for agreeing, 0 for anything else. The constructor builds the widgets, and setTexts()
 * fills in the wording for the case at hand, so it belongs before the dialog is shown. The
 * buttons, Escape and closing the window all end in agree() or disagree(), and only agree() can
 * store the "do not show again" choice.
 */
#include "addons/PremiumMaterial/view/MaterialAgreementWindow.h"

#include "addons/PremiumMaterial/model/PremiumMaterialDefaults.h"
#include "addons/PremiumMaterial/model/PremiumMaterialResourceProvider.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using Resources = PremiumMaterialResourceProvider;

MaterialAgreementWindow::MaterialAgreementWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("materialAgreementWindow"));
    // The preference name that a ticked box is stored under unless another one is set.
    setDefaultKey(QStringLiteral("legalAgreement"));
    setFixedWidth(480);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_imageView = new QLabel(this);
    m_imageView->setPixmap(QPixmap::fromImage(Resources::applicationIconImage()));
    m_imageView->setAlignment(Qt::AlignTop);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    top->addWidget(m_imageView);
    top->addWidget(m_message, 1);
    layout->addLayout(top);
    m_checkbox = new QCheckBox(Resources::localizedStringForKey(QStringLiteral("DoNotShowAgain")), this);
    m_checkbox->setObjectName(QStringLiteral("doNotShowAgain"));
    layout->addWidget(m_checkbox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_disagreeButton = new QPushButton(Resources::localizedStringForKey(QStringLiteral("Disagree")), this);
    m_disagreeButton->setObjectName(QStringLiteral("disagreeButton"));
    m_agreeButton = new QPushButton(Resources::localizedStringForKey(QStringLiteral("Agree")), this);
    m_agreeButton->setObjectName(QStringLiteral("agreeButton"));
    // Enter therefore agrees.
    m_agreeButton->setDefault(true);
    buttons->addWidget(m_disagreeButton);
    buttons->addWidget(m_agreeButton);
    layout->addLayout(buttons);
    connect(m_agreeButton, &QPushButton::clicked, this, [this] { agree(); });
    connect(m_disagreeButton, &QPushButton::clicked, this, [this] { disagree(); });
}

void MaterialAgreementWindow::setTexts(const QString& titleKey, const QString& messageKey, const QString& agreeKey,
                                       const QString& disagreeKey)
{
    // Titled as the screen it guards, so that a screen reader names it.
    setWindowTitle(Resources::localizedStringForKey(titleKey));
    m_message->setText(Resources::localizedStringForKey(messageKey));
    m_agreeButton->setText(Resources::localizedStringForKey(agreeKey));
    // An empty key makes a notice with one button; Escape and closing the window still count as
    // disagreeing there.
    if (disagreeKey.isEmpty())
        m_disagreeButton->hide();
    else
        m_disagreeButton->setText(Resources::localizedStringForKey(disagreeKey));
    // The width is fixed, so it is the height that follows the new text.
    adjustSize();
}

void MaterialAgreementWindow::agree()
{
    // Both conditions are needed: with an empty key there is nowhere to store the choice, and the
    // dialog just returns 1.
    if (m_checkbox->isChecked() && !m_defaultKey.isEmpty())
        PremiumMaterialDefaults::setObject(true, m_defaultKey);
    done(1);
}

void MaterialAgreementWindow::disagree()
{
    // Clears the tick, so that a refusal is never remembered and the box starts empty if the same
    // dialog is shown again.
    m_checkbox->setChecked(false);
    done(0);
}

// QDialog calls this for Escape; going through disagree() clears the tick there as well.
void MaterialAgreementWindow::reject()
{
    disagree();
}

void MaterialAgreementWindow::closeEvent(QCloseEvent* event)
{
    // Closing is disagreeing; the close is taken, so that a quit asked meanwhile goes on.
    disagree();
    event->accept();
}
