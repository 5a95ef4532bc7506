// The information panel below the navigation tree.
#pragma once

#include <QVariantList>

class IDiraVudeInfoView {
public:
    virtual ~IDiraVudeInfoView() = default;
    // Rows {"Title", "Type", "Value"}; an empty list clears the panel.
    virtual void displayInfoView(const QVariantList& rows) = 0;
};
