/*
 * Checks the shortest-route search over a waypoint graph and the path object it returns: its
 * nodes, length, stored positions and text. Two tables drive much of it. One hands places, links
 * and ends to GetShortestPath; the other bakes the fixed path P, Q, R under different links.
 * BuildGraph makes the nodes, which tests look up by name, and the order in which places are
 * listed matters because it settles ties between equal routes.
 */
#include <stdexcept>

#include "engine/scene/Transform.h"
#include "game/mission/PathF.h"
#include "pathsScene.h"

namespace quill::test {
namespace {

using Links = std::vector<std::pair<const char*, const char*>>;
using Names = std::vector<std::string>;

// An empty route means that the end cannot be reached; the path then has no nodes and length 0.
struct SearchCase {
    const char* name;
    std::vector<PathsScene::Place> places;  // graph-list order
    Links links;
    const char* start;
    const char* end;
    Names route;
    float length;
    bool baked;  // node positions filled
};
// googletest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

// Links are one-way, so a two-way one takes two entries: {A, B} becomes A to B followed by B to A.
Links Both(const Links& one) {
    Links out;
    for (auto [a, b] : one) {
        out.push_back({a, b});
        out.push_back({b, a});
    }
    return out;
}

// S at the origin; A and B one unit away on either side; E one unit beyond both.
const std::vector<PathsScene::Place> kDiamondSABE = {
    {"S", {0, 0, 0}}, {"A", {1, 0, 0}}, {"B", {0, 0, 1}}, {"E", {1, 0, 1}}};
// The same places with A and B swapped in the list. The links stay as they are, so a different
// winner can only come from the list order.
const std::vector<PathsScene::Place> kDiamondSBAE = {
    {"S", {0, 0, 0}}, {"B", {0, 0, 1}}, {"A", {1, 0, 0}}, {"E", {1, 0, 1}}};
const Links kDiamondLinks = {{"S", "A"}, {"S", "B"}, {"A", "E"}, {"B", "E"}};

// In TwoShortHopsBeatOneLongLink the way through Far costs about 5.1 + 5.1 = 10.2 against 1.41 +
// 1.41 = 2.83, although its links are listed first. In TieKeepsTheOrderOfEarlierSorts both ways
// cost 3: 2 + 1 through A and 1 + 1 + 1 through B and C. StartIsEnd returns its single node
// without filling positions.
const SearchCase kSearches[] = {
    {"ChainOfThree",
     {{"A", {0, 0, 0}}, {"B", {3, 0, 0}}, {"C", {3, 0, 4}}},
     Both({{"A", "B"}, {"B", "C"}}),
     "A",
     "C",
     {"A", "B", "C"},
     7,
     true},
    {"TwoShortHopsBeatOneLongLink",
     {{"A", {0, 0, 0}}, {"B", {1, 1, 0}}, {"C", {2, 0, 0}}, {"Far", {1, 5, 0}}},
     {{"A", "Far"}, {"Far", "C"}, {"A", "B"}, {"B", "C"}},
     "A",
     "C",
     {"A", "B", "C"},
     2 * 1.41421356f,
     true},
    // Equal routes through A and through B: the one earlier in the graph's list wins.
    {"TieGoesToTheEarlierListed", kDiamondSABE, kDiamondLinks, "S", "E", {"S", "A", "E"}, 2, true},
    {"TieFollowsTheListWhenItIsTheOtherWay",
     kDiamondSBAE,
     kDiamondLinks,
     "S",
     "E",
     {"S", "B", "E"},
     2,
     true},
    // C is listed before A, but the first sort moves A (distance 2) ahead of C (unreached);
    // when C then also reaches 2 through B, the tie keeps that order: A settles E first.
    {"TieKeepsTheOrderOfEarlierSorts",
     {{"S", {0, 0, 0}}, {"C", {1, 1, 0}}, {"A", {0, 2, 0}}, {"B", {1, 0, 0}}, {"E", {1, 2, 0}}},
     {{"S", "B"}, {"S", "A"}, {"B", "C"}, {"A", "E"}, {"C", "E"}},
     "S",
     "E",
     {"S", "A", "E"},
     3,
     true},
    {"LinksAreOneWay",
     {{"A", {0, 0, 0}}, {"B", {1, 0, 0}}, {"C", {2, 0, 0}}},
     {{"C", "B"}, {"B", "A"}},
     "A",
     "C",
     {},
     0,
     true},
    {"IslandIsUnreachable",
     {{"A", {0, 0, 0}}, {"B", {1, 0, 0}}, {"C", {5, 0, 0}}, {"D", {6, 0, 0}}},
     Both({{"A", "B"}, {"C", "D"}}),
     "A",
     "D",
     {},
     0,
     true},
    {"StartIsEnd",
     {{"A", {0, 0, 0}}, {"B", {1, 0, 0}}},
     Both({{"A", "B"}}),
     "B",
     "B",
     {"B"},
     0,
     false},
};

class PathsShortestPath : public PathsScene, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(PathsShortestPath, RouteLengthAndPositions) {
    const SearchCase& c = GetParam();
    BuildGraph(c.places, c.links);
    PathF path = graph->GetShortestPath(nodes.at(c.start), nodes.at(c.end));

