/*
 * Parses the text in a single pass, line by line. Positions, normals and uvs collect in separate
 * lists, and each distinct face corner, a triple of indices into them, becomes one mesh vertex
 * that later equal corners reuse. Faces are resolved as they are read, so they can refer only to
 * entries on earlier lines.
 */
#include "engine/render/ObjReader.h"

#include <map>
#include <sstream>
#include <tuple>

#include "engine/scene/ContentLoader.h"

namespace quill {

namespace {
// A mesh has one index per vertex where the file has three, so the triple is the key: one position
// used with two normals makes two vertices.
struct Corner {
    int v = 0, t = 0, n = 0;  // 1-based into the file's lists, 0 = none
    bool operator<(const Corner& o) const { return std::tie(v, t, n) < std::tie(o.v, o.t, o.n); }
};
}  // namespace

Mesh ObjReader::Read(const std::string& text, const std::string& file, const std::string& name) {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::map<Corner, int> made;
    Mesh mesh;
    mesh.name = name;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        throw ContentError(file + ": line " + std::to_string(lineNo) + ": " + what);
    };
    // Resolves a 1-based or negative (from the end) index.
    auto resolve = [&](int i, size_t count, const char* what) {
        // With 8 entries, -1 gives 8 - 1 + 1 = 8, the last one, and -9 gives 0, which is rejected.
        // A vertex index of 0 fails too, while texture and normal indices of 0 mean absent and
        // never get here.
        int r = i < 0 ? int(count) + i + 1 : i;
        if (r < 1 || r > int(count)) fail(std::string(what) + " index out of range");
        return r;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string tag;
        if (!(ls >> tag) || tag[0] == '#') continue;
        if (tag == "v" || tag == "vn") {
            Vector3 p;
            if (!(ls >> p.x >> p.y >> p.z)) fail("expected three numbers");
            // Normals are mirrored along with positions, or they would no longer match the
            // surface.
            p.x = -p.x;
            (tag == "v" ? positions : normals).push_back(p);
        } else if (tag == "vt") {
            Vector2 t;
            if (!(ls >> t.x >> t.y)) fail("expected two numbers");
            uvs.push_back(t);
        } else if (tag == "f") {
            std::vector<int> face;
            std::string word;
            while (ls >> word) {
                Corner c;
                char slash;
                std::istringstream ws(word);
                if (!(ws >> c.v)) fail("bad face corner \"" + word + "\"");
                // Accepts "7", "7/2", "7//3" and "7/2/3"; a second slash right after the first
                // means there is no texture index.
                if (ws.peek() == '/') {
                    ws >> slash;
                    if (ws.peek() != '/') ws >> c.t;
                    if (ws.peek() == '/') ws >> slash >> c.n;
                }
                c.v = resolve(c.v, positions.size(), "vertex");
                if (c.t) c.t = resolve(c.t, uvs.size(), "texture");
                if (c.n) c.n = resolve(c.n, normals.size(), "normal");
                // The size is the index a new vertex will get, so the pushes below must add
                // exactly one entry to each of the three lists. Zeros fill in for a missing uv or
                // normal.
                auto [it, fresh] = made.try_emplace(c, int(mesh.vertices.size()));
                if (fresh) {
                    mesh.vertices.push_back(positions[c.v - 1]);
                    mesh.uv.push_back(c.t ? uvs[c.t - 1] : Vector2::zero());
                    mesh.normals.push_back(c.n ? normals[c.n - 1].normalized() : Vector3::zero());
                }
                face.push_back(it->second);
            }
            // Corners 0 1 2 3 fan out from the first one into (0, 2, 1) and (0, 3, 2).
            if (face.size() < 3) fail("a face needs three corners");
            // Mirroring x flips the winding; swapping two corners turns it back.
            for (size_t k = 1; k + 1 < face.size(); ++k)
                mesh.triangles.insert(mesh.triangles.end(), {face[0], face[k + 1], face[k]});
        }
    }
    if (mesh.triangles.empty()) throw ContentError(file + ": no faces");
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace quill
