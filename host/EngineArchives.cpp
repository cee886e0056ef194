/*
 * Defines the three shared archives, one object each per process.
 */
#include "host/EngineArchives.h"

CArcFile g_arcImage;
CArcFile g_arcClickMap;
CArcFile g_arcAnim;
