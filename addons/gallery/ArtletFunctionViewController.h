// The strip below the gallery: Edit (open) and Copy-edit (duplicate and open), enabled while a
// project is selected.
#pragma once

#include "addons/gallery/ArtletMainViewItemInfo.h"

#include <QWidget>

#include <memory>
#include <vector>

class ArtletViewController;
class QPushButton;

class ArtletFunctionViewController : public QWidget {
    Q_OBJECT
public:
    explicit ArtletFunctionViewController(ArtletViewController* controller);

    void itemDidSelectionChange(const std::vector<std::shared_ptr<ArtletMainViewItemInfo>>& items);
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* duplicateAndEditButton() const { return m_duplicateAndEditButton; }

private:
    ArtletViewController* m_controller = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_duplicateAndEditButton = nullptr;
};
