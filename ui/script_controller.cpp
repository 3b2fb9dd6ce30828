#include "ui/script_controller.h"

eng::Ref<ScriptController> ScriptController::instance;

void ScriptController::Awake() { instance = this; }
