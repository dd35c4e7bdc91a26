#include "gameplay/drive/car/DriveTestLevel.h"

// The level's field list names these; registering a level type needs them whole.
#include "gameplay/drive/camera/CameraShake.h"
#include "gameplay/drive/camera/GameCamera.h"

DG_REGISTER_COMPONENT(drivetest::DriveTestLevel)
