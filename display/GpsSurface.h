#pragma once
// Pictures into surfaces: the one road by which a game image becomes a surface, with a
// coloured placeholder carrying its name when the image is missing.
#include "platform/core/Types.h"
#include "platform/gfx/DDraw.h"
#include "platform/gfx/Gdi.h"

class CArcFile;
class CDibImage;

// The archive images are read from when no other is given (the view points it at the image
// archive "00" when it opens the archives). Null until then: every image is missing.
void SetImageArchive(CArcFile* pArchive);
CArcFile* GetImageArchive();

// The image name + ".gps" as a new surface, its origin (x, y) written to pOrigin when given.
// A missing, empty or undecodable entry gives a placeholder (150 x 480 teal for names beginning
// "bst", else 640 x 480 navy) with the name in white, and leaves pOrigin as it was. Null only
// when not even the placeholder can be made.
SurfacePtr LoadGpsSurface(const char* pszName, LONG* pOrigin = nullptr, CArcFile* pArchive = nullptr);

// A new surface of the image's size holding a copy of it; null (after the error messages) when
// it cannot be made or the image is empty.
SurfacePtr CreateSurfaceFromDib(const CDibImage& image);
