/*
 * Registers AnsweredLevel as an engine component for the level screen tests.
 */
#include "LevelScreenRig.h"

DG_REGISTER_COMPONENT(leveltest::AnsweredLevel)
