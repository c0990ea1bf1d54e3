/*
 * Spends stored blocks to raise a building into view. The two stock setters show the pile, write
 * the label and, once both needs are covered, set the flag that lets Update work. Update then
 * lifts the cut in the building's material, moves and turns the printer with it, and spends blocks
 * through the same setters. Start has to run first, because it measures the mesh and derives the
 * interval that those frames rely on. Completion disables the component, which ends the updates.
 */
#include "economy/PrintableObject.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/AssetAccessor.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace vorn {

namespace {

// The direct children of `parent` that carry a block of kind T, hidden.
template <class T>
std::vector<engine::Ref<T>> CollectStock(const engine::Ref<engine::Object>& parent) {
  std::vector<engine::Ref<T>> stock;
  if (!parent) return stock;
  // Children without a block of this kind are skipped and stay as visible as they were, so an
  // index into the stock counts blocks, not children.
  for (const auto& child : parent->Children()) {
    T* block = child->GetComponent<T>();
    if (!block) continue;
    child->SetActive(false);
    stock.emplace_back(block);
  }
  return stock;
}

// Visual i shows while at least i + 1 blocks are stored.
template <class T>
void ShowStock(const std::vector<engine::Ref<T>>& stock, int stored) {
  // There may be fewer visuals than stored blocks: with 8 visuals and 10 stored all 8 show, and
  // the first two uses change nothing on screen.
  for (size_t i = 0; i < stock.size(); ++i) {
    if (T* block = stock[i].Get()) block->GetObject().SetActive(stored >= static_cast<int>(i) + 1);
  }
}

void Write(const engine::Ref<engine::UiLabel>& label, int value) {
  if (label) label->text = std::to_string(value);
}

}  // namespace

void PrintableObject::Awake() {
  woodBlocks = CollectStock<WoodBlock>(woodBlocksParent);
  rockBlocks = CollectStock<RockBlock>(rockBlocksParent);
}

void PrintableObject::Start() {
  MeasureMesh();
  // The larger need sets the pace for both kinds: 10 wood and 3 rock over 5 s give 0.5 s, so the
  // rock is gone by 1.5 s while the wood lasts the whole print.
  buildInterval = timeToBuild / static_cast<float>(std::max(woodNeeded, rockNeeded));
  if (const engine::Object* frame = printerFrame.Get()) {
    if (const auto* renderer = frame->GetComponent<engine::MeshRenderer>())
      printerHalfHeight = renderer->Bounds().Size().y / 2;
  }
  timeToNextWoodUse = timeToNextRockUse = buildInterval;
  timePassed = 0;
  currentTopHeight = meshBottomHeight;
  SetMaterialFloat(kClipBottomProperty, meshBottomHeight - 1);
  SetMaterialFloat(kPrintHeightProperty, meshBottomHeight);
  Write(woodNeededText, woodNeeded);
  Write(rockNeededText, rockNeeded);
  if (printerRoot) printerRoot->SetActive(false);
}

void PrintableObject::MeasureMesh() {
  // The extremes start inverted so that the first vertex replaces both.
  meshBottomHeight = std::numeric_limits<float>::max();
  meshTopHeight = std::numeric_limits<float>::lowest();
  const engine::MeshFilter* filter = meshFilterToPrint.Get();
  const engine::MeshRenderer* renderer = meshRendererToPrint.Get();
  if (!filter || !filter->mesh || filter->mesh->Vertices().empty() || !renderer) {
    engine::Log::Error("PrintableObject on '" + GetObject().Name() +
                       "' has no mesh to print: the building shows at once when printed");
    // With bottom and top equal the cut stays at one height, yet the print still runs its time and
    // completes.
    meshBottomHeight = meshTopHeight = GetTransform().Position().y;
    return;
  }
  const engine::Transform& t = renderer->GetTransform();
  // Heights are taken in world space, since the transform can change which vertex is lowest. They
  // are measured once, so moving the building later would leave them stale.
  for (const engine::Vec3& v : filter->mesh->Vertices()) {
    const float y = t.TransformPoint(v).y;
    meshBottomHeight = std::min(meshBottomHeight, y);
    meshTopHeight = std::max(meshTopHeight, y);
  }
}

void PrintableObject::SetMaterialFloat(std::string_view property, float value) {
  if (engine::MeshRenderer* renderer = meshRendererToPrint.Get()) {
    if (auto material = renderer->Material()) material->SetFloat(property, value);
  }
}

