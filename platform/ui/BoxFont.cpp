#include "platform/ui/MessageBoxPainter.h"

namespace {

// Measures like a 12-pixel face and draws nothing.
class CStandInBoxFont : public IBoxFont {
public:
    SIZE Measure(const std::string& cp932) override { return SIZE{static_cast<LONG>(cp932.size() * 6), 12}; }
    void Draw(std::uint32_t*, int, int, int, int, const std::string&) override {}
};

}  // namespace

std::unique_ptr<IBoxFont> CreateBoxFont() { return std::make_unique<CStandInBoxFont>(); }
