/*
 * Releases the sound buffers, then the movie graph; the hook ignores its arguments.
 */
#include "host/DormantPieces.h"

#include "host/VornithView.h"
#include "sound/view/Movie.h"

void ReleaseGraph(CVornithView& v) {
    v.m_sound.ReleaseBuffers();
    ReleaseMovieGraph();
}

void NoOpHook(CVornithView&, CDDSurface*) {}