void PrintableObject::SetWoodStored(int value) {
  woodStored = value;
  ShowStock(woodBlocks, value);
  StartIfStocked();
  Write(woodNeededText, woodNeeded - woodStored);
}

void PrintableObject::SetRockStored(int value) {
  rockStored = value;
  ShowStock(rockBlocks, value);
  StartIfStocked();
  Write(rockNeededText, rockNeeded - rockStored);
}

void PrintableObject::StartIfStocked() {
  // Falling stock passes through here too. The flags are only set, never cleared, so using up
  // blocks does not halt a print that has begun.
  if (woodStored < woodNeeded || rockStored < rockNeeded) return;
  hasBuildingStarted = true;
  isBuilding = true;
}

void PrintableObject::Update() {
  if (!isBuilding) return;
  if (printerRoot) printerRoot->SetActive(true);
  const float dt = GetRuntime().GetTime().deltaTime;
  timePassed += dt;
  // A zero build time prints at once.
  const float p = timeToBuild > 0 ? timePassed / timeToBuild : 1.0f;
  // p may pass 1 on the last frame; the completion check in the same update then sets the final
  // cut.
  targetTopHeight = meshBottomHeight + p * (meshTopHeight - meshBottomHeight);
  // Trails the linear goal early on and catches up as p nears 1.
  currentTopHeight += (targetTopHeight - currentTopHeight) * engine::math::Clamp01(p);
  SetMaterialFloat(kPrintHeightProperty, currentTopHeight);

  if (timeToNextWoodUse > 0) timeToNextWoodUse -= dt;
  if (timeToNextRockUse > 0) timeToNextRockUse -= dt;
  UseIfDue(timeToNextWoodUse, woodUsed, woodNeeded, true);
  UseIfDue(timeToNextRockUse, rockUsed, rockNeeded, false);

  if (printerRoot) {
    engine::Transform& root = printerRoot->GetTransform();
    engine::Vec3 position = root.Position();
    position.y = currentTopHeight + GetPrinterHeadPosition(p);
    root.SetPosition(position);
  }
  if (printerHead)
    printerHead->GetTransform().Rotate(engine::math::kUp, printerHeadRotateSpeed * dt,
                                       engine::Space::World);
  // Checked after the uses, so a block due on the closing frame is spent before the component is
  // disabled.
  CheckIsPrintingComplete();
}

void PrintableObject::UseIfDue(float& timeToNextUse, int& used, int needed, bool wood) {
  // At most one block goes per call. After a long frame a countdown of -0.7 with an interval of
  // 0.5 becomes -0.2, so the next frame uses another.
  if (timeToNextUse > 0 || used >= needed) return;
  if (firstTimeBuild) {
    onPrintingStartForFirstTime.Invoke();
    firstTimeBuild = false;
  }
  used += 1;
  if (wood) {
    // The setter writes needed minus stored, which would climb as the stock falls, so the next
    // line must overwrite it: after the first of 10 uses it writes 1, then 9 replaces that.
    SetWoodStored(woodStored - 1);
    Write(woodNeededText, woodNeeded - woodUsed);
  } else {
    SetRockStored(rockStored - 1);
    Write(rockNeededText, rockNeeded - rockUsed);
  }
  // Added, not set, so the pace does not drift.
  timeToNextUse += buildInterval;
}

void PrintableObject::CheckIsPrintingComplete() {
  if (timePassed < timeToBuild) return;
  SetMaterialFloat(kPrintHeightProperty, meshTopHeight + 1);
  SetMaterialFloat(kPrintEdgeProperty, 0);
  onPrintingCompleted.Invoke();
  if (GameEvents* events = GameEvents::SceneInstance()) events->onBuildingCompleted.Invoke();
  if (printerRoot) printerRoot->SetActive(false);
  SetEnabled(false);
}

// Offset of the printer's root from the cut. A head at local height 0.4, a half frame of 0.3 and a
// curve value of 0 give -0.2 - 0.3 = -0.5.
float PrintableObject::GetPrinterHeadPosition(float percent) const {
  const float headHeight = printerHead ? printerHead->GetTransform().LocalPosition().y : 0;
  const GameSettings* settings = AssetAccessor::Settings();
  const float curve = settings ? settings->PrinterHeadPositionCurve().Evaluate(percent) : 0;
  return -0.5f * headHeight - printerHalfHeight + curve;
}

}  // namespace vorn
