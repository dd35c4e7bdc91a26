/*
 * Registers the sample level's item type, which adds no behaviour.
 */
#include "gameplay/sample/LevelItem.h"

#include "gameplay/sample/Level.h"

DG_REGISTER_COMPONENT(Sample::LevelItem)
