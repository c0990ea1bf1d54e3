// meshbake: bakes the low-poly meshes of the content. Each recipe in
// app/meshbake/recipes.json names a source mesh (procedural parts, or a mesh
// asset under content/) and the TriangleColorMesh fields that colour it;
// the tool seeds the shared generator with the recipe's seed, runs
// GenerateMesh and stores the result as content/<folderPath>/<meshName>.json.
//
// A pre-fractured recipe gives "pieces" in place of "source": each piece
// has its "parts" and an "origin" (where the piece object sits in the intact
// object). The pieces are merged and coloured as one mesh, stored as the
// intact <meshName>.json, then cut back into <meshName>_piece<i>.json, each
// around its origin: coloured alike, the pieces sit exactly where the intact
// mesh was.
//
// A land recipe adds "chunks": [columns, rows]: the baked land is also cut
// into that grid of chunk meshes, <meshName>_chunk<i>.json in row-major order
// (rows along z), each around its cell's centre, which the tool prints: the
// chunk objects of an assembled plot sit there, and together they tile the
// land exactly.
//
//   meshbake [--recipes FILE] [--content DIR] [MESH_NAME...]
//
// With mesh names, only those recipes are baked. Exits non-zero when a
// recipe is broken (each problem is one error line).

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/meshbake/LandChunks.h"
#include "app/meshbake/MeshRecipe.h"
#include "engine/content/ContentProvider.h"
#include "engine/content/Reflection.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/scene/Runtime.h"
#include "level/LevelTypes.h"
#include "level/TriangleColorMesh.h"

namespace {

using Json = nlohmann::json;

struct Options {
  std::string recipes = VORN_SOURCE_DIR "/app/meshbake/recipes.json";
  std::string content = VORN_SOURCE_DIR "/content";
  std::set<std::string> only;
};

bool ParseArgs(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--recipes" || a == "--content") && i + 1 < argc) {
      (a == "--recipes" ? options.recipes : options.content) = argv[++i];
    } else if (a == "--help" || a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "usage: meshbake [--recipes FILE] [--content DIR] [MESH_NAME...]\n");
      return false;
    } else {
      options.only.insert(a);
    }
  }
  return true;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The pieces of a pre-fractured recipe, merged in order.
struct Pieces {
  std::shared_ptr<engine::Mesh> merged;
  std::vector<int> triangleCounts;
  std::vector<engine::Vec3> origins;
  // A piece's own colour ([r, g, b]) over the recipe's colouring: a trunk
  // under green leaves.
  std::vector<std::optional<engine::Color>> colors;
};

// Paints the pieces that have their own colour, triangle range by range.
void PaintPieces(const Pieces& pieces, engine::Mesh& mesh) {
  std::vector<engine::Color> colors = mesh.Colors();
  size_t corner = 0;
  for (size_t i = 0; i < pieces.triangleCounts.size(); ++i) {
    const size_t end = std::min(colors.size(), corner + size_t(pieces.triangleCounts[i]) * 3);
    if (pieces.colors[i])
      std::fill(colors.begin() + long(corner), colors.begin() + long(end), *pieces.colors[i]);
    corner = end;
  }
  mesh.SetColors(std::move(colors));
}

Pieces BuildPieces(const Json& list, std::string& error) {
  Pieces out;
  if (!list.is_array() || list.empty()) {
    error = "expected a list of pieces";
    return out;
  }
  std::vector<engine::MeshBuilder::Part> parts;
  for (const Json& piece : list) {
    std::shared_ptr<engine::Mesh> mesh = vorn::meshbake::BuildProceduralMesh(piece, error);
    if (!mesh) return Pieces{};
    const Json origin = piece.value("origin", Json::array({0, 0, 0}));
    if (!origin.is_array() || origin.size() != 3) {
      error = "origin: expected [x, y, z]";
      return Pieces{};
    }
    out.origins.emplace_back(origin[0].get<float>(), origin[1].get<float>(),
                             origin[2].get<float>());
    out.triangleCounts.push_back(mesh->TriangleCount());
    const Json color = piece.value("color", Json());
    if (color.is_array() && color.size() == 3) {
      out.colors.emplace_back(
          engine::Color{color[0].get<float>(), color[1].get<float>(), color[2].get<float>(), 1});
    } else {
      out.colors.emplace_back();
    }
    parts.push_back({mesh, engine::Mat4(1)});
  }
  out.merged = engine::MeshBuilder::Merge(parts);
  return out;
}

bool Write(const std::string& where, const std::filesystem::path& folder,
           const std::string& folderPath, const std::string& name, const engine::Mesh& mesh) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / (name + ".json");
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << vorn::meshbake::MeshAssetJson(mesh);
  if (!out.flush()) {
    engine::Log::Error(where + ": could not write " + file.string());
    return false;
  }
  std::printf("meshbake: %s/%s.json: %d vertices, %d triangles\n", folderPath.c_str(), name.c_str(),
              mesh.VertexCount(), mesh.TriangleCount());
  return true;
}

