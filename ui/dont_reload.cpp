/*
 * Asks the world on waking to spare this object when scenes change.
 */
#include "ui/dont_reload.h"

void DontReload::Awake() { world().dontDestroyOnLoad(&gameObject()); }
