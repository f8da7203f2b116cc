// The draft's clusters of point elements: every element of an area or a
// facade in exactly one leaf, each cluster radiating its elements' summed
// power from their middle, and the choice per receiver (size against
// distance, the radius, the view test) standing for every element once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "draft/element_clusters.hpp"
#include "support/prepared_site.hpp"

namespace velora {
namespace {


// A yard of 20 m × 10 m in 2 m cells (50 of them), a hall with a door of
// 6 m × 4 m on its south side (24 patches of 1 m²) and a point source.
const std::string yard_and_hall =
    "ZVFF UDVAR 4 0 0 20 0 20 10 0 10 1 90 100 2\n"
    "ZEPT CSARNOK 10 4 40 0 60 0 60 20 40 20\n"
    "ZFFF KAPU CSARNOK 1 5 0 6 4 85 20 100\n"
    "ZPOF P 0 100 1 90\n"
    "ZREC 200 200 10 10 4 0 0\n";

// The leaves below a node, by record.
void leaves_below(const ClusterHierarchy& clusters, std::size_t index, std::vector<std::size_t>& out) {
    const ClusterNode& node = clusters.nodes[index];
    if (node.element_count == 1) {
        out.push_back(node.record);
        return;
    }
    leaves_below(clusters, node.first_child, out);
    leaves_below(clusters, node.second_child, out);
}

TEST(DraftClusters, EveryElementInOneLeafAndEachClusterSumsItsElements) {
    Model model = testing::prepared_grid_site(yard_and_hall);
    const std::size_t exact_records = model.sources.size();
    const ClusterHierarchy clusters = build_cluster_hierarchy(model, exact_records);
    ASSERT_EQ(clusters.groups.size(), 2u);  // the yard and the door; the point source has none

    for (const ElementGroup& group : clusters.groups) {
        const std::string parent_id = model.sources[model.sources[group.first_record].parent].id;
        SCOPED_TRACE(parent_id);
        std::vector<std::size_t> leaves;
        leaves_below(clusters, group.root, leaves);
        const std::set<std::size_t> distinct(leaves.begin(), leaves.end());
        EXPECT_EQ(distinct.size(), leaves.size());
        EXPECT_EQ(leaves.size(), group.last_record - group.first_record + 1);
        EXPECT_EQ(*distinct.begin(), group.first_record);
        EXPECT_EQ(*distinct.rbegin(), group.last_record);

        // Every cluster: the power and the power-weighted middle of its leaves.
        for (std::size_t index = 0; index < clusters.nodes.size(); ++index) {
            const ClusterNode& node = clusters.nodes[index];
            if (node.element_count < 2) continue;
            std::vector<std::size_t> below;
            leaves_below(clusters, index, below);
            if (below.front() < group.first_record || below.front() > group.last_record) continue;
            ASSERT_GE(node.record, exact_records);
            double energy = 0.0, x = 0.0, z = 0.0;
            for (const std::size_t leaf : below) {
                const double weight = std::pow(10.0, model.sources[leaf].lw / 10.0);
                energy += weight;
                x += weight * model.sources[leaf].position.x;
                z += weight * model.sources[leaf].abs_z;
            }
            const Source& cluster = model.sources[node.record];
            EXPECT_EQ(cluster.kind, SourceKind::point);
            EXPECT_NEAR(cluster.lw, 10.0 * std::log10(energy), 1e-9);
            EXPECT_NEAR(cluster.position.x, x / energy, 1e-9);
            EXPECT_NEAR(cluster.abs_z, z / energy, 1e-9);
            EXPECT_EQ(cluster.building_id, model.sources[below.front()].building_id);
        }
    }
}

TEST(DraftClusters, ChoiceStandsForEveryElementOnceAndMergesOnlyFarAway) {
    Model model = testing::prepared_grid_site(yard_and_hall);
    const ClusterHierarchy clusters = build_cluster_hierarchy(model, model.sources.size());
    const ElementGroup& yard = clusters.groups[0];
    const double degree = std::numbers::pi / 180.0;
    const auto always = [](Point, Point) { return true; };

    struct Case {
        const char* name;
        Point receiver;
        SpanLimits limits;
        std::function<bool(Point, Point)> clear_view;
        std::size_t visits;  // records visited; 0 for "fewer than the elements, at least one merged"
        bool any_merged;
    };
    const std::size_t cells = yard.last_record - yard.first_record + 1;
    const std::vector<Case> cases = {
        {"far away: the whole yard at once", {10, 2000}, {5 * degree, 5000}, always, 1, true},
        {"angle 0: cell by cell", {10, 2000}, {0.0, 5000}, always, cells, false},
        {"in the yard: cell by cell", {10, 5}, {5 * degree, 5000}, always, cells, false},
        {"50 m off: small clusters, not the whole yard", {10, 60}, {5 * degree, 5000}, always, 0, true},
        {"the view test fails everywhere: cell by cell", {10, 2000}, {5 * degree, 5000},
         [](Point, Point) { return false; }, cells, false},
        {"beyond the radius: nothing", {10, 2000}, {5 * degree, 1000}, always, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::size_t> leaves_seen;
        std::size_t visits = 0;
        bool merged_any = false;
        BoundingBox entered{1, 0, 1, 0};
        choose_clusters(
            clusters, yard, c.receiver, 1.0, c.limits, [&](const BoundingBox& area) { entered = area; },
            c.clear_view, [&](std::size_t record, bool merged) {
                ++visits;
                merged_any = merged_any || merged;
                for (std::size_t index = 0; index < clusters.nodes.size(); ++index) {
                    if (clusters.nodes[index].record == record) leaves_below(clusters, index, leaves_seen);
                }
            });
        EXPECT_TRUE(entered.x_min <= c.receiver.x && c.receiver.x <= entered.x_max &&
                    entered.y_min <= c.receiver.y && c.receiver.y <= entered.y_max);
        EXPECT_EQ(merged_any, c.any_merged);
        if (c.visits == 0 && c.any_merged) {
            EXPECT_LT(visits, cells);
        } else {
            EXPECT_EQ(visits, c.visits);
        }
        // Each element stood for once, or (beyond the radius) not at all.
        const std::set<std::size_t> distinct(leaves_seen.begin(), leaves_seen.end());
        EXPECT_EQ(distinct.size(), leaves_seen.size());
        EXPECT_EQ(leaves_seen.size(), c.limits.calc_radius_m < 2000 ? 0 : cells);
    }
}

TEST(DraftClusters, DistanceToAHullOfOneTwoOrMorePoints) {
    const Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Point segment[] = {{0, 0}, {10, 0}};
    const Point point[] = {{3, 4}};
    EXPECT_DOUBLE_EQ(plan_distance_to_hull_m({5, 5}, square, 4), 0.0);
    EXPECT_DOUBLE_EQ(plan_distance_to_hull_m({15, 5}, square, 4), 5.0);
    EXPECT_DOUBLE_EQ(plan_distance_to_hull_m({13, 14}, square, 4), 5.0);
    EXPECT_DOUBLE_EQ(plan_distance_to_hull_m({5, -3}, segment, 2), 3.0);
    EXPECT_DOUBLE_EQ(plan_distance_to_hull_m({0, 0}, point, 1), 5.0);
}

}  // namespace
}  // namespace velora
