/*
 * Forwards a component's enabled changes and routine calls to its engine. Routines are started
 * under life_, which StopAllRoutines also uses to name them.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/routine.h"

namespace trovik {

Engine& Component::engine() const {
  Engine* e = node_ ? node_->engine() : nullptr;
  // Without a node, or on a node without an engine, the current engine is used; one must exist, as
  // the result is dereferenced.
  return e ? *e : *Engine::Current();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (node_ && node_->engine()) node_->engine()->OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

RoutineId Component::StartRoutine(Routine routine) { return engine().scheduler().Start(life_, std::move(routine)); }

void Component::StopRoutine(RoutineId id) { engine().scheduler().Stop(id); }

void Component::StopAllRoutines() { engine().scheduler().StopAll(life_); }

}  // namespace trovik
