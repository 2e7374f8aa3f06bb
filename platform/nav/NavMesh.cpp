/*
 * Wraps one Detour tile as a navigation mesh that can be baked, saved, loaded and queried. Build
 * gets a tile from BuildNavTile and Load gets one from saved bytes after checking them; both end
 * in FromTileData, which sets up the mesh, query, filter and snap extents held in the shared
 * state. The path, ray and edge queries first snap their input points to a polygon within those
 * extents, then search from that polygon. SamplePosition instead searches within the caller's own
 * distance. Save writes the tile back out in the layout that Load expects.
 */
#include "platform/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshState.h"

namespace velkor::nav {
namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 is handed to Detour as float[3]");

// Save() layout: magic, format version, payload size, FNV-1a of the payload, then the Detour tile.
constexpr std::uint32_t kFileMagic = 0x564e4b56;  // "VKNV" read little-endian
// Load accepts exactly this version and no other, so any change to the saved layout needs a new
// number here.
constexpr std::uint32_t kFileVersion = 1;
// Four 32-bit fields of 4 bytes each. The tile starts right after them, at offset 16.
constexpr size_t kFileHeaderSize = 16;
// Buffer limits for one query. A route needing more than 2048 polygons, or one that fills all 256
// corners, is reported by CalculatePath as Partial rather than as a failure.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 256;
constexpr int kMaxSamplePolys = 256;

// The multiplication is meant to wrap modulo 2^32, which unsigned arithmetic guarantees. Save and
// Load must hash the same bytes, the tile alone without the file header.
std::uint32_t Fnv1a(const std::uint8_t* p, size_t n) {
    std::uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

// Writes the lowest byte first whatever the host's byte order, so 1 becomes the bytes 1, 0, 0, 0.
// GetU32 is the exact inverse.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t GetU32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before shifting. Left as a byte it would promote to signed
    // int, and a top byte of 0x80 or more shifted by 24 would not fit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Detour trusts its tile data completely; check the counts and indices before handing it over.
std::string CheckTile(const std::uint8_t* data, size_t size) {
    if (size < sizeof(dtMeshHeader)) return "navmesh data is truncated";
    dtMeshHeader h;
    // Structs are copied out instead of being read through a cast pointer, because the caller's
    // bytes may start at an address not aligned for them.
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC) return "navmesh data has no Detour tile";
    if (h.version != DT_NAVMESH_VERSION) return "navmesh data is from another Detour version";
    // Polygons store vertex indices as 16-bit values, hence the 0xffff limit on vertices. Each
    // polygon also needs its own detail mesh, since Triangles looks both up with the same index.
    if (h.vertCount < 0 || h.polyCount <= 0 || h.maxLinkCount < 0 || h.detailMeshCount != h.polyCount ||
        h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0 ||
        h.offMeshBase < 0 || h.offMeshBase > h.polyCount || h.vertCount > 0xffff || h.polyCount > (1 << 20))
        return "navmesh data has impossible counts";
    // Save and Triangles read tile 0 only, so the data must be a mesh made of one tile at the grid
    // origin.
    if (h.x != 0 || h.y != 0 || h.layer != 0) return "navmesh data is not a single-tile mesh";
    // Detour lays the sections out back to back in the order below, each padded to 4 bytes: 10
    // bytes of data would take 12. The offsets used further down rely on the same order and
    // padding.
    auto sz = [](size_t bytes) { return static_cast<size_t>(dtAlign4(static_cast<int>(bytes))); };
    const size_t header = sz(sizeof(dtMeshHeader));
    const size_t verts = sz(sizeof(float) * 3 * static_cast<size_t>(h.vertCount));
    const size_t polys = sz(sizeof(dtPoly) * static_cast<size_t>(h.polyCount));
    const size_t links = sz(sizeof(dtLink) * static_cast<size_t>(h.maxLinkCount));
    const size_t dmeshes = sz(sizeof(dtPolyDetail) * static_cast<size_t>(h.detailMeshCount));
    const size_t dverts = sz(sizeof(float) * 3 * static_cast<size_t>(h.detailVertCount));
    const size_t dtris = sz(4 * static_cast<size_t>(h.detailTriCount));
    const size_t bv = sz(sizeof(dtBVNode) * static_cast<size_t>(h.bvNodeCount));
    const size_t off = sz(sizeof(dtOffMeshConnection) * static_cast<size_t>(h.offMeshConCount));
    if (header + verts + polys + links + dmeshes + dverts + dtris + bv + off != size)
        return "navmesh data size does not match its header";

    const std::uint8_t* p = data + header + verts;
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly poly;
        std::memcpy(&poly, p + sizeof(dtPoly) * static_cast<size_t>(i), sizeof poly);
        // The count has to be checked before the loop below, which uses it to index the polygon's
        // fixed-size vertex and neighbour arrays.
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
            return "navmesh data has a broken polygon";
        for (int k = 0; k < poly.vertCount; ++k) {
            if (poly.verts[k] >= h.vertCount) return "navmesh data has a broken polygon";
            const unsigned short nei = poly.neis[k];
            // Neighbours are stored as index plus one, with 0 for an open edge, so a value equal
            // to polyCount is still valid and names the last polygon. Values with DT_EXT_LINK set
            // describe tile borders, not polygon indices.
            if (!(nei & DT_EXT_LINK) && nei > h.polyCount) return "navmesh data has a broken polygon";
        }
        dtPolyDetail d;
        std::memcpy(&d, data + header + verts + polys + links + sizeof(dtPolyDetail) * static_cast<size_t>(i),
                    sizeof d);
        // The sum is taken in 64 bits because the bases are 32-bit unsigned: 4294967295 + 2 would
        // wrap to 1 and pass the test.
        if (static_cast<long long>(d.vertBase) + d.vertCount > h.detailVertCount ||
            static_cast<long long>(d.triBase) + d.triCount > h.detailTriCount)
            return "navmesh data has a broken detail mesh";
        const std::uint8_t* t =
            data + header + verts + polys + links + dmeshes + dverts + 4 * size_t{d.triBase};
        // Each detail triangle takes 4 bytes, three corner indices and a flag byte. Adding k / 3
        // steps over the flags: k = 2 reads byte 2, k = 3 reads byte 4. A corner index counts
        // through the polygon's own vertices first and then its detail vertices, so the limit is
        // the sum of both.
        for (int k = 0; k < 3 * d.triCount; ++k)
            if (t[k + k / 3] >= poly.vertCount + d.vertCount) return "navmesh data has a broken detail mesh";
    }
    const std::uint8_t* nodes = data + header + verts + polys + links + dmeshes + dverts + dtris;
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode node;
        std::memcpy(&node, nodes + sizeof(dtBVNode) * static_cast<size_t>(i), sizeof node);
        // A leaf of the search tree holds a polygon index. An inner node holds a negative number,
        // the count of nodes to skip when its box is missed, so -5 jumps 5 nodes ahead.
        if (node.i >= h.polyCount || -node.i > h.bvNodeCount) return "navmesh data has a broken search tree";
    }
    return {};
}

