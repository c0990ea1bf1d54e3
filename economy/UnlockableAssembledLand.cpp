/*
 * Assembles a plot of land from chunks while its price is being paid. Start switches the chunks
 * off and works out how many belong to one paid unit. Each unit then starts a batch that launches
 * the closest remaining chunks from the character's pickup point to their places, while the
 * character turns to a look target. Once the price is complete a last batch runs and, after a
 * wait, the land object is shown in place of the chunks. A chunk's active flag records that it has
 * been launched; the chunk search and the final wait both rely on it.
 */
#include "economy/UnlockableAssembledLand.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/AssetAccessor.h"
#include "core/GameEvents.h"
#include "core/GameSettings.h"
#include "economy/EconomyCharacter.h"
#include "economy/ItemJumper.h"
#include "engine/log/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Transform.h"

namespace vorn {

namespace {

// Takes a pointer to the event member so that one null test serves both events; a scene without
// GameEvents raises nothing.
void RaiseLandChunkEvent(EventWrapper<> GameEvents::*event) {
  if (GameEvents* events = GameEvents::SceneInstance()) (events->*event).Invoke();
}

}  // namespace

void UnlockableAssembledLand::OnValidate() {
  if (!fracturedPiecesParent || fracturedPiecesParent->GetTransform().ChildCount() == 0)
    engine::Log::Error("UnlockableAssembledLand on '" + GetObject().Name() +
                       "': " + kNoChunksError);
}

void UnlockableAssembledLand::Start() {
  Start_();
  // Comes before the divisions below, which need the chunk count.
  CollectChunks();

  if (playerFacesNewChunks) {
    // A launched chunk starts at the character's pickup point: face where it
    // flies to, not the gun.
    getLookAtTarget = [](const engine::Object& chunk) {
      const auto* jumper = chunk.GetComponent<ItemJumper>();
      return jumper && jumper->HasTarget() ? jumper->TargetPosition()
                                           : chunk.GetTransform().Position();
    };
  } else {
    engine::Ref<engine::Object> self(&GetObject());
    getLookAtTarget = [self](const engine::Object& chunk) {
      return self ? self->GetTransform().Position() : chunk.GetTransform().Position();
    };
  }

  // Must exist before the first batch ends, because BlowingChunks calls through it without a test.
  onCurrentChunksComplete.emplace();
  onNewChunkCreated.AddListener({this, &UnlockableAssembledLand::LookAtCurrentChunk});

  const auto chunks = static_cast<float>(fracturedChunks.size());
  // May be fractional, and BlowingChunks rounds it up: 30 chunks for a price of 20 give 1.5, so 2
  // fly per unit, while 10 chunks give 0.5 and still 1 flies. The chunks can therefore run out
  // before the last unit is paid.
  chunksPerResource = chunks / static_cast<float>(resourceRequirements.Total());
  const GameSettings* settings = AssetAccessor::Settings();
  const float maxHandInTime = settings ? settings->MaxHandInTime() : 0;
  // Without chunks the per-chunk wait is not finite: the plot then completes
  // after the dissolve time alone (the content check reports such a plot).
  if (fracturedChunks.empty()) {
    engine::Log::Error("UnlockableAssembledLand on '" + GetObject().Name() +
                       "': " + kNoChunksError);
    waitTimePerChunk = 0;
  } else {
    // With 50 chunks and a limit of 5 s, each chunk gets 0.1 s. The character's turn uses the same
    // value as its duration.
    waitTimePerChunk = maxHandInTime / chunks;
  }
  waitSecondsPerChunk = engine::WaitRealSeconds{waitTimePerChunk};

  const bool unlocked = RecordedUnlocked();
  SetMiscellaneousChildState(unlocked);
  // The parent has to be active on a locked plot: a chunk under an inactive parent stays hidden
  // even when its own flag is on.
  if (fracturedPiecesParent) fracturedPiecesParent->SetActive(!unlocked);
  if (unlocked) SetEnabled(false);

  // Added after the listeners from the hand-in point's Awake. On completion StopHandingIn has
  // therefore already reported the end of paying when OnHandInComplete starts the last batch.
  onResourcePaid.AddListener({this, &UnlockableAssembledLand::OnResourcePaid});
  onHandingInStatusChanged.AddListener({this, &UnlockableAssembledLand::OnHandingInChanged});
  onHandInComplete.AddListener({this, &UnlockableAssembledLand::OnHandInComplete});
}

void UnlockableAssembledLand::CollectChunks() {
  fracturedChunks.clear();
  if (!fracturedPiecesParent) return;
  const engine::Transform& parent = fracturedPiecesParent->GetTransform();
  for (int i = 0; i < parent.ChildCount(); ++i) {
    engine::Object& chunk = parent.GetChild(i).GetObject();
    fracturedChunks.emplace_back(&chunk);
    // Inactive means not launched yet, which is how DisplayClosestChunk finds its candidates.
    chunk.SetActive(false);
  }
}

void UnlockableAssembledLand::OnResourcePaid(ResourceType /*type*/) {
  // True during a payment tick, because Tick raises the event before it updates its previous
  // total. Earlier batches are not stopped, so batches can overlap when one lasts longer than the
  // interval between units.
  if (IsHandingIn()) StartRoutine(BlowingChunks());
}

void UnlockableAssembledLand::OnHandingInChanged(bool handingIn) {
  // A change to true needs nothing here, since each batch raises the created event itself.
  if (!handingIn) StopBlowAnimation();
}

void UnlockableAssembledLand::OnHandInComplete() {
  HideIndicators();
  // Runs in addition to the batch that the last paid unit started; with no chunks left it breaks
  // off without launching one.
  StartRoutine(BlowingChunks());
  StartRoutine(WaitAndComplete());
}

void UnlockableAssembledLand::BlowChunks() {
  StartRoutine(BlowingChunks());
}

void UnlockableAssembledLand::PlayBlowAnimation() {
  RaiseLandChunkEvent(&GameEvents::onLandChunkCreated);
}

void UnlockableAssembledLand::StopBlowAnimation() {
  RaiseLandChunkEvent(&GameEvents::onLandChunkDestroyed);
}

engine::Routine UnlockableAssembledLand::BlowingChunks() {
  PlayBlowAnimation();
  co_await engine::WaitFrame{};
  for (int i = 0; static_cast<float>(i) < chunksPerResource; ++i) {
    // Looked up anew for each chunk, as the character may have gone during the wait.
    const EconomyCharacter* character = EconomyCharacter::SceneInstance();
    engine::Object* chunk = character ? DisplayClosestChunk(*character) : nullptr;
    if (!chunk) break;
    currentChunkPosition = getLookAtTarget(*chunk);
    // Levelled with the character, so that it turns about the vertical axis and does not tilt
    // towards a higher or lower target.
    currentChunkPosition.y = character->GetTransform().Position().y;
    // Taken before the event is raised: LookingAtCurrentChunk reads this and currentChunkPosition
    // a frame later, as the start and the target of its turn.
    startRotationForLookAt = character->GetTransform().Rotation();
    onNewChunkCreated.Invoke();
    co_await waitSecondsPerChunk;
  }
  onCurrentChunksComplete->Invoke();
  // Replacing the event drops its listeners, so a subscription hears one batch end and no more.
  // The event is raised even when the batch broke off early.
  onCurrentChunksComplete.emplace();
}

namespace {

// A curve of the packaged settings at `p`; the empty curve's value without them.
float SettingsCurve(const engine::Curve& (GameSettings::*curve)() const, float p) {
  const GameSettings* settings = AssetAccessor::Settings();
  return settings ? (settings->*curve)().Evaluate(p) : engine::Curve{}.Evaluate(p);
}

}  // namespace

engine::Object* UnlockableAssembledLand::DisplayClosestChunk(const EconomyCharacter& character) {
  const engine::Vec3 from = character.GetTransform().Position();
  engine::Object* closest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const engine::Ref<engine::Object>& chunk : fracturedChunks) {
    if (!chunk || chunk->ActiveSelf()) continue;
    // A chunk that has not been launched still sits at its final place, so the distance is to
    // where it will land.
    const float distance = glm::distance(chunk->GetTransform().Position(), from);
    if (distance < best) {
      best = distance;
      closest = chunk.Get();
    }
  }
  if (!closest) return nullptr;

