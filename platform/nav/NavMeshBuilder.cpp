/*
 * Turns a triangle soup into the packed data of one Detour tile. Input and settings are checked
 * first, then the triangles are brought to one winding, classified by slope and voxelised; floor
 * inside solids is removed, and the remaining surface is filtered, shrunk, split into regions,
 * outlined and made into polygons with height detail. Each stage consumes the result of the one
 * before, so their order is fixed. A failing stage returns at once with a message, and the owning
 * pointers release the Recast objects built so far.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/nav/NavMeshState.h"

namespace velkor::nav {
namespace {

// Keeps the first error Recast reports so the caller sees why a step failed.
class RecastContext : public rcContext {
   public:
    // Passing true enables logging; with it off, rcContext would not forward messages to doLog.
    RecastContext() : rcContext(true) {}
    std::string firstError;

   protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
    }
};

// Recast objects come from its own allocator and must go back through the matching rcFree
// function, not delete. These deleters let unique_ptr do that on every early return.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Marks steep or vertical surfaces that face up; cleared to RC_NULL_AREA before Recast's filters run.
constexpr unsigned char kUpFacingMarker = 1;
// 16,777,216 columns, which at a cellSize of 0.25 is a square of 1024 units a side. The type is
// long long because the width times height it is compared with can overflow an int.
constexpr long long kMaxGridCells = 4096LL * 4096LL;

NavTileData Fail(std::string message) {
    NavTileData r;
    r.error = std::move(message);
    return r;
}

// Returns the first broken rule, or an empty string when all hold. The isfinite tests matter
// because these values become divisors and are cast to int, where NaN or infinity has no
// meaningful result.
std::string CheckSettings(const NavMeshBuildSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0.0f; };
    if (!positive(s.cellSize)) return "cellSize must be positive";
    if (!positive(s.cellHeight)) return "cellHeight must be positive";
    if (!positive(s.agentHeight)) return "agentHeight must be positive";
    if (!nonNegative(s.agentRadius)) return "agentRadius must not be negative";
    if (!nonNegative(s.agentMaxClimb)) return "agentMaxClimb must not be negative";
    // Written as a negated range so that NaN, which fails every comparison, is rejected too. At 90
    // degrees the cosine limit would be about zero and vertical walls would pass as walkable.
    if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f)) return "agentMaxSlope must be in [0, 90)";
    if (!nonNegative(s.regionMinArea) || !nonNegative(s.regionMergeArea))
        return "region areas must not be negative";
    if (!nonNegative(s.edgeMaxLength) || !nonNegative(s.edgeMaxError))
        return "edge settings must not be negative";
    if (s.maxVerticesPerPolygon < 3 || s.maxVerticesPerPolygon > DT_VERTS_PER_POLYGON)
        return "maxVerticesPerPolygon must be in [3, 6]";
    if (!nonNegative(s.detailSampleDistance) || !nonNegative(s.detailSampleMaxError))
        return "detail settings must not be negative";
    return {};
}

// Doubled triangle area times its normal's y: positive for a triangle Recast sees facing up.
float UpArea(const float* v0, const float* v1, const float* v2) {
    // For (0,0,0), (0,0,1), (1,0,0), clockwise seen from above, e0z and e1x are 1 and the others
    // 0, so the result is 1. Swapping two corners gives -1.
    const float e0x = v1[0] - v0[0], e0z = v1[2] - v0[2];
    const float e1x = v2[0] - v0[0], e1z = v2[2] - v0[2];
    return e0z * e1x - e0x * e1z;
}

// Recast only knows surfaces, not volumes: the floor inside a closed box is open space under the
// box top as far as it can tell. Looking up from a span, the inside of a solid is recognised by the
// next surface facing up with no underside (a downward face) in between.
void RemoveEnclosedFloor(rcHeightfield& solid, const rcHeightfield& undersides, int walkableClimb) {
    const int cells = solid.width * solid.height;
    // Each column is walked bottom-up, and that order matters. With two stacked boxes, the floor
    // must see the lower top while it is still marked; clearing that top first would make the
    // floor look as if nothing closed it off.
    for (int i = 0; i < cells; ++i) {
        for (rcSpan* s = solid.spans[i]; s != nullptr; s = s->next) {
            const rcSpan* above = s->next;
            // A span with nothing above it is open to the sky. If the next span is a blocking one,
            // such as a separate underside, this test does not apply and the span stays as it is.
            if (above == nullptr || above->area == RC_NULL_AREA) continue;
            bool open = false;
            for (const rcSpan* u = undersides.spans[i]; u != nullptr && !open; u = u->next)
                open = static_cast<int>(u->smax) > static_cast<int>(s->smax) + walkableClimb &&
                       u->smin <= above->smax;
            // Say the climb is 4 cells and the floor's top is at 1. A box standing on the floor
            // has its underside at 1 too, not above 5, so the floor is cleared. A table top with
            // its underside at 16 leaves the floor open.
            if (!open) s->area = RC_NULL_AREA;
        }
    }
}

void ClearMarkers(rcHeightfield& solid) {
    const int cells = solid.width * solid.height;
    for (int i = 0; i < cells; ++i)
        for (rcSpan* s = solid.spans[i]; s != nullptr; s = s->next)
            if (s->area == kUpFacingMarker) s->area = RC_NULL_AREA;
}

}  // namespace

// On success the caller owns out.data, which Detour's allocator made: it must be released with
// dtFree or handed to a dtNavMesh that frees its tile data.
NavTileData BuildNavTile(std::span<const Vector3> vertices, std::span<const std::int32_t> indices,
                         const NavMeshBuildSettings& settings) {
    if (std::string bad = CheckSettings(settings); !bad.empty()) return Fail("navmesh settings: " + bad);
    if (vertices.empty() || indices.empty()) return Fail("navmesh input is empty: no triangles to bake");
    if (indices.size() % 3 != 0)
        return Fail("navmesh input has " + std::to_string(indices.size()) + " indices, not a multiple of 3");

    const int vertexCount = static_cast<int>(vertices.size());
    std::vector<float> verts;
    verts.reserve(vertices.size() * 3);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3& v = vertices[i];
        // One NaN or infinity would spoil the bounds and with them the size of the whole grid.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return Fail("navmesh vertex " + std::to_string(i) + " is not a finite number");
        verts.insert(verts.end(), {v.x, v.y, v.z});
    }
    const int triCount = static_cast<int>(indices.size() / 3);
    std::vector<int> tris(indices.begin(), indices.end());
    // Every index is checked before the code below uses any of them to address verts. The message
    // names the triangle: index position 7 belongs to triangle 2.
    for (size_t i = 0; i < tris.size(); ++i)
        if (tris[i] < 0 || tris[i] >= vertexCount)
            return Fail("navmesh triangle " + std::to_string(i / 3) + " uses vertex " +
                        std::to_string(tris[i]) + " of " + std::to_string(vertexCount));

    // Bring every triangle to Recast's winding (clockwise seen from the front in our frame).
    bool flip = settings.frontFace == FrontFace::CounterClockwise;
    if (settings.frontFace == FrontFace::Auto) {
        // Sums signed ground-projected areas, so large level surfaces count most and vertical
        // walls add nothing. The decision covers the whole mesh: triangles wound against the rest
        // are not corrected one by one.
        double upArea = 0.0;
        for (int t = 0; t < triCount; ++t)
            upArea +=
                UpArea(&verts[3 * tris[3 * t]], &verts[3 * tris[3 * t + 1]], &verts[3 * tris[3 * t + 2]]);
        flip = upArea < 0.0;
    }
    // Exchanging two corners reverses the normal; the first corner can stay.
    if (flip)
        for (int t = 0; t < triCount; ++t) std::swap(tris[3 * t + 1], tris[3 * t + 2]);

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Lengths become cell counts, rounded to the strict side: the space an agent needs goes up,
    // the step it can climb goes down. The defaults give a height of 20 cells (2 / 0.1), a climb
    // of 4 and a radius of 2 (0.5 / 0.25).
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(settings.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = settings.edgeMaxError / cfg.cs;
    // Areas are divided by the area of a cell: at a cellSize of 0.25, a regionMinArea of 2 is 32
    // cells and a regionMergeArea of 20 is 320.
    cfg.minRegionArea = static_cast<int>(settings.regionMinArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(settings.regionMergeArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = settings.maxVerticesPerPolygon;
    // Sampling finer than about a cell adds nothing, so it is switched off: at a cellSize of 0.25,
    // a distance of 0.2 is under 0.225 and becomes 0.
    cfg.detailSampleDist =
        settings.detailSampleDistance < 0.9f * cfg.cs ? 0.0f : settings.detailSampleDistance;
    cfg.detailSampleMaxError = settings.detailSampleMaxError;
    rcCalcBounds(verts.data(), vertexCount, cfg.bmin, cfg.bmax);
    // Voxels on a world grid: level floors at multiples of cellHeight then come out exact (see the
    // height correction below), and walls on multiples of cellSize erode the same in every scene. The
    // nudge keeps such floors just inside a voxel whatever the float rounding.
    const float nudge = 0.01f * cfg.ch;
    // Rounds down, also for negatives: -3.1 with cells of 0.25 gives -3.25, so the grid still
    // covers the lowest vertex.
    cfg.bmin[0] = std::floor(cfg.bmin[0] / cfg.cs) * cfg.cs;
    cfg.bmin[1] = std::floor(cfg.bmin[1] / cfg.ch) * cfg.ch - nudge;
    cfg.bmin[2] = std::floor(cfg.bmin[2] / cfg.cs) * cfg.cs;
    // Room above the highest surface so a top face gets its own span.
    cfg.bmax[1] += settings.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0)
        return Fail("navmesh has no walkable area: the input has no horizontal extent");
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells)
        return Fail("navmesh grid of " + std::to_string(cfg.width) + "x" + std::to_string(cfg.height) +
                    " cells is too large; raise cellSize");
    // Recast stores span heights in a narrow bit field, and anything taller would be clamped to
    // its limit and flattened.
    if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch >= static_cast<float>(RC_SPAN_MAX_HEIGHT))
        return Fail("navmesh input is too tall for cellHeight; raise cellHeight");

    RecastContext ctx;
    // Names the step, and adds Recast's own message when it logged one; a failed allocation may
    // leave only the step.
    auto recastError = [&ctx](const char* step) {
        std::string msg = std::string("navmesh build failed while ") + step;
        if (!ctx.firstError.empty()) msg += ": " + ctx.firstError;
        return Fail(msg);
    };

    // Areas: up-facing and gentle enough is walkable, other up-facing surfaces keep a marker for the
    // enclosed-floor pass, everything else blocks.
    const float walkableY = std::cos(cfg.walkableSlopeAngle / 180.0f * RC_PI);
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
    std::vector<int> downTris;
    for (int t = 0; t < triCount; ++t) {
        const float* v0 = &verts[3 * tris[3 * t]];
        const float* v1 = &verts[3 * tris[3 * t + 1]];
        const float* v2 = &verts[3 * tris[3 * t + 2]];
        float e0[3], e1[3], n[3];
        rcVsub(e0, v1, v0);
        rcVsub(e1, v2, v0);
        rcVcross(n, e0, e1);
        const float len = std::sqrt(rcVdot(n, n));
        // A triangle without area has no normal to divide by. It keeps RC_NULL_AREA.
        if (len <= 0.0f) continue;
        const float ny = n[1] / len;
        // The y of a unit normal is the cosine of the slope. With a limit of 45 degrees (0.707), a
        // 30 degree ramp (0.866) is walkable, a 60 degree one (0.5) gets the marker, and a wall
        // (0) blocks.
        if (ny >= walkableY)
            areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
        else if (ny > 1e-3f)
            areas[static_cast<size_t>(t)] = kUpFacingMarker;
        else if (ny < -1e-3f)
            downTris.insert(downTris.end(), {tris[3 * t], tris[3 * t + 1], tris[3 * t + 2]});
    }

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return recastError("allocating the heightfield");
    // Blocking triangles are rasterised as well, because walls and undersides must take up space.
    // The climb is the merge threshold: where spans merge with tops that close together, the
    // walkable area wins.
    if (!rcRasterizeTriangles(&ctx, verts.data(), vertexCount, tris.data(), areas.data(), triCount, *solid,
                              cfg.walkableClimb))
        return recastError("rasterising triangles");

    if (settings.removeEnclosedFloor) {
        std::unique_ptr<rcHeightfield, HeightfieldDeleter> undersides(rcAllocHeightfield());
        // Uses the same bounds and cell sizes as the solid field, so column i and the span heights
        // mean the same in both.
        if (!undersides || !rcCreateHeightfield(&ctx, *undersides, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                                cfg.cs, cfg.ch))
            return recastError("allocating the heightfield");
        const int downCount = static_cast<int>(downTris.size() / 3);
        std::vector<unsigned char> downAreas(static_cast<size_t>(downCount), kUpFacingMarker);
        // Only the heights of these spans are read later, so the area value just has to be valid.
        // Input without downward faces leaves the field empty.
        if (downCount > 0 && !rcRasterizeTriangles(&ctx, verts.data(), vertexCount, downTris.data(),
                                                   downAreas.data(), downCount, *undersides, 0))
            return recastError("rasterising triangles");
        RemoveEnclosedFloor(*solid, *undersides, cfg.walkableClimb);
    }
    // Needed even when enclosed floor is kept: the markers are set in either case, and later
    // Recast steps take any non-null area for walkable, which would open up steep slopes.
    ClearMarkers(*solid);

    // This filter can make blocked spans walkable when they are a climbable step above walkable
    // ones. It runs first so that the ledge and headroom filters can still reject what it added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return recastError("compacting the heightfield");
    // The compact field replaces the voxel spans, so their memory is released before the remaining
    // stages allocate theirs.
    solid.reset();
    if (chf->spanCount == 0) return Fail("navmesh has no walkable area: no surface is flat and open enough");
    // Shrinking here means the mesh border is where the agent's centre may go, so later queries
    // can treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return recastError("eroding by the agent radius");

    // Watershed grows regions from the distance field and needs it built first; the monotone sweep
    // does without. The border size is 0 because a single tile has no neighbours to overlap.
    if (settings.partition == RegionPartition::Watershed) {
        if (!rcBuildDistanceField(&ctx, *chf)) return recastError("building the distance field");
        if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
            return recastError("building regions");
    } else if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return recastError("building regions");
    }

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return recastError("tracing contours");
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return recastError("building polygons");
    // Erosion and the minimum region area can remove everything although walkable spans existed,
    // and Recast does not report that as an error.
    if (pmesh->npolys == 0)
        return Fail("navmesh has no walkable area: nothing is left once the agent radius and height fit");
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact field, so chf has to stay alive until this step is
    // done.
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return recastError("building the detail mesh");
    // Detour's vertex indices are 16 bits wide and packing would refuse this count; checking here
    // gives the caller a usable reason.
    if (pmesh->nverts >= 0xffff) return Fail("navmesh has too many vertices for one tile; raise cellSize");

    // A span's top is the first voxel boundary above the surface, so the mesh floats up to one cell
    // high; a level floor on the world's cell grid sits exactly one cell (less the nudge) high.
    // Lowering the mesh by that puts such floors back where they are and leaves any other surface at
    // most a cell too low.
    const float drop = cfg.ch - nudge;
    // Detail vertices are world-space floats and can be moved directly. With a cellHeight of 0.1
    // the nudge is 0.001 and the drop 0.099.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[3 * i + 1] -= drop;

    // Detour's default filter never accepts a polygon whose flags are 0, so each walkable polygon
    // needs a bit set.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    // These pointers only borrow from pmesh and dmesh, which must outlive the packing call below;
    // the tile gets its own copy.
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // In world units here, unlike the cell counts of the same name in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    // Polygon vertices are cell counts above bmin, so moving bmin lowers them all. A floor at 0
    // with cells of 0.1 has bmin at -0.001 and its vertex one cell up at 0.099; the drop brings it
    // back to 0. It must match the shift of the detail vertices, or the two meshes would separate.
    params.bmin[1] -= drop;
    params.bmax[1] -= drop;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    NavTileData out;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &out.size))
        return Fail("navmesh build failed while packing the tile");
    out.data = data;
    return out;
}

}  // namespace velkor::nav