// Ignores height, so a ray along a slope is measured by its ground distance.
float HorizontalDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

// Adds up the segments between neighbouring corners; no corners or a single one give 0. Corners
// (0,0,0), (3,0,4) and (3,0,10) give 5 + 6 = 11.
float NavPath::Length() const {
    float len = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) len += Vector3::Distance(corners[i - 1], corners[i]);
    return len;
}

NavMesh::NavMesh(std::unique_ptr<NavMeshState> state) : state_(std::move(state)) {}
NavMesh::~NavMesh() = default;

// Takes over `data`, so callers must not use or free it afterwards. The buffer must come from
// dtAlloc, because Detour releases it with its own allocator.
NavMeshResult NavMesh::FromTileData(std::uint8_t* data, int size) {
    auto state = std::make_unique<NavMeshState>();
    state->mesh = dtAllocNavMesh();
    state->query = dtAllocNavMeshQuery();
    if (state->mesh == nullptr || state->query == nullptr) {
        dtFree(data);
        return {nullptr, "navmesh: out of memory"};
    }
    // From here the mesh owns the data, also when init fails.
    if (dtStatusFailed(state->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return {nullptr, "navmesh: Detour rejected the tile"};
    }
    if (dtStatusFailed(state->query->init(state->mesh, kMaxQueryNodes)))
        return {nullptr, "navmesh: query setup failed"};
    // A polygon passes the filter when it shares a bit with the include flags and none with the
    // exclude flags. The queries below all use this one filter, so they agree on what is walkable.
    state->filter.setIncludeFlags(kWalkableFlag);
    state->filter.setExcludeFlags(0);
    const dtMeshHeader& h = state->Header();
    // These are half sizes of the snap box, scaled to the agent but at least 1 on each axis. A
    // radius of 0.4 gives 1.0 sideways and a radius of 0.75 gives 1.5.
    state->extents = {std::max(1.0f, 2.0f * h.walkableRadius), std::max(1.0f, h.walkableHeight),
                      std::max(1.0f, 2.0f * h.walkableRadius)};
    return {std::shared_ptr<NavMesh>(new NavMesh(std::move(state))), {}};
}

NavMeshResult NavMesh::Build(std::span<const Vector3> vertices, std::span<const std::int32_t> indices,
                             const NavMeshBuildSettings& settings) {
    NavTileData tile = BuildNavTile(vertices, indices, settings);
    // Null data is the builder's sign of failure, and its error text is passed on unchanged.
    if (tile.data == nullptr) return {nullptr, tile.error};
    return FromTileData(tile.data, tile.size);
}

NavMeshResult NavMesh::Load(std::span<const std::uint8_t> bytes) {
    // The size test must come first, as the header reads below touch the first 16 bytes.
    if (bytes.size() < kFileHeaderSize) return {nullptr, "navmesh data is truncated"};
    if (GetU32(bytes.data()) != kFileMagic) return {nullptr, "navmesh data is not a baked navmesh"};
    if (GetU32(bytes.data() + 4) != kFileVersion)
        return {nullptr, "navmesh data has format version " + std::to_string(GetU32(bytes.data() + 4)) +
                             ", expected " + std::to_string(kFileVersion)};
    const size_t payload = GetU32(bytes.data() + 8);
    // The stored size must match exactly. A 100-byte file carries 84 bytes of tile: a header
    // saying 90 is reported as truncated, one saying 80 as having trailing bytes.
    if (payload != bytes.size() - kFileHeaderSize)
        return {nullptr, payload > bytes.size() - kFileHeaderSize ? "navmesh data is truncated"
                                                                  : "navmesh data has trailing bytes"};
    const std::uint8_t* tile = bytes.data() + kFileHeaderSize;
    if (Fnv1a(tile, payload) != GetU32(bytes.data() + 12))
        return {nullptr, "navmesh data is corrupted (checksum)"};
    if (std::string bad = CheckTile(tile, payload); !bad.empty()) return {nullptr, bad};
    // The tile is copied because the mesh keeps and later frees its buffer, while `bytes` still
    // belongs to the caller.
    auto* data = static_cast<std::uint8_t*>(dtAlloc(static_cast<int>(payload), DT_ALLOC_PERM));
    if (data == nullptr) return {nullptr, "navmesh: out of memory"};
    std::memcpy(data, tile, payload);
    return FromTileData(data, static_cast<int>(payload));
}

std::vector<std::uint8_t> NavMesh::Save() const {
    // The cast selects the const overload of getTile, since Detour keeps the non-const one
    // private.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(state_->mesh)->getTile(0);
    const auto size = static_cast<size_t>(tile->dataSize);
    std::vector<std::uint8_t> out;
    out.reserve(kFileHeaderSize + size);
    PutU32(out, kFileMagic);
    PutU32(out, kFileVersion);
    PutU32(out, static_cast<std::uint32_t>(size));
    PutU32(out, Fnv1a(tile->data, size));
    out.insert(out.end(), tile->data, tile->data + size);
    return out;
}

std::optional<Vector3> NavMesh::SamplePosition(Vector3 point, float maxDistance) const {
    // Written as a negation so that NaN is refused along with negative distances. Zero is allowed
    // and matches only a point lying exactly on the mesh.
    if (!(maxDistance >= 0.0f)) return std::nullopt;
    // Detour's nearest-poly search favours polygons straight below; the caller asks for the true
    // nearest point, so every polygon in range is measured.
    const Vector3 ext{maxDistance, maxDistance, maxDistance};
    dtPolyRef polys[kMaxSamplePolys];
    int count = 0;
    // This finds polygons overlapping a box, which reaches further at its corners than maxDistance
    // does.
    state_->query->queryPolygons(Ptr(point), Ptr(ext), &state_->filter, polys, &count, kMaxSamplePolys);
    std::optional<Vector3> best;
    float bestSq = maxDistance * maxDistance;
    for (int i = 0; i < count; ++i) {
        Vector3 closest;
        if (dtStatusFailed(state_->query->closestPointOnPoly(polys[i], Ptr(point), Ptr(closest), nullptr)))
            continue;
        const float d = (closest - point).sqrMagnitude();
        // Compares squared distances, which also drops the box corners: with maxDistance 4, a
        // point offset by (3, 0, 3) is inside the box, but 18 is more than 16. Equality is
        // accepted so that a point exactly at maxDistance counts.
        if (d <= bestSq) {
            // On a tie the polygon found first wins, so the result does not move between equally
            // near points.
            if (best && d == bestSq) continue;
            bestSq = d;
            best = closest;
        }
    }
    return best;
}

// Snaps both ends to the mesh, finds a chain of polygons between them, then pulls a straight line
// through that chain to get the corners. The search uses working memory inside the shared query
// object, as FindClosestEdge does, so calls on one mesh must not overlap in time.
NavPath NavMesh::CalculatePath(Vector3 from, Vector3 to) const {
    NavPath path;
    dtNavMeshQuery& q = *state_->query;
    dtPolyRef startRef = 0, endRef = 0;
    Vector3 start, end;
    q.findNearestPoly(Ptr(from), Ptr(state_->extents), &state_->filter, &startRef, Ptr(start));
    q.findNearestPoly(Ptr(to), Ptr(state_->extents), &state_->filter, &endRef, Ptr(end));
    // Detour reports success even when nothing lies in the box, so the zero reference is what
    // tells that an end is off the mesh. The path then comes back without corners.
    if (startRef == 0 || endRef == 0) return path;

    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int polyCount = 0;
    const dtStatus status = q.findPath(startRef, endRef, Ptr(start), Ptr(end), &state_->filter, polys.data(),
                                       &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return path;
    // When the goal cannot be reached, findPath still succeeds and returns the chain to the
    // polygon it found closest to the goal. Comparing the last polygon with the goal's polygon
    // tells the two cases apart.
    bool complete = polys[static_cast<size_t>(polyCount - 1)] == endRef;
    if (!complete) {
        Vector3 clamped;
        if (dtStatusFailed(q.closestPointOnPoly(polys[static_cast<size_t>(polyCount - 1)], Ptr(end),
                                                Ptr(clamped), nullptr)))
            return path;
        // The end has to lie on the last polygon of the chain, so an unreachable goal is replaced
        // by the nearest point there.
        end = clamped;
    }
    std::vector<float> corners(3 * kMaxCorners);
    int cornerCount = 0;
    if (dtStatusFailed(q.findStraightPath(Ptr(start), Ptr(end), polys.data(), polyCount, corners.data(),
                                          nullptr, nullptr, &cornerCount, kMaxCorners)))
        return path;
    path.corners.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(ToVector(&corners[static_cast<size_t>(3 * i)]));
    // Paths longer than the buffers end early; that is a partial path too.
    complete = complete && !dtStatusDetail(status, DT_BUFFER_TOO_SMALL) && cornerCount < kMaxCorners;
    // Exactly 256 corners also counts as Partial, because a full buffer cannot be told from a
    // cut-off one by its count.
    path.status = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
    return path;
}

// Walks along the mesh surface from the snapped start towards `to` and stops at the first
// boundary. It tests the walkable area, not the scene's geometry.
NavRaycastHit NavMesh::Raycast(Vector3 from, Vector3 to) const {
    NavRaycastHit hit;
    dtNavMeshQuery& q = *state_->query;
    dtPolyRef startRef = 0;
    Vector3 start;
    q.findNearestPoly(Ptr(from), Ptr(state_->extents), &state_->filter, &startRef, Ptr(start));
    if (startRef == 0) {
        // A start that is off the mesh counts as blocked on the spot, so callers do not take it
        // for a free line.
        hit.hit = true;
        hit.position = from;
        return hit;
    }
    // The walk is done in the xz plane, so the target's height is replaced by the start's and the
    // real height is looked up afterwards.
    const Vector3 end{to.x, start.y, to.z};
    float t = 0.0f;
    Vector3 normal;
    dtPolyRef polys[kMaxSamplePolys];
    int polyCount = 0;
    q.raycast(startRef, Ptr(start), Ptr(end), &state_->filter, &t, Ptr(normal), polys, &polyCount,
              kMaxSamplePolys);
    const bool blocked = t < 1.0f;  // Detour reports FLT_MAX when the ray reaches `end`
    // t is the fraction of the way covered: from x = 0 to x = 10 with t = 0.4 the stop is at x =
    // 4.
    Vector3 stop = blocked ? Vector3::LerpUnclamped(start, end, t) : end;
    if (polyCount > 0) {
        // Put the stop point back on the surface of the last polygon crossed.
        float h = stop.y;
        // The lookup fails when the point is not over that polygon, and the stop then keeps the
        // height it had.
        if (dtStatusSucceed(q.getPolyHeight(polys[polyCount - 1], Ptr(stop), &h))) stop.y = h;
    }
    hit.hit = blocked;
    hit.position = stop;
    hit.normal = blocked ? normal : Vector3{};
    // Measured from the snapped start, which may differ from `from`.
    hit.distance = HorizontalDistance(start, stop);
    return hit;
}

std::optional<NavEdgeHit> NavMesh::FindClosestEdge(Vector3 point, float maxDistance) const {
    dtNavMeshQuery& q = *state_->query;
    dtPolyRef ref = 0;
    Vector3 start;
    q.findNearestPoly(Ptr(point), Ptr(state_->extents), &state_->filter, &ref, Ptr(start));
    // The negated test refuses NaN as well as zero and negative distances.
    if (ref == 0 || !(maxDistance > 0.0f)) return std::nullopt;
    float dist = 0.0f;
    Vector3 pos, normal;
    if (dtStatusFailed(q.findDistanceToWall(ref, Ptr(start), maxDistance, &state_->filter, &dist, Ptr(pos),
                                            Ptr(normal))))
        return std::nullopt;
    // With no wall in range Detour returns the search radius itself as the distance, so a search
    // of 5 that finds nothing gives 5. Equality therefore has to mean no edge.
    if (dist >= maxDistance) return std::nullopt;
    return NavEdgeHit{pos, normal, dist};
}

void NavMesh::SetQueryExtents(Vector3 halfExtents) {
    // Keeps each half size above zero so the snap box never collapses; (0, 2, 0) becomes (0.001,
    // 2, 0.001). The new box applies to later path, ray and edge queries, not to SamplePosition.
    state_->extents = Vector3::Max(halfExtents, Vector3{1e-3f, 1e-3f, 1e-3f});
}
Vector3 NavMesh::QueryExtents() const {
    return state_->extents;
}

// Returns a plain triangle list: each three consecutive points form one triangle, and shared
// vertices are repeated.
std::vector<Vector3> NavMesh::Triangles() const {
    std::vector<Vector3> out;
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(state_->mesh)->getTile(0);
    for (int i = 0; i < tile->header->polyCount; ++i) {
        const dtPoly& poly = tile->polys[i];
        // Off-mesh connections are links between two points and have no surface to output.
        if (poly.getType() != DT_POLYTYPE_GROUND) continue;
        const dtPolyDetail& d = tile->detailMeshes[i];
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = &tile->detailTris[(d.triBase + static_cast<unsigned>(t)) * 4];
            for (int k = 0; k < 3; ++k) {
                // Low indices name the polygon's own vertices and higher ones its extra detail
                // vertices. With 5 polygon vertices and vertBase 20, index 7 is detail vertex 22,
                // whose floats start at 66.
                const float* v = tri[k] < poly.vertCount
                                     ? &tile->verts[poly.verts[tri[k]] * 3]
                                     : &tile->detailVerts[(d.vertBase + (tri[k] - poly.vertCount)) * 3];
                out.push_back(ToVector(v));
            }
        }
    }
    return out;
}

int NavMesh::PolygonCount() const {
    return state_->Header().polyCount;
}
Vector3 NavMesh::BoundsMin() const {
    return ToVector(state_->Header().bmin);
}
Vector3 NavMesh::BoundsMax() const {
    return ToVector(state_->Header().bmax);
}
// The agent sizes are read from the tile header, so a loaded mesh reports the values it was baked
// with.
float NavMesh::AgentRadius() const {
    return state_->Header().walkableRadius;
}
float NavMesh::AgentHeight() const {
    return state_->Header().walkableHeight;
}
float NavMesh::AgentMaxClimb() const {
    return state_->Header().walkableClimb;
}

}  // namespace velkor::nav
