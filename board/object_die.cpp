#include "board/object_die.h"

void ObjectDie::Start() { StartCoroutine(Death()); }

eng::Routine ObjectDie::Death() {
  co_await eng::Wait{life};
  world().destroy(&gameObject());
}