  engine::Transform& t = closest->GetTransform();
  closest->SetActive(true);
  // Read before the chunk is moved to the pickup point; afterwards its destination would be lost.
  const engine::Vec3 home = t.Position();
  t.SetLocalScale(engine::Vec3(0));
  t.SetPosition(character.PickupPoint());

  // The flight can outlast the plot, so the landing callback tests this reference before using it.
  engine::Ref<UnlockableAssembledLand> self(this);
  // The curves are read from the settings as the chunk flies: copying them
  // into the callbacks would copy their keys for every chunk.
  ItemJumper::Create(
      *closest, home,
      [self](ItemJumper& jumper) {
        if (self) self->AssignMeshRenderer(jumper);
      },
      engine::Vec3(1),
      [](float p) {
        return engine::Vec3(0, SettingsCurve(&GameSettings::LandChunkYPositionCurve, p), 0);
      },
      [](const engine::Vec3& a, const engine::Vec3& b, float p) {
        // The blend is not clamped: a curve value of 1.2 between scales 0 and 1 gives 1.2, so the
        // curve can overshoot.
        return a + (b - a) * SettingsCurve(&GameSettings::LandChunkScaleCurve, p);
      });
  return closest;
}

// Adds a collider built from the chunk's own mesh once it has landed, not while it is flying. A
// chunk without a mesh gets none.
void UnlockableAssembledLand::AssignMeshRenderer(ItemJumper& jumper) {
  engine::Object& chunk = jumper.GetObject();
  const auto* filter = chunk.GetComponent<engine::MeshFilter>();
  if (!filter || !filter->mesh) return;
  auto& collider = chunk.AddComponent<engine::MeshCollider>();
  collider.SetMesh(filter->mesh->Vertices(), filter->mesh->Triangles());
}

