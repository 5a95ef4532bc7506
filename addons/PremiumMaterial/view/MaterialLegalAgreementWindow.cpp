/*
 * Sets up the shared agreement window as a plain notice with an OK button and no disagree button.
 */
#include "addons/PremiumMaterial/view/MaterialLegalAgreementWindow.h"

MaterialLegalAgreementWindow::MaterialLegalAgreementWindow(QWidget* parent)
    : MaterialAgreementWindow(parent)
{
    setObjectName(QStringLiteral("MaterialLegalAgreementWindow"));
    setTexts(QStringLiteral("ManagerNoticeTitle"), QStringLiteral("DxrBriefingInformation"), QStringLiteral("OK"), QString());
}
