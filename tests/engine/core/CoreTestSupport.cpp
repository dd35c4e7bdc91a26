/*
 * Registers Recorder here, outside the header that several tests include.
 */
#include "CoreTestSupport.h"

DG_REGISTER_COMPONENT(coretest::Recorder)
