#pragma once

namespace velkor::nav {

// How the regions of the walkable surface are carved before they become polygons.
enum class RegionPartition {
    Watershed,  // best polygons for open floors; the slowest of the two
    Monotone,   // fastest; long thin polygons, fine for small scenes
};

// Which way the caller's triangles wind when their front face is seen from outside the surface.
// Our meshes follow the left-handed convention (clockwise); Recast itself expects the same.
enum class FrontFace {
    Auto,              // detect from the mesh: the winding that makes most of the area face up
    Clockwise,         // an upward floor is clockwise seen from above (x right, z forward)
    CounterClockwise,  // the right-handed convention
};

// Parameters of NavMesh::Build. All lengths are world units, angles degrees; the world is y-up.
// The defaults suit a human-sized agent (radius 0.5, height 2) on floors of a few dozen units.
struct NavMeshBuildSettings {
    // Voxel size on the ground plane and vertically. Smaller is more precise and slower; the agent
    // radius should span at least two cells. The mesh follows surfaces to within a cellHeight; level
    // floors at multiples of cellHeight come out exact.
    float cellSize = 0.25f;
    float cellHeight = 0.1f;

    // The agent the mesh is baked for: the walkable area is shrunk by agentRadius away from walls,
    // needs agentHeight of free space above it, may step up agentMaxClimb, and may not be steeper
    // than agentMaxSlope.
    float agentHeight = 2.0f;
    float agentRadius = 0.5f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;

    // Walkable islands smaller than regionMinArea (square units) are dropped; regions smaller than
    // regionMergeArea are merged into their neighbours when possible.
    float regionMinArea = 2.0f;
    float regionMergeArea = 20.0f;
    RegionPartition partition = RegionPartition::Watershed;

    // Outline simplification: border edges longer than edgeMaxLength are split (0 = never), and an
    // outline may stray at most edgeMaxError from the voxel border.
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 0.3f;
    int maxVerticesPerPolygon = 6;  // 3..6

    // Height detail: the surface is sampled every detailSampleDistance (0 = polygon corners only) and
    // the detail mesh may deviate at most detailSampleMaxError from it vertically.
    float detailSampleDistance = 1.5f;
    float detailSampleMaxError = 0.1f;

    FrontFace frontFace = FrontFace::Auto;

    // With closed meshes (boxes with tops), floor under a surface that faces up is inside a solid and
    // is not walkable, so obstacles carry no hidden islands inside them. Turn this off for scenes whose
    // overhangs are single upward-facing sheets with no underside.
    bool removeEnclosedFloor = true;
};

}  // namespace velkor::nav
