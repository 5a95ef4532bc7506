#include "platform/corvex/ArrayCodec.h"

#include <QDateTime>
#include <QSize>

#include <gtest/gtest.h>

using corvex::ArrayCodec;

TEST(ArrayCodec, RefusesWhatItCannotKeepAndDamagedBytes)
{
    EXPECT_FALSE(ArrayCodec::encode(QVariant(5)));
    EXPECT_FALSE(ArrayCodec::encode(QVariantList{QVariant::fromValue(QSize(1, 2))}));
    QVariantList deep;
    for (int i = 0; i < ArrayCodec::kMaxDepth + 2; ++i)
        deep = QVariantList{deep};
    EXPECT_FALSE(ArrayCodec::encode(deep));

    const QVariantList list{QVariant(qlonglong(1)), QStringLiteral("abc"), QVariantList{QByteArray("xy")}};
    const QByteArray good = *ArrayCodec::encode(list);
    EXPECT_EQ(*ArrayCodec::decode(good), list);
    // Every cut of a good encoding is damage, never a shorter list.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_FALSE(ArrayCodec::decode(good.left(n))) << n;
    // Trailing bytes, an unknown tag, a count far beyond the bytes.
    EXPECT_FALSE(ArrayCodec::decode(good + "x"));
    QByteArray badTag = good;
    badTag[3 + 5] = char(0x7e);
    EXPECT_FALSE(ArrayCodec::decode(badTag));
    EXPECT_FALSE(ArrayCodec::decode(QByteArray("CL\x01\x0a\xff\xff\xff\x7f", 8)));
    EXPECT_FALSE(ArrayCodec::decode(QByteArray("CL\x01\x0b\xff\xff\xff\x7f", 8)));
}
