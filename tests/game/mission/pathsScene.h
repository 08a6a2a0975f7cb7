/*
 * Gives path tests an empty world and lets them lay out a node graph by name. SetUp resets the
 * world and sorts logged lines into infos and problems, BuildGraph fills the nodes map that its
 * links are looked up in, Frames steps the world, and NamesOf turns a path back into names to
 * compare.
 */
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/scene/World.h"
#include "game/mission/Graph.h"
#include "game/mission/Node.h"

namespace quill::test {

// A fresh world per test, the log captured, and a builder for small waypoint graphs.
class PathsScene : public ::testing::Test {
public:
    struct Place {
        const char* name;
        Vector3 position;
    };

protected:
    void SetUp() override {
        World::Get().Reset();
        capture_ = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            (level == LogLevel::Info ? infos : problems).push_back(line);
        });
    }
    void TearDown() override {
        // The capture's lambda holds this fixture's pointer, so it must go before the fixture
        // does.
        Debug::RemoveCapture(capture_);
        World::Get().Reset();
    }

    // Nodes in graph-list order; links are directed "from -> to" pairs.
    Graph* BuildGraph(const std::vector<Place>& places,
                      const std::vector<std::pair<const char*, const char*>>& links) {
        graph = GameObject::Create("Graph")->AddComponent<Graph>();
        for (const Place& p : places) {
            GameObject* go = GameObject::Create(p.name);
            go->transform()->SetParent(graph->transform(), false);
            go->transform()->SetPosition(p.position);
            Node* n = go->AddComponent<Node>();
            // A repeated name would replace the map entry, while both nodes stayed in the graph's
            // list.
            nodes[p.name] = n;
            graph->m_Nodes.push_back(n);
        }
        // Runs once all nodes exist, so a link may name a later place; at() throws on an unknown
        // name.
        for (auto [from, to] : links) nodes.at(from)->m_Connections.push_back(nodes.at(to));
        return graph;
    }
    std::vector<std::string> NamesOf(const PathF& path) const {
        std::vector<std::string> out;
        for (const Ref<Node>& n : path.nodes()) out.push_back(n.get() ? n->name() : "(none)");
        return out;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(1.0 / 60);
    }

    Graph* graph = nullptr;
    std::map<std::string, Node*> nodes;
    std::vector<std::string> infos, problems;

private:
    int capture_ = 0;
};

}  // namespace quill::test
