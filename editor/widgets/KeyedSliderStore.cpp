#include "editor/widgets/KeyedSliderStore.h"

#include <QAbstractSlider>
#include <QTimer>

namespace KeyedSliderStore {

void attach(QAbstractSlider* slider, std::function<void()> store)
{
    auto* rest = new QTimer(slider);
    rest->setSingleShot(true);
    rest->setInterval(kRestMs);
    QObject::connect(rest, &QTimer::timeout, slider, [store = std::move(store)] { store(); });
    // A drag is stored at its release; the keys and the wheel move the slider without one.
    QObject::connect(slider, &QAbstractSlider::actionTriggered, slider, [slider, rest](int) {
        if (!slider->isSliderDown())
            rest->start();
    });
    QObject::connect(slider, &QAbstractSlider::sliderPressed, rest, &QTimer::stop);
}

} // namespace KeyedSliderStore