void UnlockableAssembledLand::LookAtCurrentChunk() {
  StartRoutine(LookingAtCurrentChunk());
}

engine::Routine UnlockableAssembledLand::LookingAtCurrentChunk() {
  float total = 0;
  co_await engine::WaitFrame{};
  EconomyCharacter* character = EconomyCharacter::SceneInstance();
  if (!character) co_return;
  engine::Ref<EconomyCharacter> held(character);
  engine::Transform& body = character->GetTransform();
  // LookAt serves to compute the end rotation; the loop overwrites it before the next frame is
  // awaited. With a waitTimePerChunk of 0 the loop is skipped, which also avoids the division, and
  // the character keeps the end rotation at once.
  body.LookAt(currentChunkPosition);
  const engine::Quat end = body.Rotation();
  // The reference is tested on each pass because the character may disappear between frames.
  while (total < waitTimePerChunk && held) {
    total += GetRuntime().GetTime().deltaTime;
    const float k = engine::math::Clamp01(total / waitTimePerChunk);
    held->GetTransform().SetRotation(engine::math::Nlerp(startRotationForLookAt, end, k));
    co_await engine::WaitFrame{};
  }
}

void UnlockableAssembledLand::SetMiscellaneousChildState(bool state) {
  for (const engine::Ref<engine::Object>& child : miscellaneousChildren)
    if (child) child->SetActive(state);
}

int UnlockableAssembledLand::ActiveChunkCount() const {
  int count = 0;
  for (const engine::Ref<engine::Object>& chunk : fracturedChunks)
    if (chunk && chunk->ActiveSelf()) ++count;
  return count;
}

engine::Routine UnlockableAssembledLand::WaitAndComplete() {
  const GameSettings* settings = AssetAccessor::Settings();
  const float dissolve = settings ? settings->chunkDissolveTime : 0;
  // The wait grows with the chunks launched so far: a dissolve time of 1 s and 50 active chunks at
  // 0.1 s each give 6 s. A plot without chunks waits for the dissolve time alone.
  co_await engine::WaitSeconds{dissolve +
                               waitTimePerChunk * static_cast<float>(ActiveChunkCount())};
  SetMiscellaneousChildState(true);
  if (fracturedPiecesParent) fracturedPiecesParent->SetActive(false);
  if (landObject) landObject->SetActive(true);
  // The last batch raised the created event again after paying had stopped, so the matching
  // destroyed event is raised here.
  StopBlowAnimation();
  SetEnabled(false);
}

}  // namespace vorn
