/*
 * Registers the drag surface component; its handlers are inline in the header.
 */
#include "flow/garage/GarageDragSurface.h"

DG_REGISTER_COMPONENT(DriveGame::GarageDragSurface)
