// Regrouping persons by all their features: features here are names, their similarities a
// table, pictures a set per person. The pair most alike on average joins first, persons
// holding faces of one picture never join (nor the persons they become), two persons of one
// feature each need the threshold (two small faces a stricter bar), one against several its
// nearest past the threshold and the join bar on average, and a failing comparison ends the
// regrouping.
#include "wrappers/mnl/PersonRegrouping.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QString>

#include <map>
#include <utility>

namespace {

using Person = PersonRegrouping::Person;
using Join = PersonRegrouping::Join;

QByteArray f(const char* name)
{
    return QByteArray(name);
}

// The join bar `join` and the threshold 17 for every other pair.
PersonRegrouping::Bars barsAt(double join)
{
    PersonRegrouping::Bars bars;
    bars.join = join;
    bars.single = bars.match = bars.smallSingle = 17;
    return bars;
}

struct World {
    std::map<std::pair<QByteArray, QByteArray>, int32_t> similarity; // either order; -20 when not listed
    QHash<int64_t, QSet<int64_t>> pictures;

    void alike(const char* a, const char* b, int32_t s)
    {
        similarity[{f(a), f(b)}] = s;
        similarity[{f(b), f(a)}] = s;
    }

    std::vector<Join> regroup(const std::vector<Person>& persons, PersonRegrouping::Bars bars = barsAt(5),
                              uint32_t* code = nullptr)
    {
        std::vector<Join> joins;
        const uint32_t rc = PersonRegrouping::regroup(
            persons, bars,
            [&](const QByteArray& a, const QByteArray& b, int32_t* s) -> uint32_t {
                const auto it = similarity.find({a, b});
                *s = it == similarity.end() ? -20 : it->second;
                return 0;
            },
            [&](int64_t key) -> std::optional<QSet<int64_t>> { return pictures.value(key); }, &joins);
        if (code)
            *code = rc;
        return joins;
    }
};

// One person's faces split by their arrival: a person of six faces and one of two, each face
// of the two far from some of the six (no match) but near on average.
TEST(PersonRegrouping, APersonSplitByArrivalIsJoinedOnAverage)
{
    World w;
    for (const char* a : {"b1", "b2", "b3"})
        for (const char* b : {"b7", "b8"})
            w.alike(a, b, 14);
    for (const char* a : {"b4", "b5"})
        for (const char* b : {"b7", "b8"})
            w.alike(a, b, -2); // the average of the ten pairs is 7.6
    w.pictures = {{1, {10, 11, 12, 13, 14}}, {2, {17, 18}}};
    const std::vector<Person> split{{1, {f("b1"), f("b2"), f("b3"), f("b4"), f("b5")}, false},
                                    {2, {f("b7"), f("b8")}, true}};
    EXPECT_EQ(w.regroup(split), (std::vector<Join>{{1, 2}}));
    // Past the bar on average they stay apart, and persons no batch touched are not compared.
    EXPECT_TRUE(w.regroup(split, barsAt(8)).empty());
    std::vector<Person> untouched = split;
    untouched[1].touched = false;
    EXPECT_TRUE(w.regroup(untouched).empty());
}

// Two persons with faces of one picture are two people, and so is what either becomes: the
// touched person joins the one it is most alike, and the other, which shares a picture with
// that one, stays apart however alike it is.
TEST(PersonRegrouping, PersonsOfOnePictureNeverJoinNorWhatTheyBecome)
{
    World w;
    w.alike("x1", "y1", 30);
    w.alike("x2", "y1", 30);
    w.alike("x1", "z1", 25);
    w.alike("x2", "z1", 25);
    w.alike("y1", "z1", 25);
    w.pictures = {{1, {1, 2}}, {2, {3}}, {3, {3}}}; // y and z in picture 3
    const std::vector<Join> joins = w.regroup({{1, {f("x1"), f("x2")}, true}, {2, {f("y1")}, false},
                                               {3, {f("z1")}, false}});
    EXPECT_EQ(joins, (std::vector<Join>{{1, 2}}));

    // The most alike pair joins first, and joins go on from what it made: a and b join, then
    // c, which is alike a but not b, joins the two on average.
    World chain;
    chain.alike("a1", "b1", 40);
    chain.alike("a2", "b2", 40);
    for (const char* c : {"c1", "c2"}) {
        chain.alike(c, "a1", 8);
        chain.alike(c, "a2", 8);
        chain.alike(c, "b1", 3);
        chain.alike(c, "b2", 3);
    }
    chain.pictures = {{1, {1}}, {2, {2}}, {3, {3}}};
    EXPECT_EQ(chain.regroup({{1, {f("a1"), f("a2")}, true}, {2, {f("b1"), f("b2")}, true},
                             {3, {f("c1"), f("c2")}, false}}),
              (std::vector<Join>{{1, 2}, {1, 3}}));
}

// A person of one feature is a face seen once. Against another of one feature the one pair
// is compared as a face with a feature, past the threshold (17 here), and two small faces
// (their names begin with "g", faces of group photos) past a stricter bar (25); against a
// person of several its nearest feature must pass the threshold as its face would be matched
// there, and all of them the join bar (5) on average.
TEST(PersonRegrouping, APersonOfOneFeatureNeedsMoreThanAnAverage)
{
    PersonRegrouping::Bars bars = barsAt(5);
    bars.smallSingle = 25;
    bars.small = [](const QByteArray& feature) { return feature.startsWith('g'); };
    const struct {
        const char* what;
        const char* single;
        std::vector<std::pair<const char*, int32_t>> alike; // the single face against these
        std::vector<const char*> other;                     // the other person's features
        bool joins;
    } cases[] = {
        {"two large faces seen once, past the threshold", "s", {{"t", 18}}, {"t"}, true},
        {"two large faces seen once, at the threshold", "s", {{"t", 17}}, {"t"}, false},
        {"two small faces seen once, past the threshold", "gs", {{"gt", 24}}, {"gt"}, false},
        {"two small faces seen once, at the stricter bar", "gs", {{"gt", 25}}, {"gt"}, false},
        {"two small faces seen once, past the stricter bar", "gs", {{"gt", 26}}, {"gt"}, true},
        {"a small and a large face seen once", "gs", {{"t", 20}}, {"t"}, true},
        {"near one feature of a person of two, far from the other", "s", {{"u1", 18}, {"u2", -20}}, {"u1", "u2"}, false},
        {"alike on average, nearest at the threshold", "s", {{"u1", 17}, {"u2", 16}}, {"u1", "u2"}, false},
        {"near one feature and alike on average", "s", {{"u1", 18}, {"u2", 8}}, {"u1", "u2"}, true},
    };
    for (const auto& c : cases) {
        World w;
        for (const auto& [other, s] : c.alike)
            w.alike(c.single, other, s);
        w.pictures = {{1, {1}}, {2, {2, 3}}};
        Person other{2, {}, false};
        for (const char* name : c.other)
            other.features.append(f(name));
        const std::vector<Join> joins = w.regroup({{1, {f(c.single)}, true}, other}, bars);
        const std::vector<Join> expected = c.joins ? std::vector<Join>{{1, 2}} : std::vector<Join>();
        EXPECT_EQ(joins, expected) << c.what;
    }
    // The one listed first takes the other in (the catalog lists the older first).
    World w;
    w.alike("s", "u1", 18);
    w.alike("s", "u2", 8);
    w.pictures = {{1, {1}}, {3, {3, 4}}};
    EXPECT_EQ(w.regroup({{3, {f("u1"), f("u2")}, false}, {1, {f("s")}, true}}, bars), (std::vector<Join>{{3, 1}}));
}

// A comparison the library cannot make (10: an engine that compares faces only) ends the
// regrouping with its code, and so do pictures that cannot be read (1).
TEST(PersonRegrouping, AFailingComparisonOrPictureReadEndsIt)
{
    std::vector<Join> joins{{7, 8}};
    const std::vector<Person> persons{{1, {f("a")}, true}, {2, {f("b")}, false}};
    EXPECT_EQ(PersonRegrouping::regroup(
                  persons, barsAt(5), [](const QByteArray&, const QByteArray&, int32_t*) -> uint32_t { return 10; },
                  [](int64_t) -> std::optional<QSet<int64_t>> { return QSet<int64_t>(); }, &joins),
              10u);
    EXPECT_TRUE(joins.empty());
    EXPECT_EQ(PersonRegrouping::regroup(
                  persons, barsAt(5),
                  [](const QByteArray&, const QByteArray&, int32_t* s) -> uint32_t {
                      *s = 50;
                      return 0;
                  },
                  [](int64_t) -> std::optional<QSet<int64_t>> { return std::nullopt; }, &joins),
              1u);
    EXPECT_TRUE(joins.empty());
}

} // namespace
