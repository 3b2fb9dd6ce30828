#include "ui/script_controller.h"

void ScriptController::Awake() { instance = this; }
