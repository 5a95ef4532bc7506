/*
 * Orders records by several keys: sort() asks the descriptors in turn through compare(), and the
 * first nonzero answer decides. A descriptor uses its own comparison, such as the localised one
 * here, or else the order of the variants.
 */
#include "common/util/NSSortDescriptorUtility.h"

#include <QCollator>

#include <algorithm>

int SortDescriptor::compare(const QVariantMap& a, const QVariantMap& b) const
{
    // A record without the key gives an invalid variant, which still goes to the comparison.
    const QVariant left = a.value(key);
    const QVariant right = b.value(key);
    int c = 0;
    if (comparison) {
        c = comparison(left, right);
    } else {
        const QPartialOrdering order = QVariant::compare(left, right);
        // Values that have no order between them count as equal, which leaves the decision to the
        // next descriptor.
        c = order == QPartialOrdering::Less ? -1 : (order == QPartialOrdering::Greater ? 1 : 0);
    }
    return ascending ? c : -c;
}

void SortDescriptor::sort(QList<QVariantMap>& records, const QList<SortDescriptor>& descriptors)
{
    std::stable_sort(records.begin(), records.end(), [&](const QVariantMap& a, const QVariantMap& b) {
        for (const SortDescriptor& d : descriptors) {
            const int c = d.compare(a, b);
            if (c != 0)
                return c < 0;
        }
        // std::stable_sort needs a strict "less than", so full equals answer false and keep their
        // order.
        return false;
    });
}

SortDescriptor NSSortDescriptorUtility::descriptorWithKey(const QString& key, bool ascending,
                                                          SortDescriptor::Comparison comparison)
{
    return SortDescriptor { key, ascending, std::move(comparison) };
}

int NSSortDescriptorUtility::localizedCaseInsensitiveCompare(const QVariant& a, const QVariant& b)
{
    // One collator per thread: a collator is not safe to share, and making one per call is slow.
    thread_local QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    // Numbers are compared as text too: 10 sorts before 9.
    return collator.compare(a.toString(), b.toString());
}
