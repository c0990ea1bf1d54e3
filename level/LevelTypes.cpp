/*
 * Maps the names used in content files to the C++ members they fill, for the level, grid and
 * mesh-colouring types. One call describes them all to the registry it is given, after which a
 * content loader built on that registry can create them. Nested records are described before the
 * types that hold them. The strings are the content's side of the mapping, so renaming one breaks
 * files that use it, while renaming a member needs a change only here.
 */
#include "level/LevelTypes.h"

#include "engine/content/Reflection.h"
#include "level/GridGenerator.h"
#include "level/GridGeneratorCell.h"
#include "level/GridPosition.h"
#include "level/LevelData.h"
#include "level/LevelGenerator.h"
#include "level/LevelSegment.h"
#include "level/StartSegment.h"
#include "level/TriangleColorMesh.h"

namespace vorn {

void RegisterLevelTypes(engine::TypeRegistry& reg) {
  using Data = LevelData;
  // The prefix with the outer type's name keeps nested records apart, as short names such as
  // Sequence could easily occur twice.
  reg.Record<Data::SequenceElementData>("LevelData.SequenceElementData")
      .Field("levelSegment", &Data::SequenceElementData::levelSegment)
      .Field("percentageChance", &Data::SequenceElementData::percentageChance)
      .Field("random", &Data::SequenceElementData::random);
  reg.Record<Data::Sequence>("LevelData.Sequence")
      .Field("random", &Data::Sequence::random)
      .Field("numberOfSegments", &Data::Sequence::numberOfSegments)
      .Field("levelSegments", &Data::Sequence::levelSegments);
  reg.Asset<Data>("LevelData").Field("sequences", &Data::sequences);
  // Components are registered without a name string; content refers to them by class name, as in
  // "type": "GridGeneratorCell".
  reg.Component<LevelSegment>()
      .Field("entrance", &LevelSegment::entrance)
      .Field("exit", &LevelSegment::exit);
  reg.Component<StartSegment>()
      .Field("playerStartTransform", &StartSegment::playerStartTransform)
      .Field("levelSegment", &StartSegment::levelSegment);
  // The chosen level and the placed segments are filled by generation.
  reg.Component<LevelGenerator>();

  // Described as a record, so content writes a grid position as an object such as {"x": 3, "y": 1,
  // "z": 2}, whereas an engine vector like cellSize is written as an array, [2, 1, 2].
  reg.Record<GridPosition>("GridPosition")
      .Field("x", &GridPosition::x)
      .Field("y", &GridPosition::y)
      .Field("z", &GridPosition::z);

  using Cell = GridGeneratorCell;
  // The cell reference may be null in content and still load, with its probability kept.
  reg.Record<Cell::NeighbourCellDatum>("GridGeneratorCell.NeighbourCellDatum")
      .Field("gridGeneratorCell", &Cell::NeighbourCellDatum::gridGeneratorCell)
      .Field("probability", &Cell::NeighbourCellDatum::probability);
  reg.Record<Cell::NeighbourDatum>("GridGeneratorCell.NeighbourDatum")
      .Field("direction", &Cell::NeighbourDatum::direction)
      .Field("possibleNeighbours", &Cell::NeighbourDatum::possibleNeighbours);
  reg.Component<Cell>().Field("neighbourData", &Cell::neighbourData);

  // The work lists are filled at creation, so they are not authored.
  reg.Component<GridGenerator>()
      .Field("gridSize", &GridGenerator::gridSize)
      .Field("cellSize", &GridGenerator::cellSize)
      .Field("startingCells", &GridGenerator::startingCells)
      .Field("debugDrawGrid", &GridGenerator::debugDrawGrid);

  using Patch = TriangleColorMesh::PatchDatum;
  reg.Record<Patch>("TriangleColorMesh.PatchDatum")
      .Field("color", &Patch::color)
      .Field("numberOfPatches", &Patch::numberOfPatches)
      .Field("minPatchRadiusPercentage", &Patch::minPatchRadiusPercentage)
      .Field("maxPatchRadiusPercentage", &Patch::maxPatchRadiusPercentage);
  // GenerateMesh is registered as a method so that it can be reached through the registry. The
  // generated mesh itself is not a field, so it is neither authored nor loaded.
  reg.Component<TriangleColorMesh>()
      .Field("folderPath", &TriangleColorMesh::folderPath)
      .Field("meshName", &TriangleColorMesh::meshName)
      .Field("mesh", &TriangleColorMesh::mesh)
      .Field("baseColor", &TriangleColorMesh::baseColor)
      .Field("patchData", &TriangleColorMesh::patchData)
      .Method("GenerateMesh", &TriangleColorMesh::GenerateMesh);
}

}  // namespace vorn
