/* A library someone else put where the player might look for its modules: it leaves a mark as
   soon as it is loaded, before any of its functions could be called. */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

__attribute__((constructor)) static void leaveMark(void) {
    const char* marker = getenv("TOMELET_PLANTED_MARKER");
    if (marker == NULL) return;
    const int descriptor = open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor >= 0) close(descriptor);
}
