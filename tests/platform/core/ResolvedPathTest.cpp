/*
 * Builds a small tree of links and checks where ResolveEveryLink says each path leads, and whether
 * that place exists. A missing end is still a result, with the missing names kept; a link loop
 * gives no result and sets errno to ELOOP. LeadsInsideFolder is then asked about the same tree.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/core/ResolvedPath.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using tessel::test::TempDir;

// A folder "real" holding "file", links of every kind beside it, and "out" standing for a place
// outside.
TEST(ResolveEveryLink, FollowsEveryLinkAndKeepsWhatIsMissingAsNamed) {
    TempDir dir;
    // The temporary folder may itself lie behind a link, so the expected paths start from its
    // resolved form.
    const std::string root = fs::canonical(dir.path()).string();
    dir.write("real/file", "x");
    fs::create_directories(dir.path() / "out");
    fs::create_symlink("real", dir.path() / "rel");
    fs::create_symlink(root + "/out", dir.path() / "abs");
    fs::create_symlink("rel", dir.path() / "chain");
    fs::create_symlink("real/../out", dir.path() / "up");
    fs::create_symlink("out/gone", dir.path() / "nowhere");
    fs::create_symlink("loop", dir.path() / "loop");
    struct Case {
        const char* path;
        const char* resolved;  // below the folder; null: refused
        bool exists = true;
    };
    const Case cases[] = {
        {"real/file", "/real/file"},
        {"real/./file", "/real/file"},
        {"rel/file", "/real/file"},
        {"chain/file", "/real/file"},
        {"abs", "/out"},
        {"up", "/out"},
        {"rel/../out", "/out"},  // ".." from where the link leads
        {"nowhere", "/out/gone", false},
        {"nowhere/more/x", "/out/gone/more/x", false},
        {"real/new/sub", "/real/new/sub", false},
        {"real/file/x", "/real/file/x", false},
        {"loop", nullptr},
        {"loop/x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared so that an ELOOP left by an earlier case cannot satisfy the check.
        errno = 0;
        const auto resolved = ResolveEveryLink((dir.path() / c.path).string());
        if (!c.resolved) {
            EXPECT_FALSE(resolved);
            EXPECT_EQ(errno, ELOOP);
            continue;
        }
        ASSERT_TRUE(resolved);
        EXPECT_EQ(resolved->path, root + c.resolved);
        EXPECT_EQ(resolved->bExists, c.exists);
    }
    EXPECT_TRUE(LeadsInsideFolder((dir.path() / "chain/new").string(), (dir.path() / "real").string()));
    // The folder itself counts as inside.
    EXPECT_TRUE(LeadsInsideFolder((dir.path() / "rel").string(), (dir.path() / "real").string()));
    // This path ends in "out", although its text begins with "real".
    EXPECT_FALSE(LeadsInsideFolder((dir.path() / "real/../up").string(), (dir.path() / "real").string()));
    // "realm" only shares its first letters with "real"; whole names must match.
    EXPECT_FALSE(LeadsInsideFolder((dir.path() / "realm").string(), (dir.path() / "real").string()));
    // A path that cannot be resolved is inside no folder.
    EXPECT_FALSE(LeadsInsideFolder((dir.path() / "loop").string(), dir.path().string()));
}

}  // namespace
