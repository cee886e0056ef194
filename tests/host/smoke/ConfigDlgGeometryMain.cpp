// Prints where the settings dialog's parts lie, for a script that drives the dialog of the real
// engine (which tells nothing itself).
#include "tests/host/smoke/ConfigDlgGeometry.h"

int main() {
    tessel::smoke::SayConfigDlgGeometry();
    return 0;
}