    EXPECT_EQ(NamesOf(path), c.route);
    EXPECT_NEAR(path.length(), c.length, 1e-5);
    std::vector<Vector3> positions;
    // Unreachable cases are marked baked too, but their route is empty, so no positions are
    // expected there either.
    if (c.baked)
        for (const std::string& n : c.route)
            positions.push_back(nodes.at(n)->transform()->position());
    EXPECT_EQ(path.nodePositions, positions);
    EXPECT_TRUE(problems.empty());
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Graph, PathsShortestPath, ::testing::ValuesIn(kSearches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathsScene, MissingStartOrEndIsAnArgumentError) {
    BuildGraph({{"A", {0, 0, 0}}}, {});
    Node* a = nodes.at("A");
    // A null end is a caller's error and throws, unlike an end that cannot be reached, which gives
    // an empty path.
    EXPECT_THROW(graph->GetShortestPath(nullptr, a), std::invalid_argument);
    EXPECT_THROW(graph->GetShortestPath(a, nullptr), std::invalid_argument);
    EXPECT_THROW(graph->GetShortestPath(nullptr, nullptr), std::invalid_argument);
}

TEST_F(PathsScene, DestroyedWaypointsDropOutOfTheSearch) {
    BuildGraph({{"A", {0, 0, 0}}, {"B", {1, 0, 0}}, {"C", {2, 0, 0}}, {"D", {1, 0, 3}}},
               Both({{"A", "B"}, {"B", "C"}, {"A", "D"}, {"D", "C"}}));
    // The way through B, 2 long, would win over about 6.3 through D. B is destroyed at once, with
    // no frame in between, so the search has to cope with a node that is already gone.
    World::Get().DestroyImmediate(nodes.at("B")->gameObject());
    EXPECT_EQ(NamesOf(graph->GetShortestPath(nodes.at("A"), nodes.at("C"))),
              (Names{"A", "D", "C"}));
}

// The length adds up links that lead from one path node to a later one, not the steps between
// neighbours. The chord PR therefore gives 3 + 4 + 5 = 12, a repeated PQ gives 3 + 3 + 4 = 10, and
// links that only lead back give 0.
struct BakeCase {
    const char* name;
    Links links;
    float length;
};
void PrintTo(const BakeCase& c, std::ostream* os) {
    *os << c.name;
}

// A 3-4 right triangle walked P, Q, R: PQ = 3, QR = 4, the chord PR = 5.
const BakeCase kBakes[] = {
    {"ChainOneWay", {{"P", "Q"}, {"Q", "R"}}, 7},
    {"ChainBothWays", Both({{"P", "Q"}, {"Q", "R"}}), 7},
    {"ChordAddsItsLength", {{"P", "Q"}, {"Q", "R"}, {"P", "R"}}, 12},
    {"ChordBackwardsCountsOnce", Both({{"P", "Q"}, {"Q", "R"}, {"R", "P"}}), 12},
    {"LinksOnlyBackCountNothing", {{"R", "Q"}, {"Q", "P"}}, 0},
    {"LinkToANodeOffThePathCountsNothing", {{"P", "Q"}, {"Q", "R"}, {"Q", "X"}}, 7},
    {"RepeatedLinkCountsTwice", {{"P", "Q"}, {"P", "Q"}, {"Q", "R"}}, 10},
};

class PathsBake : public PathsScene, public ::testing::WithParamInterface<BakeCase> {};

TEST_P(PathsBake, LengthAndPositions) {
    BuildGraph({{"P", {0, 0, 0}}, {"Q", {3, 0, 0}}, {"R", {3, 0, 4}}, {"X", {9, 9, 9}}},
               GetParam().links);
    PathF path;
    // The path is put together by hand, so Bake is tested apart from the search, and X is in the
    // graph but not on the path.
    for (const char* n : {"P", "Q", "R"}) path.m_Nodes.push_back(nodes.at(n));
    path.Bake();
    EXPECT_FLOAT_EQ(path.length(), GetParam().length);
    const std::vector<Vector3> positions = {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}};
    EXPECT_EQ(path.nodePositions, positions);

    path.Bake();  // baking again computes the same, it does not pile up positions
    EXPECT_FLOAT_EQ(path.length(), GetParam().length);
    EXPECT_EQ(path.nodePositions, positions);
}

INSTANTIATE_TEST_SUITE_P(PathF, PathsBake, ::testing::ValuesIn(kBakes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathsScene, ToStringListsTheNodesAndTheLength) {
    BuildGraph({{"Gate", {0, 0, 0}}, {"Bend", {1.5f, 0, 0}}, {"Dock", {1.5f, 0, 1}}},
               {{"Gate", "Bend"}, {"Bend", "Dock"}});
    PathF path = graph->GetShortestPath(nodes.at("Gate"), nodes.at("Dock"));
    EXPECT_EQ(path.ToString(), "Nodes: Gate, Bend, Dock\nLength: 2.5");
    // An empty path keeps the space after "Nodes:" and still has its length line.
    EXPECT_EQ(PathF().ToString(), "Nodes: \nLength: 0");
}

TEST_F(PathsScene, ConnectionsSetFromContentDropRepeatsKeepingFirstOrder) {
    BuildGraph({{"A", {0, 0, 0}}, {"B", {1, 0, 0}}, {"C", {2, 0, 0}}, {"D", {3, 0, 0}}}, {});
    Node* a = nodes.at("A");
    auto id = [&](const char* n) { return Value::ObjectId(nodes.at(n)->GetInstanceID()); };
    const FieldInfo* field = a->type()->FindField("m_Connections");
    ASSERT_NE(field, nullptr);
    // Set through the registered field, as a list of instance ids, so the clean-up of repeats on
    // this way in is what gets tested: C, B, C, D, B becomes C, B, D.
    field->set(a, Value::List({id("C"), id("B"), id("C"), id("D"), id("B")}));

    std::vector<Node*> got;
    for (int i = 0; i < int(a->connections().size()); ++i) got.push_back((*a)[i]);
    EXPECT_EQ(got, (std::vector<Node*>{nodes.at("C"), nodes.at("B"), nodes.at("D")}));
    // Three connections remain, so 3 is the first index past the end.
    EXPECT_THROW((*a)[3], std::out_of_range);
}

}  // namespace
}  // namespace quill::test
