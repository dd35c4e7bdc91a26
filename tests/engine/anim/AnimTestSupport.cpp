/*
 * Registers AnimTarget, so that scene texts can name it.
 */
#include "AnimTestSupport.h"

DG_REGISTER_COMPONENT(animtest::AnimTarget)
