// The six pictures of a 0-to-5-star rating shown in menus and information views: image n has
// n set stars followed by 5 - n unset ones, 16 points apart, in a 96 x 16 picture whose last
// 16 points stay empty.
#pragma once

#include <QImage>

#include <array>

class GXMenuItemFavoriteRate {
public:
    static constexpr const char* kSetStar = "InformationView_Rating_Star_Enable_N.png";
    static constexpr const char* kUnsetStar = "InformationView_Rating_Star_Disable_N.png";
    static constexpr int kStarSize = 16;

    GXMenuItemFavoriteRate();

    // Draws the six images from the two star pictures of this framework's resources.
    void setImageMenuItemFavoriteRate();

    const QImage& imageMenuItemFavoriteRate0() const { return m_images[0]; }
    const QImage& imageMenuItemFavoriteRate1() const { return m_images[1]; }
    const QImage& imageMenuItemFavoriteRate2() const { return m_images[2]; }
    const QImage& imageMenuItemFavoriteRate3() const { return m_images[3]; }
    const QImage& imageMenuItemFavoriteRate4() const { return m_images[4]; }
    const QImage& imageMenuItemFavoriteRate5() const { return m_images[5]; }
    // Image `rate` (0 to 5); a null image outside that range.
    QImage image(int rate) const;

private:
    std::array<QImage, 6> m_images;
};
