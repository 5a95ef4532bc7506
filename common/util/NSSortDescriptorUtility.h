// Sort descriptors: order records (dictionaries) by the value under a key.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

struct SortDescriptor {
    // Negative, zero or positive, as the first value sorts before, with or after the second.
    using Comparison = std::function<int(const QVariant&, const QVariant&)>;

    QString key;
    bool ascending = true;
    Comparison comparison; // empty: the values' own order

    int compare(const QVariantMap& a, const QVariantMap& b) const;
    // Stable sort by the descriptors in turn.
    static void sort(QList<QVariantMap>& records, const QList<SortDescriptor>& descriptors);
};

class NSSortDescriptorUtility {
public:
    NSSortDescriptorUtility() = delete;

    static SortDescriptor descriptorWithKey(const QString& key, bool ascending,
                                            SortDescriptor::Comparison comparison = {});
    // Comparison of texts by the platform's localised, case-insensitive order.
    static int localizedCaseInsensitiveCompare(const QVariant& a, const QVariant& b);
};
