// The strip of a GXActionButtonView that holds the buttons of the row; the buttons that do
// not fit are kept in it hidden.
#pragma once

#include <QWidget>

class GXActionButtonAreaView : public QWidget {
    Q_OBJECT
public:
    explicit GXActionButtonAreaView(QWidget* parent = nullptr);
    ~GXActionButtonAreaView() override;
};
