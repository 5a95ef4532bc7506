/*
 * Hands the shared agreement window the text keys of this notice; the rest of its behaviour comes
 * from MaterialAgreementWindow.
 */
#include "addons/PremiumMaterial/view/MaterialWebLegalAgreementWindow.h"

MaterialWebLegalAgreementWindow::MaterialWebLegalAgreementWindow(QWidget* parent)
    : MaterialAgreementWindow(parent)
{
    setObjectName(QStringLiteral("MaterialWebLegalAgreementWindow"));
    setTexts(QStringLiteral("BrowserNoticeTitle"), QStringLiteral("DxrBriefingInformation2"), QStringLiteral("OK"),
             QStringLiteral("Cancel"));
}