// The chunk meshes of a land recipe's "chunks": [columns, rows].
bool WriteChunks(const std::string& where, const Json& grid, const std::filesystem::path& folder,
                 const std::string& folderPath, const std::string& meshName,
                 const engine::Mesh& land) {
  if (!grid.is_array() || grid.size() != 2 || !grid[0].is_number_integer() ||
      !grid[1].is_number_integer() || grid[0].get<int>() < 1 || grid[1].get<int>() < 1) {
    engine::Log::Error(where + " (" + meshName +
                       "): chunks: expected [columns, rows], each 1 or more");
    return false;
  }
  const auto chunks = vorn::meshbake::CutIntoGrid(land, grid[0].get<int>(), grid[1].get<int>());
  for (size_t i = 0; i < chunks.size(); ++i) {
    const std::string name = meshName + "_chunk" + std::to_string(i);
    if (!Write(where, folder, folderPath, name, *chunks[i].mesh)) return false;
    const engine::Vec3& o = chunks[i].origin;
    std::printf("meshbake:   %s at [%g, %g, %g]\n", name.c_str(), double(o.x), double(o.y),
                double(o.z));
  }
  return true;
}

// Bakes one recipe; false after an error line.
bool Bake(engine::Runtime& rt, engine::ContentLoader& loader, const Json& recipe, size_t index,
          const Options& options) {
  const std::string where = "recipe " + std::to_string(index);
  Json node = {{"name", where},
               {"components", Json::array({{{"type", "TriangleColorMesh"},
                                            {"fields", recipe.value("fields", Json::object())}}})}};
  std::unique_ptr<engine::Object> tree = loader.TemplateFromText(where, node.dump());
  if (!tree) return false;
  engine::Object& object = rt.AddToScene(std::move(tree));
  auto* colorMesh = object.GetComponent<vorn::TriangleColorMesh>();
  if (!colorMesh) return false;
  if (!options.only.empty() && !options.only.count(colorMesh->meshName)) return true;
  if (colorMesh->meshName.empty()) {
    engine::Log::Error(where + ": fields/meshName is empty");
    return false;
  }
  Pieces pieces;
  if (recipe.contains("pieces")) {
    std::string error;
    pieces = BuildPieces(recipe["pieces"], error);
    colorMesh->mesh = pieces.merged;
    if (!colorMesh->mesh) {
      engine::Log::Error(where + " (" + colorMesh->meshName + "): pieces: " + error);
      return false;
    }
  } else if (recipe.contains("source")) {
    std::string error;
    colorMesh->mesh = vorn::meshbake::BuildProceduralMesh(recipe["source"], error);
    if (!colorMesh->mesh) {
      engine::Log::Error(where + " (" + colorMesh->meshName + "): source: " + error);
      return false;
    }
  }
  rt.GetRandom().InitState(recipe.value("seed", 1));
  colorMesh->GenerateMesh();
  const std::shared_ptr<engine::Mesh>& baked = colorMesh->GeneratedMesh();
  if (!baked) return false;
  if (!pieces.colors.empty()) PaintPieces(pieces, *baked);

  const std::filesystem::path folder =
      std::filesystem::path(options.content) / colorMesh->folderPath;
  if (!Write(where, folder, colorMesh->folderPath, colorMesh->meshName, *baked)) return false;
  const auto cut = vorn::meshbake::SplitPieces(*baked, pieces.triangleCounts, pieces.origins);
  for (size_t i = 0; i < cut.size(); ++i) {
    const std::string name = colorMesh->meshName + "_piece" + std::to_string(i);
    if (!Write(where, folder, colorMesh->folderPath, name, *cut[i])) return false;
  }
  if (recipe.contains("chunks"))
    return WriteChunks(where, recipe["chunks"], folder, colorMesh->folderPath, colorMesh->meshName,
                       *baked);
  return true;
}

}  // namespace

// A recipe of the wrong shape (say a string seed) throws from the JSON
// reader: one error line and a failed run, not a crash.
int main(int argc, char** argv) try {
  Options options;
  if (!ParseArgs(argc, argv, options)) return 2;
  Json recipes = Json::parse(ReadFile(options.recipes), nullptr, false);
  if (recipes.is_discarded() || !recipes.contains("meshes") || !recipes["meshes"].is_array()) {
    std::fprintf(stderr, "meshbake: %s: expected {\"meshes\": [recipe, ...]}\n",
                 options.recipes.c_str());
    return 1;
  }
  auto registry = std::make_shared<engine::TypeRegistry>();
  engine::RegisterRenderTypes(*registry);
  vorn::RegisterLevelTypes(*registry);

  engine::Runtime rt;
  auto provider =
      std::make_shared<engine::ContentProvider>(registry, options.content, rt.GetResources());
  rt.GetResources().SetProvider(provider);
  int failed = 0;
  for (size_t i = 0; i < recipes["meshes"].size(); ++i)
    failed += !Bake(rt, provider->Loader(), recipes["meshes"][i], i, options);
  if (failed > 0) {
    std::fprintf(stderr, "meshbake: %d recipe(s) failed\n", failed);
    return 1;
  }
  return 0;
} catch (const std::exception& e) {
  engine::Log::Error(std::string("meshbake: ") + e.what());
  return 1;
}
