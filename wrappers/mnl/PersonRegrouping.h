// Unnamed persons brought together by their faces as a whole. Faces are matched one after
// another as they arrive, each to the person of its nearest stored feature, so a person's
// faces that come before the face linking them start persons of their own. After each
// sensing batch the persons the batch touched are compared with every other candidate, and
// the most alike pair that passes joins, again and again, so that the result no longer
// depends much on the order the faces came in. Two persons pass when all their stored
// features are alike on average past the join bar (average linkage). A person of one feature
// is a face seen once (in a library mostly a stranger of a group photo), and an average over
// its few pairs proves little: against a person of several features its nearest one must
// also pass the matching bar, as the face would be matched there; against another person of
// one feature the single pair is compared as a face with a feature, past the matching bar,
// and two small faces (group-photo faces, where different people come near) past a stricter
// one. Two persons that hold faces of one picture never join, nor do the persons they have
// become.
// The caller decides which persons take part (named ones do not) and does the joining.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class PersonRegrouping {
public:
    struct Person {
        int64_t key = 0;             // the caller's name for it
        QList<QByteArray> features;  // its stored features
        bool touched = false;        // it got faces since the last regrouping
    };
    // `from` joins `into`: `into` is the one listed first of the two, or the person it has
    // become by earlier joins of this regrouping.
    struct Join {
        int64_t into = 0, from = 0;
        bool operator==(const Join&) const = default;
    };
    struct Bars {
        double join = 0;    // the average similarity two persons' features must exceed
        int32_t single = 0; // the similarity two persons of one feature each must exceed
        int32_t match = 0;  // the similarity a person of one feature must exceed with the
                            // nearest feature of a person of several, beside the join bar
        int32_t smallSingle = 0; // `single` when both features are of small faces
        std::function<bool(const QByteArray&)> small; // whether a feature is of a small face
    };
    // The similarity of two features (below 0 for features farther apart than any match); a
    // code other than 0 ends the regrouping.
    using Similarity = std::function<uint32_t(const QByteArray&, const QByteArray&, int32_t*)>;
    // The pictures holding a person's faces, asked only of persons alike enough to join;
    // nullopt when they cannot be read (the regrouping ends with 1).
    using Pictures = std::function<std::optional<QSet<int64_t>>(int64_t key)>;

    // The joins, in the order they are made, in `joins`. Persons without features take no
    // part. 0, or the code that ended it (the joins made until then stand).
    static uint32_t regroup(const std::vector<Person>& persons, const Bars& bars, const Similarity& similarity,
                            const Pictures& pictures, std::vector<Join>* joins);
};
