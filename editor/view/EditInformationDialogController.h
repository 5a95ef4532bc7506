// The small modal dialog that tells the user about images the editor could not take, with a
// check box that hides that kind of information for good. The choice is kept per kind in the
// settings file all print-project add-ons share (U/Workshop/WorkshopSettingsFile.plist), so a
// kind dismissed once never shows again in any of them. Main thread.
#pragma once

#include "common/ui/ModalWindowController.h"

#include <QString>

#include <memory>

class EditViewBase;
class QCheckBox;
class QLabel;
class QPushButton;
class ResourceSelector;

class EditInformationDialogController : public ModalWindowController {
public:
    // Kinds of information; each names its text and its entry in the settings file.
    enum InfoType : qint32 {
        kOnlyMovieAndPDF = 0,
        kExcludeMovieAndPDF = 1,
        kNotExistSrcImage = 2,
        kCannotInsertImage = 3,
    };
    // The height of the dialog that says the project has no source image.
    static constexpr int kNotExistSrcImageHeight = 230;

    // Texts come from the view's add-on first; without a view, from the editor's own table.
    explicit EditInformationDialogController(EditViewBase* editView);
    ~EditInformationDialogController() override;

    // The settings-file key of a kind; empty for an unknown kind.
    static QString keyOfInfoType(qint32 infoType);

    qint32 infoType() const { return m_infoType; }
    // Puts the kind's text into the dialog (empty for an unknown kind).
    void setInfoType(qint32 infoType);
    // Shows the dialog unless the user has dismissed its kind for good, then records whether
    // the check box was on.
    void showWindow() override;
    void okButtonAction();

    QCheckBox* checkBox() const { return m_checkBox; }
    QPushButton* okButton() const { return m_okButton; }
    QLabel* information() const { return m_information; }

private:
    QString localized(const QString& key) const;

    std::unique_ptr<ResourceSelector> m_resourceSelector;
    QLabel* m_imageView = nullptr;
    QCheckBox* m_checkBox = nullptr;
    QPushButton* m_okButton = nullptr;
    QLabel* m_information = nullptr;
    qint32 m_infoType = -1;
};
