/*
 * Turns each person that has features into a cluster, measures the links of pairs with a touched
 * person, then joins one pair per round until none passes the bars. Each round picks the passing
 * link with the highest average, checks the two picture sets, and either sets the pair apart or
 * folds the second cluster into the first. Links and barred pairs are keyed by cluster index,
 * lower index first, so both must be carried over to the surviving cluster before the next round.
 */
#include "wrappers/mnl/PersonRegrouping.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <utility>

namespace {

// A joined cluster stays in the vector with alive false, because erasing it would shift the
// indexes that the links and barred pairs are keyed by.
struct Cluster {
    int64_t key = 0;
    QList<QByteArray> features;
    bool touched = false;
    bool alive = true;
    std::optional<QSet<int64_t>> pictures; // read when first needed
};

// Over every feature pair of two persons: the sum of the similarities, how many pairs, and
// the largest.
struct Link {
    int64_t sum = 0;
    int64_t pairs = 0;
    int32_t best = std::numeric_limits<int32_t>::min();
};

} // namespace

uint32_t PersonRegrouping::regroup(const std::vector<Person>& persons, const Bars& bars, const Similarity& similarity,
                                   const Pictures& pictures, std::vector<Join>* joins)
{
    if (!joins || !similarity || !pictures)
        return 3;
    joins->clear();
    std::vector<Cluster> clusters;
    for (const Person& p : persons)
        if (!p.features.isEmpty())
            clusters.push_back({p.key, p.features, p.touched, true, std::nullopt});
    const size_t n = clusters.size();
    auto linkOf = [&](size_t a, size_t b, Link* link) -> uint32_t {
        *link = {};
        for (const QByteArray& x : clusters[a].features)
            for (const QByteArray& y : clusters[b].features) {
                int32_t s = 0;
                if (const uint32_t rc = similarity(x, y, &s))
                    return rc;
                link->sum += s;
                ++link->pairs;
                link->best = std::max(link->best, s);
            }
        return 0;
    };
    auto passes = [&](const Link& link, size_t a, size_t b) {
        if (link.pairs == 0)
            return false;
        if (link.pairs == 1) {
            const bool bothSmall = bars.small && bars.small(clusters[a].features.front())
                                   && bars.small(clusters[b].features.front());
            return link.best > (bothSmall ? bars.smallSingle : bars.single);
        }
        // The average alone could let one feature in on weak evidence: with a join bar of 30,
        // similarities 50, 30 and 20 sum to 100 and beat 90, yet the pair fails if the matching
        // bar is 50, as 50 does not exceed it.
        if (std::min(clusters[a].features.size(), clusters[b].features.size()) == 1 && link.best <= bars.match)
            return false;
        return double(link.sum) > bars.join * double(link.pairs);
    };
    // Links of the pairs with a touched person: the others were compared at an earlier
    // regrouping and have not changed since.
    std::map<std::pair<size_t, size_t>, Link> links;
    std::set<std::pair<size_t, size_t>> apart;
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            if (!clusters[a].touched && !clusters[b].touched)
                continue;
            Link link;
            if (const uint32_t rc = linkOf(a, b, &link))
                return rc;
            links[{a, b}] = link;
        }
    auto picturesOf = [&](Cluster& c) -> const std::optional<QSet<int64_t>>& {
        if (!c.pictures)
            c.pictures = pictures(c.key);
        return c.pictures;
    };
    for (;;) {
        // The most alike pair on average that passes; the first listed on equal terms.
        std::optional<std::pair<size_t, size_t>> best;
        Link bestLink;
        for (const auto& [pair, link] : links) {
            if (apart.count(pair) || !passes(link, pair.first, pair.second))
                continue;
            // Averages are compared by cross-multiplying, which avoids rounding: 170 over 2 pairs
            // against 90 over 1 gives 170 * 1 > 90 * 2, false, so 90 stays. Both pair counts are
            // above 0 because passes refuses empty links.
            if (!best || link.sum * bestLink.pairs > bestLink.sum * link.pairs)
                best = pair, bestLink = link;
        }
        if (!best)
            return 0;
        const auto [a, b] = *best;
        const auto& pa = picturesOf(clusters[a]);
        const auto& pb = picturesOf(clusters[b]);
        if (!pa || !pb)
            return 1;
        if (pa->intersects(*pb)) {
            // Without this entry the same pair would be picked again in the next round and the
            // loop would not end.
            apart.insert({a, b});
            continue;
        }
        // b joins a: its features, pictures and links go with it.
        Cluster& into = clusters[a];
        Cluster& from = clusters[b];
        joins->push_back({into.key, from.key});
        into.features += from.features;
        *into.pictures += *from.pictures;
        into.touched = true;
        from.alive = false;
        from.features.clear();
        for (size_t r = 0; r < n; ++r) {
            if (r == a || r == b || !clusters[r].alive)
                continue;
            const auto ar = std::minmax(a, r), br = std::minmax(b, r);
            const auto knownA = links.find(ar), knownB = links.find(br);
            Link merged;
            if (knownA != links.end() && knownB != links.end()) {
                // Sums and pair counts add up, so the joined link needs no new similarity calls.
                merged = {knownA->second.sum + knownB->second.sum, knownA->second.pairs + knownB->second.pairs,
                          std::max(knownA->second.best, knownB->second.best)};
            } else if (const uint32_t rc = linkOf(a, r, &merged)) {
                return rc;
            }
            // A person barred from b stays barred from the cluster b has become part of.
            if (apart.count(br))
                apart.insert(ar);
            links[ar] = merged;
        }
        for (auto it = links.begin(); it != links.end();)
            it = it->first.first == b || it->first.second == b ? links.erase(it) : std::next(it);
    }
}
