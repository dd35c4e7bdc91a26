/*
 * Counts updates down to a deliberate throw, rearming the counter first because the throw leaves
 * Update.
 */
#include "shell/components/CrashlyticTest.h"

#include <stdexcept>

DG_REGISTER_COMPONENT(CrashlyticTest)

void CrashlyticTest::Update() {
    if (updatesBeforeException <= 0) {
        updatesBeforeException = UPDATES_BETWEEN;
        throw std::runtime_error(MESSAGE);
    }
    updatesBeforeException--;
}
